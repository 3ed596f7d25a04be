/*
 * Checks the declaration submission file built from a request and its linked declaration: its
 * name, its section order, the column order of every section and the values carried into each. The
 * fixture links request 10 and declaration 11 both ways through COD_EXP_DECLA, and their request
 * rows point at register entries 1 and 2. Each test calls GenerarFicheroDeclaracion or
 * NombreFicheroDeclaracion, reads the written XML back with LeerDocumento, and compares sections,
 * rows and raw bytes. Values are written as text: dates as dd/MM/yyyy, decimals with a comma, and
 * the declaration's rows under the request's CI_EXPEDIENTE.
 */
#include "BaseFicheros.h"

#include "export/GeneraDeclaracion.h"

namespace {

// Request 10 (entry 1) and its declaration 11 (entry 2), with a row in every table of the file.
class GeneraDeclaracionTest : public BaseFicheros {
protected:
    // The base setup runs first because the script needs cx. Quotes inside the SQL literals are
    // doubled ('San O''Brien'). Several values differ on purpose between request and declaration,
    // such as L_EXPLOTACION 'A' against 'P', LG_FACTURACION 0 against 1, and the remarks 'vieja'
    // against the escaped note, so each check shows which entry a value came from.
    void SetUp() override {
        BaseFicheros::SetUp();
        cx->executeScript(
            "INSERT INTO VORN_REGISTROS (CI_REGISTRO, C_PROVINCIA, C_SECTOR, C_SANITARIO, F_ENMARCHA, C_X, "
            "C_Y, "
            "CD_SIST_REFERENCIA, CD_HUSO, C_MUNICIPIO_IND, T_NOMBRE, T_CIFNIF, T_ROTULO) VALUES (1, 41, 10, "
            "'RS-1', "
            "'20200115', 1, 2, '1', '30', 91, 'Conservas Sur', 'B12345674', 'Sur');"
            "INSERT INTO VORN_REGISTROS (CI_REGISTRO, C_PROVINCIA, C_SECTOR, C_SANITARIO, F_ENMARCHA, C_X, "
            "C_Y, "
            "CD_SIST_REFERENCIA, CD_HUSO) VALUES (2, 41, 10, 'San O''Brien', '20240305', 123.5, 456.25, '2', "
            "'29');"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_CIFNIF, "
            "T_NOMBRE, "
            "C_PROV_KEV, C_NUM_KEV, N_POSTAL_NOTIF, C_PROVINCIA_NOTIF, C_MUNICIPIO_NOTIF, T_OBSERVACIONES, "
            "NU_VOLUMEN_FACTURACION, L_EXPLOTACION, M2_SUPERFICIE_TOTAL, LG_FACTURACION) VALUES (10, 'I', "
            "11, "
            "'B12345674', 'Conservas Sur', 41, 123, 41001, 0, 91, 'vieja', '5', 'A', 1, 0);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, COD_EXP_DECLA, T_CIFNIF, "
            "T_NOMBRE, "
            "L_EXPLOTACION, M2_SUPERFICIE_TOTAL, N_TECNICO, LG_FACTURACION, T_OBSERVACIONES, "
            "NU_VOLUMEN_FACTURACION, "
            "NU_REGISTRO_ENV) VALUES (11, 'D', 10, 'B12345674', 'Conservas Sur', 'P', 1500.5, 2, 1, "
            "'Nota de l''almazara & <cía>', '1234567.5', 77);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO, C_PROVINCIA, T_NOMBRE_REP, FH_LETRAS, "
            "TX_TVIA_REP) VALUES (10, 1, 41, 'Ana', '2023-02-01 00:00:00', 'CL');"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO, C_PROVINCIA) VALUES (11, 2, 14);"
            "INSERT INTO VORN_SOLICITUDES_TIPO (CI_EXPEDIENTE, C_TIPO_PROYECTO) VALUES (10, 26);"
            "INSERT INTO VORN_SOLICITUDES_TIPO (CI_EXPEDIENTE, C_TIPO_PROYECTO) VALUES (10, 21);"
            "INSERT INTO VORN_TITULARES (CI_EXPEDIENTE, T_CIFNIF_TIT, N_POSTAL_TIT, C_NATURALEZA) VALUES "
            "(11, '12345678Z', 41002, 3);"
            "INSERT INTO VORN_TITULARES (CI_EXPEDIENTE, T_CIFNIF_TIT, C_NATURALEZA) VALUES (10, 'X1234567L', "
            "1);"
            "INSERT INTO VORN_POTENCIAS (CI_EXPEDIENTE, KW_MOTOR) VALUES (11, 7.5);"
            "INSERT INTO VORN_CONSUMOS_ANUALES (CI_EXPEDIENTE, KW_ELECTRICA) VALUES (11, 1000);"
            "INSERT INTO VORN_INSTALACIONES_AGUA (CI_EXPEDIENTE, M3H_CONSUMO, L_POZO, L_RIO, L_PREVIA, "
            "P_DEPURA_PREVIA, L_DESMINERALIZACION, LH_DESMINERALIZA, L_RECIRCULACION, P_RECIRCULACION) "
            "VALUES "
            "(11, 3, 1, 0, 0, 30, 1, 5.5, 0, 12);"
            "INSERT INTO VORN_VERTIDOS_RESIDUALES (CI_EXPEDIENTE, L_DEPURACION) VALUES (11, 1);"
            "INSERT INTO VORN_ACTIVIDADES_INDUSTRIA (CI_EXPEDIENTE, C_ACTIVIDAD, N_CANTIDAD) VALUES (10, "
            "'010201', 1);"
            "INSERT INTO VORN_ACTIVIDADES_INDUSTRIA (CI_EXPEDIENTE, C_ACTIVIDAD, N_CANTIDAD) VALUES (11, "
            "'010201', 5);"
            "INSERT INTO VORN_ACTIVIDADES_INDUSTRIA (CI_EXPEDIENTE, C_ACTIVIDAD, N_CANTIDAD) VALUES (11, "
            "'010101', 6);"
            "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES "
            "(11, 5, 0, 10);"
            "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES "
            "(11, 9, 1, 1);"
            "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) VALUES "
            "(11, 3, 1, 20);"
            "INSERT INTO VORN_DATOS_INSTALACIONES (CI_EXPEDIENTE, ORDEN, C_INSTALACION, T_INSTALACION, NI, "
            "C_RENDIMIENTO, PROCEDENCIA) VALUES (11, 'b', 2, 'Prensa', 'N', '90%', 'N');"
            "INSERT INTO VORN_DATOS_INSTALACIONES (CI_EXPEDIENTE, ORDEN, C_INSTALACION, T_INSTALACION) "
            "VALUES "
            "(11, 'a', 1, 'Tolva');"
            "INSERT INTO VORN_CAMARAS_SILO (CI_EXPEDIENTE, C_CAMARA, N_CAPACIDAD) VALUES (11, 2, 50);"
            "INSERT INTO VORND_PROD_MARCA_ENV (CI_EXPEDIENTE, ID_PRODUCTO, TX_MARCA, NU_CANTIDAD) VALUES "
            "(11, 1, 'Marca', 3);"
            "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, "
            "ID_COMUNICACION) VALUES (1, 8, 10, 0);"
            "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, "
            "ID_COMUNICACION) VALUES (2, 4, 10, 0);"
            "INSERT INTO VORNR_DECLARATIVAS_ANEXO (ID_DECLARATIVA_ANEXO, ID_DECLARATIVA, ID_EXPEDIENTE, "
            "ID_COMUNICACION) VALUES (3, 6, 11, 0);"
            "INSERT INTO VORN_DOCUMENTOS_SOLICITUD (CI_EXPEDIENTE, C_DOCUMENTO, F_SOLICITUD, TX_ESPECIFICAR) "
            "VALUES "
            "(10, 'D1', '2024-01-02 00:00:00', 'Plano \"A\"');");
    }
};

