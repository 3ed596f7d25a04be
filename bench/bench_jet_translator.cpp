// Jet SQL translation: a statement looked up in the translation cache against translating it
// again, and the cost of translating as statements grow (it should grow linearly).
#include "RatioReporter.h"
#include "platform/db/JetTranslator.h"

#include <QString>

namespace {

// The receipt list of the production declaration: nested joins, Format, & and a LIKE.
const QString& receiptList() {
    static const QString sql = QStringLiteral(
        "SELECT VORND_DECL_PROD_3B.ID_SECREFERENCIA, VORND_DECL_PROD_3B.NU_REFERENCIA, "
        "VORND_DECL_PROD_3B.NU_CAMP, "
        "VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF, VORND_DECL_EXIST_PROPIETARIOS.TX_NOMBRE_RS AS Proveedor, "
        "VORNP_DENOMCOM_PROD.ID_CODPROD, VORNP_DENOMCOM_PROD.TX_DESCRIPCION AS Naturaleza, "
        "VORND_DECL_PROD_3B.NU_CANTIDAD, LOVA_PROVINCIAS.C_PROVINCIA as CD_PROVINCIA, "
        "format(VORND_DECL_PROD_3B.NU_RENDIMIENTO,'0.0') as NU_RENDIMIENTO, "
        "format(VORND_DECL_EXIST_BODEGAS.CD_PROVINCIA,'00') & '/' & "
        "format(VORND_DECL_EXIST_BODEGAS.CD_NUMERO_KEV,"
        "'00000') as matricula, IIf(VORND_DECL_PROD_3B.NU_REFERENCIA Is Null,0, "
        "VORND_DECL_PROD_3B.NU_REFERENCIA) "
        "AS NU_REF FROM ((( VORND_DECL_PROD_3B LEFT JOIN VORND_DECL_EXIST_PROPIETARIOS ON "
        "(VORND_DECL_EXIST_PROPIETARIOS.TX_CIFNIF = VORND_DECL_PROD_3B.TX_CIFNIF)) LEFT JOIN "
        "VORNP_DENOMCOM_PROD ON "
        "(VORNP_DENOMCOM_PROD.ID_CODPROD = VORND_DECL_PROD_3B.ID_CODPROD)) LEFT JOIN LOVA_PROVINCIAS ON "
        "(LOVA_PROVINCIAS.C_PROVINCIA = VORND_DECL_PROD_3B.CD_PROVINCIA)) RIGHT JOIN "
        "VORND_DECL_EXIST_BODEGAS ON "
        "VORND_DECL_EXIST_BODEGAS.ID_NIDPB = VORND_DECL_PROD_3B.ID_NIDPB WHERE VORND_DECL_PROD_3B.NU_CAMP = "
        "2024 "
        "AND VORND_DECL_EXIST_PROPIETARIOS.TX_NOMBRE_RS LIKE 'Bod*' AND VORND_DECL_PROD_3B.FH_FIRMA < "
        "#03/25/2024 14:05:09# ORDER BY VORND_DECL_PROD_3B.ID_SECREFERENCIA");
    return sql;
}

// The call before the loop fills the cache, so every timed call is a hit. translate returns a
// reference, and its address is what is kept from being optimised away.
void BM_TranslateCached(benchmark::State& state) {
    db::JetTranslator::translate(receiptList());
    for (auto _ : state)
        benchmark::DoNotOptimize(&db::JetTranslator::translate(receiptList()));
}
BENCHMARK(BM_TranslateCached);

// Every iteration translates the full statement from scratch, the cost the cache saves.
void BM_TranslateUncached(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(db::JetTranslator::translateUncached(receiptList()));
}
BENCHMARK(BM_TranslateUncached);

// A WHERE clause of n conditions mixing the constructs that need rewriting.
void BM_TranslateBySize(benchmark::State& state) {
    QString sql = QStringLiteral("SELECT T.A & '/' & T.B AS C FROM T WHERE 1 = 1");
    // i numbers the columns, so every condition is distinct text. With n = 16 the clause ends in
    // conditions on T.X0 to T.X15.
    for (int64_t i = 0; i < state.range(0); ++i)
        sql += QStringLiteral(" AND (IIf(T.X%1 = True, Format(T.Y,'0.00'), 'n') & T.Z LIKE 'A*' OR T.F <> "
                              "#01/02/2024#)")
                   .arg(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(db::JetTranslator::translateUncached(sql));
    // The condition count is reported as N, so Complexity(oN) fits time against the number of
    // conditions, not the length of the text.
    state.SetComplexityN(state.range(0));
}
// Multiplier 4 from 16 to 4096 gives sizes 16, 64, 256, 1024 and 4096.
BENCHMARK(BM_TranslateBySize)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
    // Pairs the cached lookup with the uncached translation under the factor 0.1 for
    // runWithRatios.
    return runWithRatios(argc, argv, {{"BM_TranslateCached", "BM_TranslateUncached", 0.1}});
}
