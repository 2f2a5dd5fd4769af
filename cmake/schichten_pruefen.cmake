# Die Ordner sind Schichten: jeder darf nur aus den Ordnern einbinden, die hier hinter ihm
# stehen, und nur solche, die weiter oben in der Liste schon stehen. So kann keiner wieder
# hinaufgreifen, und keine zwei binden einander ein. Ein Ordner, der hier fehlt, laesst die
# Pruefung ebenfalls scheitern.
#
# cmake -DQUELLE=<Wurzel> -P schichten_pruefen.cmake
cmake_minimum_required(VERSION 3.25)
set(_schichten
  # Die Fassung, die CMake aus project(VERSION) im Bauordner erzeugt (fassung/fuhrlog_fassung.h).
  "fassung:"
  # Die selbst deklarierte Schnittstelle des Spiels; Plug-in und Wirt sprechen beide danach.
  "schnittstelle:"
  "ablage:"
  "protokoll:"
  "erfassung:schnittstelle,protokoll"
  "plugin:schnittstelle,erfassung,ablage,protokoll"
  "wirt:fassung,schnittstelle,protokoll"
  "fahrtenbuch/kern:protokoll"
  "fahrtenbuch/darstellung:fahrtenbuch/kern,ablage,protokoll"
  "fahrtenbuch/befehle:fassung,fahrtenbuch/darstellung,fahrtenbuch/kern,ablage,protokoll"
  "fahrtenbuch:fahrtenbuch/befehle"
  # Ab hier Tests, Fuzz-Ziele und Messungen; kein Ordner darueber bindet sie ein.
  "tests/hilfen:protokoll"
  "tests:tests/hilfen,plugin,erfassung,ablage,protokoll,wirt,schnittstelle"
  "tests/robust:tests/hilfen,protokoll,wirt,schnittstelle"
  "tests/e2e:wirt"
  "bench:tests/hilfen,protokoll,schnittstelle,wirt"
  "fahrtenbuch/tests:tests/hilfen,fahrtenbuch/befehle,fahrtenbuch/darstellung,fahrtenbuch/kern,protokoll"
  "fuzz:tests/hilfen,fahrtenbuch/tests,fahrtenbuch/kern,plugin,erfassung,protokoll,schnittstelle"
  "fahrtenbuch/benchmark:fahrtenbuch/tests,fahrtenbuch/befehle,fahrtenbuch/darstellung,fahrtenbuch/kern,protokoll"
)

set(_fehler "")
set(_bekannt "")
foreach(_eintrag IN LISTS _schichten)
  string(REPLACE ":" ";" _teile "${_eintrag}")
  list(GET _teile 0 _ordner)
  list(LENGTH _teile _n)
  set(_darf "")
  if(_n GREATER 1)
    list(GET _teile 1 _liste)
    string(REPLACE "," ";" _darf "${_liste}")
  endif()
  foreach(_unten IN LISTS _darf)
    if(NOT _unten IN_LIST _bekannt)
      string(APPEND _fehler "Liste: ${_ordner} nennt ${_unten}, das nicht weiter oben steht\n")
    endif()
  endforeach()
  list(APPEND _bekannt "${_ordner}")
  set("_darf_${_ordner}" "${_darf}")
endforeach()

file(GLOB_RECURSE _quellen RELATIVE "${QUELLE}" "${QUELLE}/*.h" "${QUELLE}/*.cpp")
set(_gezaehlt 0)
foreach(_datei IN LISTS _quellen)
  if(_datei MATCHES "^build/")
    continue()
  endif()
  get_filename_component(_ordner "${_datei}" DIRECTORY)
  if(NOT _ordner IN_LIST _bekannt)
    string(APPEND _fehler "${_datei}: Ordner ${_ordner} hat keine Schicht\n")
    continue()
  endif()
  file(STRINGS "${QUELLE}/${_datei}" _zeilen REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_zeile IN LISTS _zeilen)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" _ziel "${_zeile}")
    get_filename_component(_zielordner "${_ziel}" DIRECTORY)
    math(EXPR _gezaehlt "${_gezaehlt} + 1")
    if(_zielordner STREQUAL _ordner)
      continue()
    endif()
    if(NOT _zielordner IN_LIST "_darf_${_ordner}")
      string(APPEND _fehler "${_datei}: ${_ordner} darf \"${_ziel}\" nicht einbinden\n")
    endif()
  endforeach()
endforeach()

if(_fehler)
  message(FATAL_ERROR "Schichten verletzt:\n${_fehler}")
endif()
if(_gezaehlt EQUAL 0)
  message(FATAL_ERROR "Keine einzige Einbindung gefunden unter ${QUELLE}")
endif()
message(STATUS "Schichten eingehalten (${_gezaehlt} Einbindungen)")
