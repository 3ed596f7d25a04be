// Arbitrary text into the tax-number check: it must answer without crashing, the same way for
// the same text, and the answer must not depend on letter case or trailing blanks.
#include "common/Funciones.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool ascii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0x7F) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool empresa = false;
    const bool valido = ComprobarNIFCIF(texto, empresa, false, false);
    bool otra = false;
    if (ComprobarNIFCIF(texto, otra, true, false) != valido || otra != empresa) std::abort();
    if (valido) {
        const QString t = texto.trimmed();
        // Y or Z with six digits gives eight characters, X with eight digits ten.
        if (t.size() < 8 || t.size() > 10) std::abort();
        const bool letraEmpresa = QStringLiteral("ABCDEFGHJNPQRSUVW").contains(t.front().toUpper());
        if (empresa != letraEmpresa) std::abort();
    }
    if (!texto.isEmpty()) {
        bool e2 = false;
        if (ComprobarNIFCIF(texto + QStringLiteral("  "), e2, false, false) != valido) std::abort();
        if (ascii(texto) && ComprobarNIFCIF(texto.toLower(), e2, false, false) != valido) std::abort();
    }
    const QString digito = DigitoControlCIF(texto);
    if (digito.size() > 1 || (digito.size() == 1 && !EsDigito(digito[0]))) std::abort();
    return 0;
}
