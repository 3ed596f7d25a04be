# Builds the guide: cmake -DGUIA=guia.html -DCAPTURAS=<pictures> -DSALIDA=<folder> -P guia.cmake
# Fails when the guide shows a picture that was not taken, or a chapter names a window that has
# no picture. Writes SALIDA/index.html, the pictures it shows under SALIDA/capturas and, for every
# place of the guide with an id, SALIDA/ir/<id>.html leading there (what F1 opens).
foreach(v GUIA CAPTURAS SALIDA)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "guia.cmake: falta -D${v}")
  endif()
endforeach()
file(READ ${GUIA} html)

string(REGEX MATCHALL "src=\"capturas/[^\"]+\"" imagenes "${html}")
set(faltan "")
set(mostradas "")
foreach(i IN LISTS imagenes)
  string(REGEX REPLACE "^src=\"capturas/([^\"]+)\"$" "\\1" nombre "${i}")
  list(APPEND mostradas ${nombre})
  if(NOT EXISTS ${CAPTURAS}/${nombre})
    string(APPEND faltan "\n  capturas/${nombre}")
  endif()
endforeach()
if(faltan)
  message(FATAL_ERROR "La guía muestra imágenes que no se han tomado:${faltan}")
endif()

string(REGEX MATCHALL "data-ventana=\"[^\"]+\"" ventanas "${html}")
foreach(v IN LISTS ventanas)
  string(REGEX REPLACE "^data-ventana=\"([^\"]+)\"$" "\\1" ventana "${v}")
  set(con_imagen FALSE)
  foreach(m IN LISTS mostradas)
    if(m MATCHES "^${ventana}([-_.]|$)")
      set(con_imagen TRUE)
    endif()
  endforeach()
  if(NOT con_imagen)
    message(FATAL_ERROR "El capítulo de la ventana ${ventana} no muestra ninguna imagen suya.")
  endif()
endforeach()

file(REMOVE_RECURSE ${SALIDA})
file(MAKE_DIRECTORY ${SALIDA}/capturas ${SALIDA}/ir)
file(WRITE ${SALIDA}/index.html "${html}")
list(REMOVE_DUPLICATES mostradas)
foreach(m IN LISTS mostradas)
  file(COPY ${CAPTURAS}/${m} DESTINATION ${SALIDA}/capturas)
endforeach()
string(REGEX MATCHALL " id=\"[^\"]+\"" ids "${html}")
foreach(i IN LISTS ids)
  string(REGEX REPLACE "^ id=\"([^\"]+)\"$" "\\1" id "${i}")
  file(WRITE ${SALIDA}/ir/${id}.html
       "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
       "<meta http-equiv=\"refresh\" content=\"0; url=../index.html#${id}\"><title>Guía de Vorn</title></head>"
       "<body><a href=\"../index.html#${id}\">Guía de Vorn</a></body></html>\n")
endforeach()