// The file's sections in their expected order. VORN_MATERIAS_PRODUCTOS is the section's name in
// the file, although the fixture fills table VORN_MATERIAS_PRODUCTO. VORND_BALSAS_VERTIDOS is
// listed even though the fixture gives it no rows, because an empty section is still written.
const QStringList kSecciones = {
    "VORN_REGISTROS",          "VORN_SOLICITUDES",         "VORN_SOLICITUDES_TIPO",      "VORN_INDUSTRIAS",
    "VORN_TITULARES",          "VORN_POTENCIAS",           "VORN_CONSUMOS_ANUALES",      "VORN_INSTALACIONES_AGUA",
    "VORN_VERTIDOS_RESIDUALES", "VORN_ACTIVIDADES_INDUSTRIA", "VORN_MATERIAS_PRODUCTOS", "VORN_DATOS_INSTALACIONES",
    "VORN_CAMARAS_SILO",       "VORND_PROD_MARCA_ENV",     "VORNR_DECLARATIVAS_ANEXO",   "VORN_DOCUMENTOS_SOLICITUD",
    "VORND_BALSAS_VERTIDOS"};

// Builds the ten address column names in file order, each with the suffix appended. For example,
// direccion("_REP") gives TX_TVIA_REP through TX_PUER_REP, and direccion("") gives the bare names.
QStringList direccion(const QString& sufijo) {
    QStringList out;
    for (const char* c : {"TX_TVIA", "TX_NVIAC", "TX_NUMER", "TX_CNUMER", "TX_KMT", "TX_BLOQ", "TX_PORT", "TX_ESCA",
                          "TX_PLAN", "TX_PUER"})
        out << QString::fromLatin1(c) + sufijo;
    return out;
}

