#include "data/Configuracion.h"
#include "data/cClaseDatosDAO.h"
#include "data/cDataAnual.h"
#include "data/cDataComun.h"
#include "data/cDataComunicaciones.h"
#include "data/cDataDeclaracion.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The installation database with a few user rows.
class ConsultasTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ruta = dir.filePath("Vorn.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_APP_DIR "/VORN_NEW.MDB"), ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        cx = db::Connection::open(ruta, ClaveBaseDatos());
        gDatos = std::make_unique<cClaseDatosDAO>();
        gDatos->setConexion(cx);
        cx->executeScript(
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_CIFNIF, T_NOMBRE, COD_EXP_DECLA, "
            "C_PROV_KEV, C_NUM_KEV, NU_REGISTRO_ENV) VALUES (1, 'I', 'B12345674', 'Conservas O''Brien', NULL, 41, 123, 7);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE, COD_EXP_DECLA, C_PROV_KEV) "
            "VALUES (2, 'I', 'Con cero', 0, 0);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE, COD_EXP_DECLA) VALUES (3, 'I', "
            "'Ya declarada', 4);"
            "INSERT INTO VORN_INDUSTRIAS (CI_EXPEDIENTE, T_TIPO_DOCUMENTO, T_NOMBRE, COD_EXP_DECLA) VALUES (4, 'D', "
            "'La declaracion', 3);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE, CI_REGISTRO) VALUES (1, 1);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (2);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (3);"
            "INSERT INTO VORN_SOLICITUDES (CI_EXPEDIENTE) VALUES (4);"
            "INSERT INTO VORN_REGISTROS (CI_REGISTRO, C_PROVINCIA, C_SECTOR) VALUES (1, 41, 10);");
        gDataComun = std::make_unique<cDataComun>();
        gDataDeclaracion = std::make_unique<cDataDeclaracion>();
        gDataComunicaciones = std::make_unique<cDataComunicaciones>();
        gDataAnual = std::make_unique<cDataAnual>();
    }
    void TearDown() override {
        gDataComun.reset();
        gDataDeclaracion.reset();
        gDataComunicaciones.reset();
        gDataAnual.reset();
        gDatos.reset();
    }
    static QStringList columna(db::Recordset r, const QString& campo) {
        QStringList out;
        for (r.MoveFirst(); !r.isEOF(); r.MoveNext()) out << r[campo].str();
        return out;
    }
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> cx;
};

