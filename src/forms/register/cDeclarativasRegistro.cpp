/*
 * Builds statement check boxes from the master list, stores the ticked ones as new rows of
 * VORNR_DECLARATIVAS_ANEXO, and ticks boxes again from stored ids. The tag property set by Crear
 * links the three: Guardar parses it as the statement id, and Marcar compares it with the ids.
 */
#include "forms/register/cDeclarativasRegistro.h"

#include "data/cClaseDatosDAO.h"
#include "data/cDataComun.h"
#include "platform/db/Valor.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace DeclarativasRegistro {

namespace {
QString texto(const Valor& v) { return v.isNullOrEmpty() ? QString() : v.str(); }
} // namespace

QList<QCheckBox*> Crear(QWidget* marco, QVBoxLayout* lista, const QString& tipoAnexo, const QString& condicion,
                        const QFont& fuente) {
    QList<QCheckBox*> r;
    int i = 1;
    // The name counter advances together with MoveNext, so names run from 1 in row order.
    for (db::Recordset rs = gDataComun->ObtenerDeclarativas(tipoAnexo, condicion); !rs.isEOF(); rs.MoveNext(), ++i) {
        auto* c = new QCheckBox(texto(rs["DS_DECLARATIVA"]), marco);
        c->setObjectName(QStringLiteral("chkDeclarativas_%1").arg(i));
        c->setProperty("tag", texto(rs["ID_DECLARATIVA"]));
        c->setFont(fuente);
        // Inserting at count() - 1 keeps the layout's last item at the end. On an empty layout the
        // index is -1, which Qt treats as appending.
        lista->insertWidget(lista->count() - 1, c);
        r.append(c);
    }
    return r;
}

void Guardar(const QList<QCheckBox*>& casillas, double expediente, double comunicacion) {
    const QString t = QStringLiteral("VORNR_DECLARATIVAS_ANEXO");
    for (QCheckBox* c : casillas) {
        if (!c->isChecked()) continue;
        // Queried again for each ticked box, so every row sees the ones inserted before it.
        db::Recordset r = gDataComun->ObtenerDeclarativasAnexoId();
        const double id = r["Numero"].isNullOrEmpty() || r["Numero"].toDouble() == 0 ? 1 : r["comunicacion"].toDouble() + 1;
        double declarativa = 0;
        // A tag that is not a number stores Null as ID_DECLARATIVA.
        const bool numerica = parseNumber(c->property("tag").toString(), declarativa);
        // The condition matches no row, so the buffer starts with no stored row before the fields
        // are set and Nuevo inserts.
        gDatos->LeerFila(t, QStringLiteral("1 = 0"));
        gDatos->campo(t, QStringLiteral("ID_EXPEDIENTE"), Valor(expediente));
        gDatos->campo(t, QStringLiteral("ID_DECLARATIVA_ANEXO"), Valor(id));
        gDatos->campo(t, QStringLiteral("ID_DECLARATIVA"), numerica ? Valor(declarativa) : Valor::nulo());
        gDatos->campo(t, QStringLiteral("ID_COMUNICACION"), Valor(comunicacion));
        gDatos->Nuevo(t, false);
    }
}

void Marcar(const QList<QCheckBox*>& casillas, const QStringList& ids) {
    // Exact text comparison. Boxes whose tag is not listed are unticked.
    for (QCheckBox* c : casillas) c->setChecked(ids.contains(c->property("tag").toString()));
}

} // namespace DeclarativasRegistro