// The name comes from request 10's C_PROV_KEV 41 and C_NUM_KEV 123, padded to two and five digits.
// The prefix is FSD because its project types are 21 and 26. Asking for declaration 11 still names
// and builds the file from its request.
TEST_F(GeneraDeclaracionTest, WritesEverySectionWithItsColumnsAndTheValuesOfBothFiles) {
    EXPECT_EQ(NombreFicheroDeclaracion(11), "FSD4100123.XML");
    const QString ruta = GenerarFicheroDeclaracion(11, dirSalida.path());
    EXPECT_EQ(ruta, dirSalida.filePath("FSD4100123.XML"));
    const DocumentoXML d = LeerDocumento(ruta);
    // The ASSERT stops the test if the section list differs, because every lookup below indexes by
    // section name.
    ASSERT_EQ(d.nombres(), kSecciones);

    // Column order of every section.
    const std::vector<std::pair<QString, QStringList>> columnas = {
        {"VORN_REGISTROS",
         {"CI_REGISTRO", "C_PROVINCIA", "C_SECTOR", "C_SANITARIO", "F_ENMARCHA", "C_X", "C_Y",
          "NU_REGISTRO_ENV", "CD_SIST_REFERENCIA", "CD_HUSO", "LG_ENVASADOR", "C_MUNICIPIO_IND", "T_NOMBRE",
          "T_CIFNIF", "T_ROTULO", "LG_DECL_VINO_OBLIGATORIA", "LG_ARTESANA", "NU_VOLUMEN_FACTURACION"}},
        {"VORN_SOLICITUDES",
         QStringList{"C_PROV_KEV", "C_NUM_KEV", "CI_EXPEDIENTE", "C_PROVINCIA", "T_CIFNIF_REP",
                     "T_NOMBRE_REP", "T_CARGO_REP", "N_POSTAL_REP", "C_PROVINCIA_REP", "C_MUNICIPIO_REP",
                     "T_TELEFONO_REP", "E_MAIL_REP", "T_FAX_REP", "T_AUTOR", "T_TITULACION"} +
             direccion("_REP") +
             QStringList{"TX_CIFNIF_AUTOR", "TX_ESPECIALIDAD", "TX_LETRAS", "FH_LETRAS", "TX_PROCEDIMIENTO",
                         "TX_COMUNICACION"}},
        {"VORN_SOLICITUDES_TIPO", {"CI_EXPEDIENTE", "C_TIPO_PROYECTO"}},
        {"VORN_INDUSTRIAS", QStringList{"CI_EXPEDIENTE",
                                        "T_CIFNIF",
                                        "T_NOMBRE",
                                        "T_ROTULO",
                                        "N_ESTABLECIMIENTO",
                                        "L_EXPLOTACION",
                                        "N_POSTAL",
                                        "C_PROVINCIA_IND",
                                        "C_MUNICIPIO_IND",
                                        "T_TELEFONO",
                                        "T_FAX",
                                        "E_MAIL",
                                        "M2_SUPERFICIE_TOTAL",
                                        "M2_SUPERFICIE_CUBIERTA",
                                        "N_JORNALES_EVENTUALES",
                                        "N_TECNICO",
                                        "N_ADMINISTRATIVO",
                                        "N_FIJOS",
                                        "N_HORAS_SEMANA",
                                        "N_DIAS_AGNO",
                                        "L_NATURALEZA_JURIDICA",
                                        "C_ACTIVIDAD",
                                        "N_POSTAL_NOT",
                                        "C_PROVINCIA_NOT",
                                        "C_MUNICIPIO_NOT",
                                        "T_TELEFONO_NOT",
                                        "T_FAX_NOT",
                                        "LG_FACTURACION",
                                        "T_OBSERVACIONES"} +
                                direccion("") + direccion("_NOT").mid(0, 8) +
                                QStringList{"NU_VOLUMEN_FACTURACION", "TX_PLAN_NOT", "TX_PUER_NOT",
                                            "LG_DECL_VINO_OBLIGATORIA", "LG_ARTESANA", "LG_TIPO_INDUSTRIA"}},
        {"VORN_TITULARES", QStringList{"CI_EXPEDIENTE", "T_CIFNIF_TIT", "T_NOMBRE_TIT", "T_POSTAL_TIT",
                                       "C_PROVINCIA_TIT", "C_MUNICIPIO_TIT", "T_TELEFONO_TIT", "T_FAX_TIT",
                                       "E_MAIL_TIT", "IE_CAPITAL_SOCIAL", "P_EXTRANJERO", "T_PROCEDENCIA"} +
                               direccion("_TIT")},
        {"VORN_POTENCIAS",
         {"CI_EXPEDIENTE", "KW_MOTOR", "KW_TERMICO", "KVA_TRANSFORMADOR", "KW_GEN_ELECTRICO", "M2_GEN_VAPOR",
          "KW_OTRAS"}},
        {"VORN_CONSUMOS_ANUALES",
         {"CI_EXPEDIENTE", "KW_ELECTRICA", "TM_GASOIL", "TM_CARBON", "M3_NATURAL", "TM_FUELOIL",
          "TM_GASOLINA", "TM_PROPANO", "M3_CIUDAD", "TM_OTROS"}},
        {"VORN_INSTALACIONES_AGUA",
         {"CI_EXPEDIENTE", "M3H_CONSUMO", "L_POZO", "L_RIO", "L_EMBALSE", "L_RED", "M3_CAPACIDAD",
          "P_DEPURA_PREVIA", "LH_DESMINERALIZA", "P_RECIRCULACION"}},
        {"VORN_VERTIDOS_RESIDUALES",
         {"CI_EXPEDIENTE", "L_DEPURACION", "L_CAUCE_PUBLICO", "L_RED", "L_FOSA_SEPTICA", "L_POZO_NEGRO",
          "L_CAMPO", "L_ACEQUIA"}},
        {"VORN_ACTIVIDADES_INDUSTRIA", {"CI_EXPEDIENTE", "C_ACTIVIDAD", "N_CANTIDAD"}},
        {"VORN_MATERIAS_PRODUCTOS", {"CI_EXPEDIENTE", "L_CONSUMO", "C_MATERIA", "N_CANTIDAD"}},
        {"VORN_DATOS_INSTALACIONES",
         {"CI_EXPEDIENTE", "C_INSTALACION", "T_INSTALACION", "N_AGNO_FABRICACION", "N_MOTORES", "CV_POTENCIA",
          "L_NI", "T_RENDIMIENTO", "L_PROCEDENCIA"}},
        {"VORN_CAMARAS_SILO", {"CI_EXPEDIENTE", "C_CAMARA", "N_CAPACIDAD"}},
        {"VORND_PROD_MARCA_ENV",
         {"CI_EXPEDIENTE", "ID_PRODUCTO", "TX_MARCA", "TX_ENVASE", "NU_CAPACIDAD", "TX_MEDIDA",
          "ID_SUBPRODUCTO", "NU_CANTIDAD"}},
        {"VORNR_DECLARATIVAS_ANEXO", {"CI_EXPEDIENTE", "ID_DECLARATIVA"}},
        {"VORN_DOCUMENTOS_SOLICITUD",
         {"CI_EXPEDIENTE", "C_DOCUMENTO", "F_SOLICITUD", "F_PRESENTACION", "TX_ESPECIFICAR"}},
    };
    // Each section's column order is read from its first row, so the loop first asserts that the
    // row exists; the pond section has no rows here and its columns are checked in the pond test.
    // In VORN_INDUSTRIAS, mid(0, 8) keeps TX_TVIA_NOT through TX_ESCA_NOT, because
    // NU_VOLUMEN_FACTURACION sits between those and TX_PLAN_NOT and TX_PUER_NOT.
    for (const auto& [seccion, nombres] : columnas) {
        ASSERT_FALSE(d[seccion].filas.empty()) << seccion.toStdString();
        EXPECT_EQ(d[seccion].filas[0].nombres(), nombres) << seccion.toStdString();
    }

    // Register entry: the request entry's identity, the declaration entry's site values as text.
    const FilaXML& r = d["VORN_REGISTROS"].filas.at(0);
    EXPECT_EQ(d["VORN_REGISTROS"].filas.size(), 1u);
    // CI_REGISTRO and T_NOMBRE come from entry 1. Entry 2 has no name, so a blank here would show
    // the wrong entry was read.
    EXPECT_EQ(r["CI_REGISTRO"], "1");
    EXPECT_EQ(r["T_NOMBRE"], "Conservas Sur");
    // The SQL literal 'San O''Brien' is stored as San O'Brien. This value is entry 2's; entry 1
    // has 'RS-1'.
    EXPECT_EQ(r["C_SANITARIO"], "San O'Brien");
    // F_ENMARCHA '20240305' is written day/month/year, as 05/03/2024.
    EXPECT_EQ(r["F_ENMARCHA"], "05/03/2024");
    // Decimals use a comma: 123.5 becomes 123,5, and 456.25 keeps both decimals as 456,25.
    EXPECT_EQ(r["C_X"], "123,5");
    EXPECT_EQ(r["C_Y"], "456,25");
    // NU_REGISTRO_ENV 77 is taken from the declaration's industry row, not from a register column.
    EXPECT_EQ(r["NU_REGISTRO_ENV"], "77");
    // CD_HUSO is entry 2's '29', not entry 1's '30'.
    EXPECT_EQ(r["CD_HUSO"], "29");
    EXPECT_EQ(r["LG_ENVASADOR"], "1");
    EXPECT_EQ(r["LG_ARTESANA"], "0");
    // NU_VOLUMEN_FACTURACION is request 10's '5', not the declaration's '1234567.5', which the
    // industry section carries instead.
    EXPECT_EQ(r["NU_VOLUMEN_FACTURACION"], "5");

    const FilaXML& s = d["VORN_SOLICITUDES"].filas.at(0);
    // The KEV pair comes from request industry 10, because declaration row 11 has none.
    // C_PROVINCIA 14 comes from the declaration's request row 11, not from request 10's 41.
    EXPECT_EQ(s["C_PROV_KEV"], "41");
    EXPECT_EQ(s["C_NUM_KEV"], "123");
    EXPECT_EQ(s["CI_EXPEDIENTE"], "10");
    EXPECT_EQ(s["C_PROVINCIA"], "14");
    // FH_LETRAS '2023-02-01 00:00:00' loses its time and becomes 01/02/2023.
    EXPECT_EQ(s["FH_LETRAS"], "01/02/2023");
    EXPECT_EQ(s["TX_TVIA_REP"], "CL");
    // The types were inserted 26 then 21 and come out in ascending order.
    EXPECT_EQ(Columna(d["VORN_SOLICITUDES_TIPO"], "C_TIPO_PROYECTO"), QStringList({"21", "26"}));

    // The request's industry row with the declaration's own figures.
    const FilaXML& i = d["VORN_INDUSTRIAS"].filas.at(0);
    // The key is the request's 10. L_EXPLOTACION 'P', the area 1500.5, N_TECNICO and
    // LG_FACTURACION 1 are the declaration's; the request row had 'A', 1 and 0.
    EXPECT_EQ(i["CI_EXPEDIENTE"], "10");
    EXPECT_EQ(i["L_EXPLOTACION"], "P");
    EXPECT_EQ(i["M2_SUPERFICIE_TOTAL"], "1500,5");
    EXPECT_EQ(i["N_TECNICO"], "2");
    EXPECT_EQ(i["LG_FACTURACION"], "1");
    // L_NATURALEZA_JURIDICA 3 is C_NATURALEZA of the declaration's holder; the request's holder
    // has 1.
    EXPECT_EQ(i["L_NATURALEZA_JURIDICA"], "3");
    EXPECT_EQ(i["C_ACTIVIDAD"], "010201");
    // The notification values come from the request row: postal code 41001 and municipality 91.
    // Its province 0 is written as empty.
    EXPECT_EQ(i["N_POSTAL_NOT"], "41001");
    EXPECT_EQ(i["C_PROVINCIA_NOT"], "");
    EXPECT_EQ(i["C_MUNICIPIO_NOT"], "91");
    EXPECT_EQ(i["T_OBSERVACIONES"], QString::fromUtf8("Nota de l'almazara & <cía>"));
    // The text '1234567.5' is written with a comma and no thousands separator.
    EXPECT_EQ(i["NU_VOLUMEN_FACTURACION"], "1234567,5");
    EXPECT_EQ(i["LG_TIPO_INDUSTRIA"], "0");
    // In the raw bytes, the apostrophe, ampersand and angle brackets become entities, and í is the
    // single byte \xED rather than two UTF-8 bytes. The literal is split after \xED because a hex
    // escape would otherwise swallow the following a.
    EXPECT_TRUE(d.bytes.contains("<T_OBSERVACIONES>Nota de l&apos;almazara &amp; &lt;c\xED"
                                 "a&gt;</T_OBSERVACIONES>"));
    // The remarks were copied into the request.
    EXPECT_EQ(gDatos->LeerLista("SELECT T_OBSERVACIONES FROM VORN_INDUSTRIAS WHERE CI_EXPEDIENTE = 10")
                  .at(0, 0)
                  .str(),
              QString::fromUtf8("Nota de l'almazara & <cía>"));

    // The declaration's rows carry the request's key.
    EXPECT_EQ(d["VORN_TITULARES"].filas.size(), 1u);
    // Only the declaration's holder is written, under the request's key 10. The request's own
    // holder, X1234567L, does not appear.
    EXPECT_EQ(d["VORN_TITULARES"].filas[0]["CI_EXPEDIENTE"], "10");
    EXPECT_EQ(d["VORN_TITULARES"].filas[0]["T_CIFNIF_TIT"], "12345678Z");
    // The table's N_POSTAL_TIT is written under the column name T_POSTAL_TIT.
    EXPECT_EQ(d["VORN_TITULARES"].filas[0]["T_POSTAL_TIT"], "41002");
    EXPECT_EQ(d["VORN_POTENCIAS"].filas[0]["KW_MOTOR"], "7,5");

    // Water amounts count only while their flag is set.
    const FilaXML& a = d["VORN_INSTALACIONES_AGUA"].filas.at(0);
    // Flags are written as True or False. An amount whose flag is 0 is blanked: P_DEPURA_PREVIA 30
    // with L_PREVIA 0 and P_RECIRCULACION 12 with L_RECIRCULACION 0 are both empty.
    // LH_DESMINERALIZA 5.5 with L_DESMINERALIZACION 1 stays, as 5,5.
    EXPECT_EQ(a["L_POZO"], "True");
    EXPECT_EQ(a["L_RIO"], "False");
    EXPECT_EQ(a["P_DEPURA_PREVIA"], "");
    EXPECT_EQ(a["LH_DESMINERALIZA"], "5,5");
    EXPECT_EQ(a["P_RECIRCULACION"], "");

    // Only the declaration's two activities appear, sorted by code; the request's own 010201 row
    // does not add a third.
    EXPECT_EQ(Columna(d["VORN_ACTIVIDADES_INDUSTRIA"], "C_ACTIVIDAD"), QStringList({"010101", "010201"}));
    // L_CONSUMO 1 is written as M and 0 as P. The two M rows come first, materials 3 then 9, and
    // product 5 comes last, although the rows were inserted as 5, 9, 3.
    EXPECT_EQ(Columna(d["VORN_MATERIAS_PRODUCTOS"], "L_CONSUMO"), QStringList({"M", "M", "P"}));
    EXPECT_EQ(Columna(d["VORN_MATERIAS_PRODUCTOS"], "C_MATERIA"), QStringList({"3", "9", "5"}));
    // C_INSTALACION carries the ORDEN letter, not the numeric code, and rows are ordered by it. So
    // 'a', inserted second, comes first, and row 1 is Prensa with its 90%.
    EXPECT_EQ(Columna(d["VORN_DATOS_INSTALACIONES"], "C_INSTALACION"), QStringList({"a", "b"}));
    EXPECT_EQ(d["VORN_DATOS_INSTALACIONES"].filas[1]["T_RENDIMIENTO"], "90%");
    // Only the request's statements 8 and 4 appear, in ascending order; the declaration's 6 is not
    // written.
    EXPECT_EQ(Columna(d["VORNR_DECLARATIVAS_ANEXO"], "ID_DECLARATIVA"), QStringList({"4", "8"}));
    EXPECT_EQ(Columna(d["VORNR_DECLARATIVAS_ANEXO"], "CI_EXPEDIENTE"), QStringList({"10", "10"}));
    // F_SOLICITUD loses its time, and the double quotes in TX_ESPECIFICAR survive the round trip.
    EXPECT_EQ(d["VORN_DOCUMENTOS_SOLICITUD"].filas[0]["F_SOLICITUD"], "02/01/2024");
    EXPECT_EQ(d["VORN_DOCUMENTOS_SOLICITUD"].filas[0]["TX_ESPECIFICAR"], "Plano \"A\"");

    // No ponds: the element with an empty ROWSET.
    EXPECT_TRUE(d["VORND_BALSAS_VERTIDOS"].filas.empty());
    // Lines end in CR LF, and a table without rows still gets its element with an empty ROWSET.
    EXPECT_TRUE(
        d.bytes.contains("<VORND_BALSAS_VERTIDOS>\r\n<ROWSET>\r\n</ROWSET>\r\n</VORND_BALSAS_VERTIDOS>\r\n"));
}

