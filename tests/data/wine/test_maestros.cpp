/*
 * Exercises the read-only catalogues: provinces, municipalities, domain values, legal natures,
 * commercial designations and the product lists of production and stock declarations. Reads of a
 * province, a municipality and a legal nature return the entity itself and throw ErrorPrograma
 * when the key is absent. The designation and production-product readers instead return an empty
 * optional. Lists are checked against whole-table counts, fixed orders and Spanish collation.
 */
#include "FixtureVino.h"

#include "data/wine/DaoLOVA_MUNICIPIOS.h"
#include "data/wine/DaoLOVA_PROVINCIAS.h"
#include "data/wine/DaoLOVA_VALORES_DOMINIO.h"
#include "data/wine/DaoVORNP_DECL_EXIST_PRODUCTOS.h"
#include "data/wine/DaoVORNP_DECL_PROD_PRODUCTOS.h"
#include "data/wine/DaoVORNP_DENOMCOM_PROD.h"
#include "data/wine/DaoVORNP_NATU_JURIDICA.h"
#include "platform/db/Collation.h"

#include <algorithm>
#include <functional>

namespace {

using MaestrosTest = VinoTest;

TEST_F(MaestrosTest, ProvincesReadOneAndListAllOrOnlyTheRegion) {
    DaoLOVA_PROVINCIAS dao;
    const entLOVA_PROVINCIAS p = dao.Leer(38);
    EXPECT_EQ(p.fld_C_PROVINCIA, 38);
    EXPECT_EQ(p.fld_D_PROVINCIA, "Malvera");
    EXPECT_EQ(p.fld_L_PERT_VALDORIEN, "S");

    // Argument 0 lists every province, ordered by name so that db::compareSpanish finds each pair
    // in order, accented names included.
    const db::Recordset todas = dao.LeerLista(0);
    EXPECT_EQ(todas.RecordCount(), contar("LOVA_PROVINCIAS"));
    const QStringList nombres = columna(todas, "D_PROVINCIA");
    EXPECT_TRUE(std::is_sorted(nombres.begin(), nombres.end(), [](const QString& a, const QString& b) {
        return db::compareSpanish(a, b) < 0;
    }));

    // Argument 1 keeps only the provinces flagged S in L_PERT_VALDORIEN, and all eight listed
    // carry that flag.
    const db::Recordset region = dao.LeerLista(1);
    EXPECT_EQ(columna(region, "D_PROVINCIA"), QStringList({"Almérida", "Caldeña", "Córvega", "Granávila",
                                                           "Huélcar", "Jaramán", "Malvera", "Sevárez"}));
    EXPECT_EQ(columna(region, "L_PERT_VALDORIEN").filter("S").size(), 8);
}

TEST_F(MaestrosTest, TheThreeMasterReadsFailOnAMissingRow) {
    // Each reader builds its own DAO and asks for a key the fixture lacks; the quoted legal-nature
    // key is just another absent key.
    const std::vector<std::function<void()>> lecturas = {
        [] { DaoLOVA_PROVINCIAS().Leer(99); },
        [] { DaoLOVA_MUNICIPIOS().Leer(38, 999); },
        [] { DaoVORNP_NATU_JURIDICA().Leer("O'Brien"); },
    };
    for (const auto& leer : lecturas) {
        try {
            leer();
            // Reached only when the read returns instead of throwing.
            ADD_FAILURE() << "sin error";
        } catch (const ErrorPrograma& e) {
            EXPECT_EQ(e.numero, 9005);
            EXPECT_TRUE(e.descripcion.startsWith("No existe")) << e.descripcion.toStdString();
        }
    }
}

TEST_F(MaestrosTest, MunicipalitiesOfAProvinceOrOfAll) {
    DaoLOVA_MUNICIPIOS dao;
    const entLOVA_MUNICIPIOS m = dao.Leer(38, 2);
    EXPECT_EQ(m.fld_D_MUNICIPIO, "Rondilla");
    EXPECT_EQ(m.fld_C_POSTAL, 38120);
    EXPECT_EQ(m.fld_C_CATASTRAL, 38014);

    // Only province 38's municipalities; -1 below lists all of them, ordered by province code from
    // 1 up to the highest.
    const db::Recordset una = dao.LeerListaProvincia(38);
    EXPECT_EQ(columna(una, "C_PROVINCIA").filter("38").size(), una.RecordCount());
    EXPECT_EQ(columna(una, "D_MUNICIPIO").first(), "Axarca");

    const db::Recordset todas = dao.LeerListaProvincia(-1);
    EXPECT_EQ(todas.RecordCount(), contar("LOVA_MUNICIPIOS"));
    const QStringList provincias = columna(todas, "C_PROVINCIA");
    EXPECT_EQ(provincias.first(), "1");
    EXPECT_EQ(provincias.last(), valor("SELECT MAX(C_PROVINCIA) FROM LOVA_MUNICIPIOS").str());
}

TEST_F(MaestrosTest, DomainValuesByNumberAndAQuoteInTheDomainIsJustText) {
    DaoLOVA_VALORES_DOMINIO dao;
    const db::Recordset vias = dao.LeerLista("LOVA_TIPO_VIA");
    EXPECT_EQ(columnas(vias), QStringList({"D_VALOR", "N_VALOR", "D_DESC", "T_DESCRIPCION"}));
    EXPECT_EQ(columna(vias, "D_VALOR").mid(0, 3), QStringList({"CL", "AV", "PZ"}));
    // The quote is matched as part of the domain name, so no domain matches; an empty name drops
    // the domain filter and returns the whole table.
    EXPECT_EQ(dao.LeerLista("LOVA_TIPO_VIA' OR '1'='1").RecordCount(), 0);
    EXPECT_EQ(dao.LeerLista("").RecordCount(), contar("LOVA_VALORES_DOMINIO"));
}

TEST_F(MaestrosTest, CataloguesOfLegalNatureAndDesignations) {
    // The legal-nature key is text, not a number.
    EXPECT_EQ(DaoVORNP_NATU_JURIDICA().Leer("1").fld_TX_DESCRIPCION, "Persona física");
    const db::Recordset naturalezas = DaoVORNP_NATU_JURIDICA().LeerListaPrincipal();
    EXPECT_EQ(columnas(naturalezas), QStringList({"ID_TIPOJURIDICO", "TX_DESCRIPCION"}));
    EXPECT_EQ(naturalezas.RecordCount(), 6);

    DaoVORNP_DENOMCOM_PROD denom;
    EXPECT_EQ(denom.Leer(2)->fld_TX_DESCRIPCION, "Mosto de uva");
    // A designation that does not exist gives an empty optional, not an exception.
    EXPECT_FALSE(denom.Leer(99).has_value());
    EXPECT_EQ(columna(denom.LeerLista(), "ID_CODPROD").first(), "1");
    const db::Recordset busqueda = denom.LeerListaBusqueda();
    EXPECT_EQ(columnas(busqueda), QStringList({"Denominacion", "Codigo"}));
    EXPECT_EQ(busqueda.RecordCount(), 8);
}

TEST_F(MaestrosTest, ProductCatalogues) {
    DaoVORNP_DECL_PROD_PRODUCTOS prod;
    // Product 914 carries position values for the annex (4), the 3B list (0) and box E (10), and
    // it is absent from the 3B list checked below.
    const auto p = prod.Leer(914);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->fld_TX_DESCRIPCION, "Otros destinos");
    EXPECT_EQ(p->fld_NU_CAMP, 2030);
    EXPECT_EQ(p->fld_LG_3A, 4);
    EXPECT_EQ(p->fld_LG_3B, 0);
    EXPECT_EQ(p->fld_LG_3_CUADROE, 10);
    EXPECT_FALSE(prod.Leer(99999).has_value());
    const db::Recordset tipos = prod.LeerListaProductos3b(2030);
    EXPECT_EQ(columnas(tipos), QStringList({"ID_TIPO_PRODUCTO", "TX_DESCRIPCION"}));
    EXPECT_EQ(columna(tipos, "ID_TIPO_PRODUCTO"), QStringList({"921", "922", "923"}));

    DaoVORNP_DECL_EXIST_PRODUCTOS exist;
    EXPECT_EQ(columna(exist.LeerListaCampana(2030), "ID_TIPO_PRODUCTO"), QStringList({"951", "952"}));
    // Campaign -1 lists the stock products of every campaign.
    EXPECT_EQ(exist.LeerListaCampana(-1).RecordCount(), contar("VORNP_DECL_EXIST_PRODUCTOS"));
}

} // namespace
