-- =============================================================================
-- Vorn - stored queries of design 3.6 (table SYS_CONSULTAS of schema.sql).
-- Each text is plain SQLite SQL that later passes through the Jet-dialect
-- translator: single-quoted strings only, no # and no &, no LIKE patterns,
-- positional parameters ?1, ?2 in the documented order. Field names and
-- aliases are the ones the program reads. Booleans are tested as <> 0 / = 0.
-- Run after schema.sql. One INSERT per query, each ending with a semicolon.
-- =============================================================================

-- parameter 1 = province name. Returns the province code as provincia.
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Provincia',
'SELECT C_PROVINCIA AS provincia FROM LOVA_PROVINCIAS WHERE D_PROVINCIA = ?1');

-- parameter 1 = municipality name. Returns C_MUNICIPIO and c_provincia.
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Municipio',
'SELECT C_MUNICIPIO, C_PROVINCIA AS c_provincia FROM LOVA_MUNICIPIOS WHERE D_MUNICIPIO = ?1 ORDER BY C_PROVINCIA, C_MUNICIPIO');

-- no parameter. Declarations (D) with a request row that point at an existing registration request (I).
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Declaracion',
'SELECT I.CI_EXPEDIENTE AS ci_expediente, I.T_NOMBRE AS t_nombre FROM VORN_INDUSTRIAS AS I INNER JOIN VORN_SOLICITUDES AS S ON S.CI_EXPEDIENTE = I.CI_EXPEDIENTE WHERE I.T_TIPO_DOCUMENTO = ''D'' AND I.COD_EXP_DECLA > 0 AND EXISTS (SELECT 1 FROM VORN_INDUSTRIAS AS R WHERE R.CI_EXPEDIENTE = I.COD_EXP_DECLA AND R.T_TIPO_DOCUMENTO = ''I'') ORDER BY I.CI_EXPEDIENTE');

-- parameter 1 = CI_EXPEDIENTE. Raw materials of the file.
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Consumo Anual',
'SELECT T2.D_MATERIA AS Descripcion, T1.C_MATERIA AS Materia, T1.N_CANTIDAD AS cantidad, T2.U_MEDIDA AS MEDIDA FROM VORN_MATERIAS_PRODUCTO AS T1 INNER JOIN VORN_MATERIAS AS T2 ON T2.C_MATERIA = T1.C_MATERIA WHERE T1.CI_EXPEDIENTE = ?1 AND T1.L_CONSUMO <> 0 ORDER BY T1.rowid');

-- parameter 1 = CI_EXPEDIENTE. Products of the file.
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Produccion Anual',
'SELECT T2.D_MATERIA AS Descripcion, T1.C_MATERIA AS Materia, T1.N_CANTIDAD AS cantidad, T2.U_MEDIDA AS MEDIDA FROM VORN_MATERIAS_PRODUCTO AS T1 INNER JOIN VORN_MATERIAS AS T2 ON T2.C_MATERIA = T1.C_MATERIA WHERE T1.CI_EXPEDIENTE = ?1 AND T1.L_CONSUMO = 0 ORDER BY T1.rowid');

-- parameter 1 = CI_EXPEDIENTE. Chambers, silos and tanks of the file.
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Depositos',
'SELECT T2.D_CAMARA AS Descripcion, T1.N_CAPACIDAD AS capacidad, T2.U_MEDIDA AS MEDIDA FROM VORN_CAMARAS_SILO AS T1 INNER JOIN VORN_TIPOS_CAMARA AS T2 ON T2.C_CAMARA = T1.C_CAMARA WHERE T1.CI_EXPEDIENTE = ?1 ORDER BY T1.rowid');

-- parameter 1 = CI_EXPEDIENTE. Machinery in the order of ObtenerInstalaciones (ORDEN).
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Instalaciones',
'SELECT T_INSTALACION AS Instalacion, N_AGNO_FABRICACION AS ano, PROCEDENCIA AS procedencia, N_MOTORES AS num, CV_POTENCIA AS Potencia, C_RENDIMIENTO AS Rend, NI AS Nih, ORDEN FROM VORN_DATOS_INSTALACIONES WHERE CI_EXPEDIENTE = ?1 ORDER BY ORDEN');

-- the activity pick list (frmLookUp serves this name from gDataComun.ObtenerActividades, same field).
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Actividades',
'SELECT D_ACTIVIDAD AS Actividad FROM LOVA_ACTIVIDADES ORDER BY D_ACTIVIDAD');

-- the tank-type pick list (served from gDataComun.ObtenerTiposCamara, same field).
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Tipos Depositos',
'SELECT D_CAMARA AS Depositos FROM VORN_TIPOS_CAMARA ORDER BY D_CAMARA');

-- the material pick list (served from gDataComun.ObtenerMaterias, same fields).
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Materia',
'SELECT D_MATERIA AS Materia, U_MEDIDA AS Medida FROM VORN_MATERIAS ORDER BY D_MATERIA');

-- the packed-product pick list (served from gDataComun.ObtenerProductosEnv, same field).
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Productos Envasadores',
'SELECT TX_PRODUCTO AS Producto FROM VORND_PRODUCTOS_ENV ORDER BY ID_PRODUCTO');

-- no parameter. Product lines of the stock catalogue.
INSERT INTO SYS_CONSULTAS (NOMBRE, TEXTO_SQL) VALUES ('Consulta Productos',
'SELECT DISTINCT TX_DESCRIPCION AS Producto FROM VORNP_DECL_EXIST_PRODUCTOS WHERE LG_EDITABLE <> 0 ORDER BY TX_DESCRIPCION');