TEST_F(GeneraDeclaracionTest, PondVolumesAreWrittenWithTwoDecimals) {
    cx->executeScript(
        "INSERT INTO VORND_BALSAS_VERTIDOS (CI_EXPEDIENTE, ID_BALSA, CD_HUSO, NU_VOLUMEN_MAX) VALUES "
        "(11, 2, 30, 1234.5);"
        "INSERT INTO VORND_BALSAS_VERTIDOS (CI_EXPEDIENTE, ID_BALSA, NU_VOLUMEN_MAX) VALUES (11, 1, 7);");
    const DocumentoXML d = LeerDocumento(GenerarFicheroDeclaracion(11, dirSalida.path()));
    const SeccionXML& b = d["VORND_BALSAS_VERTIDOS"];
    ASSERT_EQ(b.filas.size(), 2u);
    // The pond columns are checked here because the main fixture leaves this section without a
    // first row.
    EXPECT_EQ(b.filas[0].nombres(),
              QStringList({"CI_EXPEDIENTE", "ID_BALSA", "CD_SIST_REFERENCIA", "CD_HUSO", "NU_C_X", "NU_C_Y",
                           "CD_OBJETO", "CD_DIMENSION", "CD_RIESGO", "NU_VOLUMEN_MAX"}));
    EXPECT_EQ(Columna(b, "NU_VOLUMEN_MAX"), QStringList({"7,00", "1234,50"}));
    EXPECT_EQ(Columna(b, "CI_EXPEDIENTE"), QStringList({"10", "10"}));
}

