/*
 * Builds one SQL script that prepares a PostgreSQL database for statements translated from the Jet
 * dialect. The script first creates an ICU collation with Spanish order and case-blind comparison,
 * and a counters table keyed by (TABLA, COLUMNA) with the last number in ULTIMO. It then defines
 * the jet_* functions: parsers for Spanish numbers and dates, text renderings, Format with date
 * and numeric patterns, the CInt/CLng/CDbl conversions, string helpers, a LIKE pattern translator,
 * and = and <> operators between text and numbers. Functions fail through jet_falla, which raises
 * "[n] text (función F)" with the file's error number n. serverFunctionsScript appends overloads
 * after the fixed parts so the text helpers also take numbers.
 */
#include "ServerFunctions.h"

namespace db {

namespace {

// Text columns compare blind to case and accents-second, and sort in Spanish order, as the file's
// ESPANOL collation does. LIKE and regular expressions refuse such a collation, so jet_like and
// the parsing helpers work on "C" or an ICU collation of their own.
const char* const kCollation = R"SQL(
CREATE COLLATION IF NOT EXISTS vorn_espanol (provider = icu, locale = 'es-u-ks-level2', deterministic = false);
CREATE TABLE IF NOT EXISTS "VORN_CONTADORES" ("TABLA" text, "COLUMNA" text, "ULTIMO" bigint NOT NULL,
  PRIMARY KEY ("TABLA", "COLUMNA"));
)SQL";

// The Jet functions of the translated statements, with the file's results and error texts ("[n]
// text (función F)", which the connection raises with that number).
const char* const kFunctions = R"SQL(
CREATE OR REPLACE FUNCTION jet_falla(numero int, funcion text) RETURNS void LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RAISE EXCEPTION '[%] % (función %)', numero,
    CASE numero WHEN 5 THEN 'Argumento o llamada a procedimiento no válida' WHEN 6 THEN 'Desbordamiento'
      WHEN 13 THEN 'No coinciden los tipos' WHEN 94 THEN 'Uso no válido de Null' ELSE 'Error' END, funcion;
END $$;

-- A number written the Spanish way ("12,5", "1.234,56", " 7 "), or Null when the text is not one.
CREATE OR REPLACE FUNCTION jet_numero(x text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE t text COLLATE "C" := btrim(x COLLATE "C", ' ');
BEGIN
  IF t ~ '^[+-]?([0-9]{1,3}(\.[0-9]{3})+|[0-9]+)(,[0-9]*)?([eE][+-]?[0-9]+)?$' THEN
    RETURN replace(replace(t, '.', ''), ',', '.')::double precision;
  ELSIF t ~ '^[+-]?,[0-9]+$' THEN
    RETURN replace(t, ',', '.')::double precision;
  END IF;
  RETURN NULL;
END $$;

-- A date as stored ("yyyy-mm-dd[ hh:mm:ss]") or as typed ("d/m/yyyy[ h:mm[:ss]]"); Null otherwise.
CREATE OR REPLACE FUNCTION jet_fecha(x text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE t text COLLATE "C" := btrim(x COLLATE "C", ' '); p text[];
BEGIN
  p := regexp_match(t, '^([0-9]{4})-([0-9]{2})-([0-9]{2})( ([0-9]{2}):([0-9]{2}):([0-9]{2}))?$');
  IF p IS NOT NULL THEN
    RETURN make_timestamp(p[1]::int, p[2]::int, p[3]::int, coalesce(p[5], '0')::int, coalesce(p[6], '0')::int,
                          coalesce(p[7], '0')::int);
  END IF;
  p := regexp_match(t, '^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})( ([0-9]{1,2}):([0-9]{2})(:([0-9]{2}))?)?$');
  IF p IS NOT NULL THEN
    RETURN make_timestamp(p[3]::int, p[2]::int, p[1]::int, coalesce(p[5], '0')::int, coalesce(p[6], '0')::int,
                          coalesce(p[8], '0')::int);
  END IF;
  RETURN NULL;
EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format THEN
  RETURN NULL;
END $$;

-- The text the file makes of a value: numbers with up to 15 significant digits and a decimal comma,
-- stored dates and Yes/No values as the file holds them, text as it is.
CREATE OR REPLACE FUNCTION jet_texto(x text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION jet_texto(x double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN x = 0 THEN '0' ELSE replace(trim_scale(round(x::numeric,
    greatest(0, 14 - floor(log(abs(x::numeric)))::int)))::text, '.', ',') END $$;
CREATE OR REPLACE FUNCTION jet_texto(x timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT to_char(x, 'YYYY-MM-DD HH24:MI:SS') $$;
CREATE OR REPLACE FUNCTION jet_texto(x boolean) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN x THEN '1' ELSE '0' END $$;

CREATE OR REPLACE FUNCTION jet_concat(VARIADIC p text[]) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN cardinality(array_remove(p, NULL)) = 0 THEN NULL ELSE array_to_string(p, '') END $$;

CREATE OR REPLACE FUNCTION jet_formato_fecha(x timestamp, f text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE p text COLLATE "C" := f;
BEGIN
  p := replace(replace(p, 'yyyy', 'YYYY'), 'yy', 'YY');
  p := replace(replace(p, 'dd', 'DD'), 'd', 'FMDD');
  p := replace(replace(p, 'mm', 'MM'), 'm', 'FMMM');
  p := replace(replace(p, 'hh', 'HH24'), 'h', 'FMHH24');
  p := replace(replace(p, 'nn', 'MI'), 'n', 'FMMI');
  p := replace(replace(p, 'ss', 'SS'), 's', 'FMSS');
  RETURN to_char(x, p);
END $$;

-- Numeric patterns of 0, #, "," grouping, "." decimals and a final "%".
CREATE OR REPLACE FUNCTION jet_formato_numero(x double precision, f text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  p text COLLATE "C" := f; entera text COLLATE "C"; decimales text COLLATE "C" := ''; cifras text COLLATE "C";
  parte text COLLATE "C"; resto text COLLATE "C" := ''; r numeric; obligatorias int; agrupa boolean;
  porciento boolean;
BEGIN
  IF p !~ '^[0#,]*(\.[0#]*)?%?$' THEN
    PERFORM jet_falla(5, 'Format');
  END IF;
  porciento := right(p, 1) = '%';
  IF porciento THEN p := left(p, -1); x := x * 100; END IF;
  entera := split_part(p, '.', 1);
  IF position('.' in p) > 0 THEN decimales := split_part(p, '.', 2); END IF;
  agrupa := position(',' in entera) > 0;
  entera := replace(entera, ',', '');
  r := round(x::numeric, length(decimales));
  cifras := abs(r)::text;
  parte := split_part(cifras, '.', 1);
  IF position('.' in cifras) > 0 THEN resto := split_part(cifras, '.', 2); END IF;
  IF parte = '0' AND position('0' in entera) = 0 THEN parte := ''; END IF;
  parte := lpad(parte, greatest(length(parte), length(entera) - length(replace(entera, '0', ''))), '0');
  IF agrupa THEN
    parte := reverse(regexp_replace(reverse(parte), '([0-9]{3})(?=[0-9])', '\1.', 'g'));
  END IF;
  obligatorias := length(decimales) - length(ltrim(decimales, '0'));
  resto := rpad(resto, length(decimales), '0');
  WHILE length(resto) > obligatorias AND right(resto, 1) = '0' LOOP
    resto := left(resto, -1);
  END LOOP;
  RETURN CASE WHEN r < 0 THEN '-' ELSE '' END || parte || CASE WHEN resto <> '' THEN ',' || resto ELSE '' END
         || CASE WHEN porciento THEN '%' ELSE '' END;
END $$;

CREATE OR REPLACE FUNCTION jet_es_formato_fecha(f text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT (f COLLATE "C") ~ '^[dmyhns/:. -]+$' AND (f COLLATE "C") ~ '[dmyhns]' $$;

CREATE OR REPLACE FUNCTION jet_format(x double precision, f text DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN x IS NULL THEN NULL WHEN coalesce(f, '') = '' THEN jet_texto(x)
    WHEN jet_es_formato_fecha(f) THEN jet_formato_fecha(timestamp '1899-12-30' + x * interval '1 day', f)
    ELSE jet_formato_numero(x, f) END $$;
CREATE OR REPLACE FUNCTION jet_format(x timestamp, f text DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN x IS NULL THEN NULL WHEN coalesce(f, '') = '' THEN jet_texto(x)
    WHEN jet_es_formato_fecha(f) THEN jet_formato_fecha(x, f)
    ELSE jet_formato_numero(extract(epoch FROM x - timestamp '1899-12-30') / 86400, f) END $$;
CREATE OR REPLACE FUNCTION jet_format(x text, f text DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN x IS NULL THEN NULL WHEN coalesce(f, '') = '' THEN x
    WHEN jet_es_formato_fecha(f) THEN coalesce(jet_formato_fecha(jet_fecha(x), f), x)
    WHEN jet_numero(x) IS NOT NULL THEN jet_formato_numero(jet_numero(x), f)
    ELSE x END $$;

CREATE OR REPLACE FUNCTION jet_cstr(x text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION jet_cstr(x double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT jet_texto(x) $$;
CREATE OR REPLACE FUNCTION jet_cstr(x timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT jet_texto(x) $$;

-- Whole numbers round half to even, as the classic conversions do.
CREATE OR REPLACE FUNCTION jet_entero(x double precision, minimo double precision, maximo double precision,
                                      funcion text) RETURNS bigint LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE r double precision := round(x);
BEGIN
  IF x IS NULL THEN RETURN NULL; END IF;
  IF r < minimo OR r > maximo THEN PERFORM jet_falla(6, funcion); END IF;
  RETURN r::bigint;
END $$;
CREATE OR REPLACE FUNCTION jet_leido(x text, funcion text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE d double precision := jet_numero(x);
BEGIN
  IF x IS NOT NULL AND d IS NULL THEN PERFORM jet_falla(13, funcion); END IF;
  RETURN d;
END $$;
CREATE OR REPLACE FUNCTION jet_clng(x double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_entero(x, -2147483648, 2147483647, 'CLng')::integer $$;
CREATE OR REPLACE FUNCTION jet_clng(x text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_entero(jet_leido(x, 'CLng'), -2147483648, 2147483647, 'CLng')::integer $$;
CREATE OR REPLACE FUNCTION jet_cint(x double precision) RETURNS smallint LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_entero(x, -32768, 32767, 'CInt')::smallint $$;
CREATE OR REPLACE FUNCTION jet_cint(x text) RETURNS smallint LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_entero(jet_leido(x, 'CInt'), -32768, 32767, 'CInt')::smallint $$;
CREATE OR REPLACE FUNCTION jet_cdbl(x double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION jet_cdbl(x text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_leido(x, 'CDbl') $$;

CREATE OR REPLACE FUNCTION jet_isnumeric(x text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_numero(x) IS NOT NULL $$;
CREATE OR REPLACE FUNCTION jet_isnumeric(x double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT x IS NOT NULL $$;

CREATE OR REPLACE FUNCTION jet_datevalue(x timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
  SELECT date_trunc('day', x) $$;
CREATE OR REPLACE FUNCTION jet_datevalue(x text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE d timestamp := jet_fecha(x);
BEGIN
  IF x IS NOT NULL AND d IS NULL THEN PERFORM jet_falla(13, 'DateValue'); END IF;
  RETURN date_trunc('day', d);
END $$;
CREATE OR REPLACE FUNCTION jet_year(x timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT extract(year FROM x)::integer $$;
CREATE OR REPLACE FUNCTION jet_month(x timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT extract(month FROM x)::integer $$;
CREATE OR REPLACE FUNCTION jet_day(x timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT extract(day FROM x)::integer $$;
CREATE OR REPLACE FUNCTION jet_year(x text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_year(jet_datevalue(x)) $$;
CREATE OR REPLACE FUNCTION jet_month(x text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_month(jet_datevalue(x)) $$;
CREATE OR REPLACE FUNCTION jet_day(x text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_day(jet_datevalue(x)) $$;
CREATE OR REPLACE FUNCTION jet_date() RETURNS timestamp LANGUAGE sql STABLE AS $$
  SELECT current_date::timestamp $$;
CREATE OR REPLACE FUNCTION jet_now() RETURNS timestamp LANGUAGE sql STABLE AS $$
  SELECT date_trunc('second', localtimestamp) $$;

CREATE OR REPLACE FUNCTION jet_cuenta(n double precision, funcion text) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF n IS NULL THEN PERFORM jet_falla(94, funcion); END IF;
  IF n < 0 THEN PERFORM jet_falla(5, funcion); END IF;
  RETURN round(n)::integer;
END $$;
CREATE OR REPLACE FUNCTION jet_left(x text, n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT left(x, jet_cuenta(n, 'Left')) $$;
CREATE OR REPLACE FUNCTION jet_right(x text, n double precision) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT right(x, jet_cuenta(n, 'Right')) $$;
CREATE OR REPLACE FUNCTION jet_mid(x text, inicio double precision, n double precision DEFAULT NULL)
  RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE desde int := jet_cuenta(inicio, 'Mid');
BEGIN
  IF desde < 1 THEN PERFORM jet_falla(5, 'Mid'); END IF;
  IF n IS NULL THEN RETURN substr(x, desde); END IF;
  RETURN substr(x, desde, jet_cuenta(n, 'Mid'));
END $$;
CREATE OR REPLACE FUNCTION jet_ucase(x text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT upper(x) $$;
CREATE OR REPLACE FUNCTION jet_lcase(x text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT lower(x) $$;
CREATE OR REPLACE FUNCTION jet_trim(x text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT btrim(x, ' ') $$;
CREATE OR REPLACE FUNCTION jet_ltrim(x text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT ltrim(x, ' ') $$;
CREATE OR REPLACE FUNCTION jet_rtrim(x text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT rtrim(x, ' ') $$;
CREATE OR REPLACE FUNCTION jet_len(x text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT length(x) $$;
CREATE OR REPLACE FUNCTION jet_abs(x double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$
  SELECT abs(x) $$;
CREATE OR REPLACE FUNCTION jet_nz(x text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(x, '') $$;
CREATE OR REPLACE FUNCTION jet_val(x double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$
  SELECT x $$;
CREATE OR REPLACE FUNCTION jet_val(x text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE t text COLLATE "C" := regexp_replace(x COLLATE "C", '[ \t\r\n]', '', 'g'); m text;
BEGIN
  IF x IS NULL THEN RETURN NULL; END IF;
  m := substring(t from '^[+-]?[0-9]*\.?[0-9]*(?:[eEdD][+-]?[0-9]+)?');
  m := replace(replace(m, 'd', 'e'), 'D', 'e');
  RETURN coalesce(nullif(rtrim(m, '.+-'), '')::double precision, 0);
EXCEPTION WHEN invalid_text_representation THEN
  RETURN 0;
END $$;

-- A Jet LIKE pattern as a regular expression: * ? # and [..] lists ([!..] negated), the rest literal.
CREATE OR REPLACE FUNCTION jet_patron(p text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s text COLLATE "C" := p; r text COLLATE "C" := '^'; c text COLLATE "C"; i int := 1; fin int; lista text COLLATE "C";
  k int;
BEGIN
  WHILE i <= length(s) LOOP
    c := substr(s, i, 1);
    IF c = '*' THEN r := r || '.*';
    ELSIF c = '?' THEN r := r || '.';
    ELSIF c = '#' THEN r := r || '[0-9]';
    ELSIF c = '[' AND position(']' in substr(s, i + 2)) > 0 THEN
      fin := i + 1 + position(']' in substr(s, i + 2));
      lista := substr(s, i + 1, fin - i - 1);
      r := r || '[';
      IF left(lista, 1) = '!' AND length(lista) > 1 THEN r := r || '^'; lista := substr(lista, 2); END IF;
      FOR k IN 1 .. length(lista) LOOP
        c := substr(lista, k, 1);
        r := r || CASE WHEN c IN ('\', '^', '[', ']') THEN '\' || c ELSE c END;
      END LOOP;
      r := r || ']';
      i := fin;
    ELSIF c ~ '[A-Za-z0-9 ]' OR ascii(c) > 127 THEN r := r || c;
    ELSE r := r || '\' || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN r || '$';
END $$;
-- The file compares a text column with a number as numbers when the text reads as one ("101" =
-- 101); the server would refuse the comparison. These operators do what the file does.
CREATE OR REPLACE FUNCTION jet_como_numero(x text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN (x COLLATE "C") ~ '^ *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)? *$'
    THEN btrim(x COLLATE "C", ' ')::double precision END $$;
CREATE OR REPLACE FUNCTION jet_igual(a text, b double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_como_numero(a) = b $$;
CREATE OR REPLACE FUNCTION jet_igual(a double precision, b text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT a = jet_como_numero(b) $$;
CREATE OR REPLACE FUNCTION jet_distinto(a text, b double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_como_numero(a) IS DISTINCT FROM b AND a IS NOT NULL AND b IS NOT NULL $$;
CREATE OR REPLACE FUNCTION jet_distinto(a double precision, b text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_distinto(b, a) $$;
DO $$ BEGIN
  IF to_regoperator('=(text,double precision)') IS NULL THEN
    CREATE OPERATOR = (LEFTARG = text, RIGHTARG = double precision, FUNCTION = jet_igual, COMMUTATOR = =);
    CREATE OPERATOR = (LEFTARG = double precision, RIGHTARG = text, FUNCTION = jet_igual, COMMUTATOR = =);
    CREATE OPERATOR <> (LEFTARG = text, RIGHTARG = double precision, FUNCTION = jet_distinto, COMMUTATOR = <>);
    CREATE OPERATOR <> (LEFTARG = double precision, RIGHTARG = text, FUNCTION = jet_distinto, COMMUTATOR = <>);
  END IF;
END $$;

CREATE OR REPLACE FUNCTION jet_like(x text, p text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT (x COLLATE "und-x-icu") ~* jet_patron(p) $$;
CREATE OR REPLACE FUNCTION jet_like(x double precision, p text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT jet_like(jet_texto(x), p) $$;
)SQL";

} // namespace

// Running the script again leaves data in place. The collation and the counters table are created
// only if missing, and every function is created or replaced. The DO block creates the four
// text/number operators only while =(text,double precision) does not exist, because CREATE
// OPERATOR fails on one that already exists. Those operators read the text with jet_como_numero,
// which allows surrounding spaces and a dot decimal: '101 ' = 101 is true. '1,5' is not a number
// to it, so '1,5' = 1.5 gives null and '1,5' <> 1.5 gives true.
QString serverFunctionsScript() {
    // The fixed parts come first and the generated overloads last. An sql-language function body
    // is checked when it is created, and the overloads call jet_texto and the text versions that
    // kFunctions defines, so those must already exist. In those parts jet_numero reads numbers the
    // Spanish way. "1.234,56" matches the grouped form; the dots are removed and the comma becomes
    // a dot, giving 1234.56. ",5" gives 0.5, and "1,234.5" matches neither form, so it gives null.
    QString script = QString::fromUtf8(kCollation) + QString::fromUtf8(kFunctions);
    // Text functions also read numbers, as the file's do: each takes the number's text.
    const char* const textFunctions[][2] = {
        {"jet_left", "x double precision, n double precision"}, {"jet_right", "x double precision, n double precision"},
        {"jet_ucase", "x double precision"}, {"jet_lcase", "x double precision"}, {"jet_trim", "x double precision"},
        {"jet_ltrim", "x double precision"}, {"jet_rtrim", "x double precision"}, {"jet_len", "x double precision"},
    };
    // Eight overloads are made, and each sends its number through jet_texto(double precision)
    // first, so the text is what the file would show. For 12.5, log10 is 1.09 and its floor is 1,
    // so the value is rounded to 14 − 1 = 13 places. trim_scale then drops the trailing zeros and
    // the dot becomes a comma, giving "12,5". Zero is handled apart because its logarithm is
    // undefined.
    for (const auto& f : textFunctions) {
        // The argument list is used verbatim as the new function's parameters, so its names x and
        // n are the ones the body refers to.
        const QString args = QString::fromLatin1(f[1]);
        // A comma marks the two-argument form, where only x is converted and n passes through
        // unchanged. jet_left(1234.5, 2) thus becomes jet_left('1234,5', 2), where jet_cuenta
        // accepts 2, and gives '12'.
        const QString call = args.contains(QLatin1Char(',')) ? QStringLiteral("jet_texto(x), n")
                                                             : QStringLiteral("jet_texto(x)");
        // jet_len(text) returns integer, so its number overload declares integer and hands that
        // result on; the others return text like their text versions. CREATE OR REPLACE cannot
        // change the return type of an existing function, so a different type here would make a
        // second run of the script fail.
        const QString returns = QString::fromLatin1(f[0]) == QLatin1String("jet_len") ? QStringLiteral("integer")
                                                                                     : QStringLiteral("text");
        // For jet_len this emits: CREATE OR REPLACE FUNCTION jet_len(x double precision) RETURNS
        // integer LANGUAGE sql IMMUTABLE AS $$ SELECT jet_len(jet_texto(x)) $$; The inner call
        // takes jet_texto's text result, so it resolves to the text overload and never to itself.
        script += QStringLiteral("CREATE OR REPLACE FUNCTION %1(%2) RETURNS %3 LANGUAGE sql IMMUTABLE AS $$ "
                                 "SELECT %1(%4) $$;\n")
                      .arg(QString::fromLatin1(f[0]), args, returns, call);
    }
    // The script also defines Format for numbers. jet_formato_numero(1234.5, '#,##0.00') splits
    // the pattern into "###0" with grouping and "00" for decimals, and rounds to 1234.50. The
    // single 0 asks for at least one whole digit, and a dot goes in every three digits from the
    // right. Both required decimals are kept, giving "1.234,50". jet_like matches case-blind
    // against jet_patron's regular expression, so 'A[!0-9]*' becomes ^A[^0-9].*$.
    return script;
}

} // namespace db