TEST_F(ConsultasTest, EveryListRunsOnTheInstalledDesign) {
    auto& c = *gDataComun;
    auto& d = *gDataDeclaracion;
    auto& m = *gDataComunicaciones;
    const std::vector<std::function<db::Recordset()>> consultas = {
        [&] { return c.ObtenerActividades(); }, [&] { return c.ObtenerActividadesSubdivisiones(""); },
        [&] { return c.ObtenerMaterias(); }, [&] { return c.ObtenerTiposCamara(); },
        [&] { return c.ObtenerTipoIndustria(); }, [&] { return c.ObtenerSectores("O'Brien"); },
        [&] { return c.ObtenerProvincia(0, "", "S"); }, [&] { return c.ObtenerMunicipios(0, 0, ""); },
        [&] { return c.ObtenerSecciones(); }, [&] { return c.ObtenerDocumentos(); },
        [&] { return c.ObtenerDeclarativas("1", ""); }, [&] { return c.obtenerSeccionesAfectadasDeclarativas(); },
        [&] { return c.ObtenerDeclarativasAnexoId(); }, [&] { return c.ObtenerIndustriasIdExpediente(); },
        [&] { return c.ObtenerIndustriasSector(1); }, [&] { return c.ObtenerLugarFecha("1"); },
        [&] { return c.ObtenerMateriasProductoSinDescrip(1); }, [&] { return c.ObtenerMatriculaEnvasador(1); },
        [&] { return c.ObtenerProductosEnv(); }, [&] { return c.ObtenerSubproductosEnv(1); },
        [&] { return c.ObtenerProductoEnv(1); }, [&] { return c.ObtenerProductoEnvDescripProd(1, true); },
        [&] { return c.ObtenerProductoEnvDescripProd(1, false); }, [&] { return c.ObtenerVersiones(); },
        [&] { return d.ObtenerIndustrias(1); }, [&] { return d.ObtenerSolicitud(1); },
        [&] { return d.ObtenerRegistro(1); }, [&] { return d.ObtenerIdRegistro(); },
        [&] { return d.ObtenerTitulares(1); }, [&] { return d.ObtenerActividadesIndustria(1); },
        [&] { return d.ObtenerCamarasSilos(1); }, [&] { return d.ObtenerPotencias(1); },
        [&] { return d.ObtenerConsumoAnual(1); }, [&] { return d.ObtenerInstalacionesAgua(1); },
        [&] { return d.ObtenerInstalaciones(1); }, [&] { return d.ObtenerVertidos(1); },
        [&] { return d.ObtenerBalsas(1); }, [&] { return d.ObtenerDocumentosSolicitud(1); },
        [&] { return d.ObtenerDocumentosSolicitudDesc(1, 3); }, [&] { return d.ObtenerSolicitudesTipos(1); },
        [&] { return d.ObtenerTiposProyecto(1, "VORN_TIPOS_PROYECTO.CD_SECCION_AFECTADA = '1'"); },
        [&] { return d.ObtenerDeclarativas(1); }, [&] { return d.ObtenerDeclarativasSolicitud(1, ""); },
        [&] { return d.ObtenerDeclaracion(0); }, [&] { return m.ObtenerComunicacion(true, 0); },
        [&] { return m.ObtenerComunicacionCompleta(0); }, [&] { return m.ObtenerIdComunicacion(); },
        [&] { return m.ObtenerDeclarativas(1); }, [&] { return m.ObtenerDeclarativasDesc(1); },
        [&] { return m.ObtenerMateriasProductosComunicacion(true, 1); }, [&] { return m.ObtenerConsumoAnual(false, 1); },
        [&] { return gDataAnual->ObtenerAnual(0); },
    };
    int i = 0;
    for (const auto& q : consultas) {
        try {
            q();
        } catch (const ErrorPrograma& e) {
            ADD_FAILURE() << "consulta " << i << ": " << e.descripcion.toStdString();
        }
        ++i;
    }
    EXPECT_EQ(columna(c.ObtenerProvincia(0, "", "S"), "Pertenece").size(), 8);
    EXPECT_EQ(d.ObtenerIdRegistro()["Registro"].toInt32(), 1);
    EXPECT_EQ(d.ObtenerDeclaracion(4)["T_NOMBRE"].str(), "La declaracion");
}

TEST_F(ConsultasTest, DomainValuesAndOptionalFilters) {
    db::Recordset todo = gDataComun->ObtenerValoresDominio("LOVA_SISTEMAS_REFERENCIA", -1, "", "");
    ASSERT_GE(todo.RecordCount(), 3);
    QList<int> valores;
    for (todo.MoveFirst(); !todo.isEOF(); todo.MoveNext()) valores << todo["N_VALOR"].toInt32();
    EXPECT_TRUE(std::is_sorted(valores.begin(), valores.end()));
    db::Recordset uno = gDataComun->ObtenerValoresDominio("LOVA_SISTEMAS_REFERENCIA", 2, "", "");
    EXPECT_EQ(columna(uno, "D_DESC").first(), "ED 50");
    EXPECT_EQ(gDataComun->ObtenerValoresDominio("LOVA_TIPO_VIA", -1, "", "No hay ' tal").RecordCount(), 0);
}