// Generating from request 10 or from declaration 11 gives the same name and identical bytes. The
// second run writes to another temporary folder so it cannot overwrite the first file.
TEST_F(GeneraDeclaracionTest, SelectingTheRequestGivesTheSameFileAndName) {
    const QString porDeclaracion = GenerarFicheroDeclaracion(11, dirSalida.path());
    QTemporaryDir otra;
    EXPECT_EQ(NombreFicheroDeclaracion(10), "FSD4100123.XML");
    const QString porSolicitud = GenerarFicheroDeclaracion(10, otra.path());
    EXPECT_EQ(QFileInfo(porSolicitud).fileName(), "FSD4100123.XML");
    EXPECT_EQ(LeerDocumento(porSolicitud).bytes, LeerDocumento(porDeclaracion).bytes);
}

// Each case replaces request 10's project types and KEV pair, then generates from declaration 11.
TEST_F(GeneraDeclaracionTest, ProjectTypeDecidesTheNameAndTheKevNumber) {
    struct Caso {
        const char* tipos;
        const char* kev;
        QString nombre, provKev, numKev;
    };
    // A type 10 among the types switches the name to FID plus the industry's T_CIFNIF and leaves
    // both KEV columns empty. Types 60 or 21 alone give FSD, with the province padded to two
    // digits and the number to five, so 1 and 12 give FSD0100012. Wider values such as 123 and
    // 1234567 are written whole.
    const std::vector<Caso> casos = {
        {"(10, 10), (10, 21)", "41, 123", "FIDB12345674.XML", "", ""},
        {"(10, 60)", "41, 123", "FSD4100123.XML", "41", "123"},
        {"(10, 21)", "1, 12", "FSD0100012.XML", "1", "12"},
        {"(10, 21)", "123, 1234567", "FSD1231234567.XML", "123", "1234567"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipos);
        // section() splits the kev text at the comma, so "41, 123" gives 41 and " 123", and the
        // leading space is harmless in SQL. The DELETE runs first so that types from earlier cases
        // do not remain.
        cx->executeScript(QStringLiteral("DELETE FROM VORN_SOLICITUDES_TIPO; INSERT INTO VORN_SOLICITUDES_TIPO "
                                         "(CI_EXPEDIENTE, C_TIPO_PROYECTO) VALUES %1;"
                                         "UPDATE VORN_INDUSTRIAS SET C_PROV_KEV = %2, C_NUM_KEV = %3 WHERE "
                                         "CI_EXPEDIENTE = 10;")
                              .arg(QString::fromLatin1(c.tipos), QString::fromLatin1(c.kev).section(',', 0, 0),
                                   QString::fromLatin1(c.kev).section(',', 1, 1)));
        // Each case gets a fresh folder, so a file left by the previous case cannot be the one
        // read.
        QTemporaryDir dir;
        const QString ruta = GenerarFicheroDeclaracion(11, dir.path());
        EXPECT_EQ(QFileInfo(ruta).fileName(), c.nombre);
        const DocumentoXML d = LeerDocumento(ruta);
        const FilaXML& s = d["VORN_SOLICITUDES"].filas.at(0);
        EXPECT_EQ(s["C_PROV_KEV"], c.provKev);
        EXPECT_EQ(s["C_NUM_KEV"], c.numKev);
    }
}

// Requests 12 (industry type 'I', turnover '8') and 13 (industry type 'A') are added, pointing at
// entries 1 and 2.
TEST_F(GeneraDeclaracionTest, EntriesThatAreMissing) {
    // No request entry: every entry joined to its files. No declaration entry (the declaration has
    // no request row at all): its values empty, and its province 0.
    cx->executeScript("UPDATE VORN_SOLICITUDES SET CI_REGISTRO = NULL WHERE CI_EXPEDIENTE = 10;"
                      "DELETE FROM VORN_SOLICITUDES WHERE CI_EXPEDIENTE = 11;"
                      "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, NU_VOLUMEN_FACTURACION) VALUES "
                      "(12, 'I', '8');"
                      "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO) VALUES (12, 1);"
                      "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO) VALUES (13, 2);"
                      "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO) VALUES (13, 'A');");
    const DocumentoXML d = LeerDocumento(GenerarFicheroDeclaracion(11, dirSalida.path()));
    // With the declaration's request row gone, C_PROVINCIA is written as 0, not as empty.
    EXPECT_EQ(d["VORN_SOLICITUDES"].filas.at(0)["C_PROVINCIA"], "0");
    const SeccionXML& r = d["VORN_REGISTROS"];
    // With no request entry, both register entries reached through requests are written, in entry
    // order.
    EXPECT_EQ(Columna(r, "CI_REGISTRO"), QStringList({"1", "2"}));
    // Entry 1 takes turnover 8 from request 12, whose industry is type 'I'. Entry 2, reached
    // through request 13 whose industry is type 'A', gets an empty turnover.
    EXPECT_EQ(Columna(r, "NU_VOLUMEN_FACTURACION"), QStringList({"8", ""}));
    // Every site column is empty for both entries, because no declaration entry remains to take
    // them from.
    for (const char* campo : {"C_SANITARIO", "F_ENMARCHA", "C_X", "C_Y", "NU_REGISTRO_ENV", "CD_SIST_REFERENCIA",
                              "CD_HUSO"})
        EXPECT_EQ(Columna(r, campo), QStringList({"", ""})) << campo;
}