TEST_F(ConsultasTest, RequestsListAndAvailableRequests) {
    db::Recordset r = gDataDeclaracion->ObtenerInscripcion();
    EXPECT_EQ(columna(r, "expediente"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(columna(r, "MatriculaKEV"), (QStringList{"41/00123", "", ""}));
    EXPECT_EQ(columna(r, "MatriculaRE").first().left(8), "RE-0007-");
    EXPECT_EQ(columna(gDataDeclaracion->ObtenerInscripcionesDisponibles(), "CI_EXPEDIENTE"), (QStringList{"1", "2"}));
    int32_t codigo = 0;
    EXPECT_TRUE(gDataDeclaracion->ObtenerCodExpDecla(3, codigo));
    EXPECT_EQ(codigo, 4);
    EXPECT_FALSE(gDataDeclaracion->ObtenerCodExpDecla(1, codigo));
}

TEST_F(ConsultasTest, MaterialsByKindAndFile) {
    cx->executeScript("INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) "
                      "SELECT 1, C_MATERIA, 1, 5 FROM VORN_MATERIAS LIMIT 1;"
                      "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) "
                      "SELECT 1, C_MATERIA, 0, 6 FROM VORN_MATERIAS LIMIT 1 OFFSET 1;"
                      "INSERT INTO VORN_MATERIAS_PRODUCTO (CI_EXPEDIENTE, C_MATERIA, L_CONSUMO, N_CANTIDAD) "
                      "SELECT 2, C_MATERIA, 0, 7 FROM VORN_MATERIAS LIMIT 1;");
    EXPECT_EQ(columna(gDataComun->ObtenerMateriasProducto(1, 0), "Cantidad"), QStringList{"6"});
    EXPECT_EQ(columna(gDataComun->ObtenerMateriasProducto(1, 1), "Cantidad"), QStringList{"5"});
    EXPECT_EQ(gDataComun->ObtenerMateriasProducto(1, 2).RecordCount(), 2);
    EXPECT_EQ(gDataComun->ObtenerMateriasProducto(0, 2).RecordCount(), 3);
    EXPECT_TRUE(gDataComun->EliminarMateriasProducto(1, false));
    EXPECT_EQ(gDataComun->ObtenerMateriasProducto(0, 2).RecordCount(), 1);
}

TEST_F(ConsultasTest, StatementsInForceToday) {
    const QString hoy = QDate::currentDate().toString("yyyy-MM-dd 00:00:00");
    const QString ayer = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd 00:00:00");
    const QString manana = QDate::currentDate().addDays(1).toString("yyyy-MM-dd 00:00:00");
    cx->execute("DELETE FROM VORND_DECLARATIVAS");
    const std::vector<std::vector<Valor>> filas = {
        {Valor(1), Valor("Empieza hoy"), Valor(hoy), Valor::nulo()},
        {Valor(2), Valor("Acaba hoy"), Valor(ayer), Valor(hoy)},
        {Valor(3), Valor("Acaba mañana"), Valor(ayer), Valor(manana)},
        {Valor(4), Valor("Empieza mañana"), Valor(manana), Valor::nulo()},
    };
    for (const auto& f : filas)
        cx->execute("INSERT INTO VORND_DECLARATIVAS (ID_DECLARATIVA, DS_DECLARATIVA, CD_SECCION_AFECTADA, "
                    "CD_TIPO_ANEXO, CD_TIPO_DEC, FH_INICIO_VIGENCIA, FH_FIN_VIGENCIA) VALUES (?, ?, '1', '1', 1, ?, ?)",
                    f);
    EXPECT_EQ(columna(gDataComun->ObtenerDeclarativas("1", ""), "DS_DECLARATIVA"),
              (QStringList{"Empieza hoy", QString::fromUtf8("Acaba mañana")}));
    EXPECT_EQ(gDataComun->ObtenerDeclarativas("2", "").RecordCount(), 0);
}

TEST_F(ConsultasTest, PlaceAndDateAreStoredTrimmed) {
    EXPECT_TRUE(gDataComun->ModificarLugarFecha("  Almérida ", " 05/03/2024  ", "1"));
    db::Recordset r = gDataComun->ObtenerLugarFecha("1");
    EXPECT_EQ(r["LUGAR"].str(), QString::fromUtf8("Almérida"));
    EXPECT_EQ(r["FECHA"].str(), "05/03/2024");
    EXPECT_TRUE(gDataComun->ModificarLugarFecha("D'Ávila", "x", "2"));
    EXPECT_EQ(gDataComun->ObtenerLugarFecha("2")["LUGAR"].str(), QString::fromUtf8("D'Ávila"));
    EXPECT_THROW(gDataComun->ModificarLugarFecha("a", "b", "1 OR 1=1"), ErrorPrograma);
}

} // namespace