// The cases run in order against the same data, and their SQL is never undone, so later cases
// carry the earlier edits. Case 3 runs with the 'mucho' turnover still in place, and case 4 also
// with the broken link.
TEST_F(GeneraDeclaracionTest, AFileThatCannotBeGeneratedIsReportedAndWritesNothing) {
    struct Caso {
        QString sql;
        double expediente;
        QString mensaje;
    };
    // The prefix that every failure message starts with.
    const QString noGenerado = QStringLiteral("No se ha podido generar el fichero. Error: ");
    const std::vector<Caso> casos = {
        {"", 99, noGenerado + "No existe el expediente 99."},
        // A turnover the engine cannot read as a number fails the run half-way.
        {"UPDATE VORN_INDUSTRIAS SET NU_VOLUMEN_FACTURACION = 'mucho' WHERE CI_EXPEDIENTE = 11", 10,
         noGenerado},
        {"UPDATE VORN_INDUSTRIAS SET COD_EXP_DECLA = NULL WHERE CI_EXPEDIENTE = 11", 11,
         noGenerado +
             QString::fromUtf8(
                 "El expediente 11 no es una declaración enlazada con su solicitud de inscripción.")},
        {"DELETE FROM VORN_SOLICITUDES_TIPO", 10,
         noGenerado + "La solicitud 10 no tiene tipo de proyecto: no se puede dar nombre al fichero."},
    };
    // A file of the same name from an earlier run stays as it was.
    QFile anterior(dirSalida.filePath("FSD4100123.XML"));
    // An earlier file with the name that request 10 would produce, written before any case runs.
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
    anterior.close();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        // Case 1 has no SQL; it only asks for an unknown entry.
        if (!c.sql.isEmpty()) cx->execute(c.sql);
        const QString m = MensajeDe([&] { GenerarFicheroDeclaracion(c.expediente, dirSalida.path()); });
        // startsWith is used because the detail after the prefix in the turnover case is not
        // fixed. The next check still requires some detail after the prefix.
        EXPECT_TRUE(m.startsWith(c.mensaje)) << m.toStdString();
        EXPECT_GT(m.size(), noGenerado.size());
        // After each failure the folder holds only the earlier file, and its content is unchanged.
        EXPECT_EQ(ficherosSalida(), QStringList({"FSD4100123.XML"}));
        ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
        EXPECT_EQ(anterior.readAll(), "anterior");
        anterior.close();
    }
}

} // namespace
