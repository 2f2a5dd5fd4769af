# Das Plug-in schreibt ueber den Wiedergabe-Wirt ein Fahrtenbuch, fahrtenbuch liest es: beide
# muessen sich einig sein, was darin steht. Aufruf durch ctest:
#   cmake -DWIRT=... -DPLUGIN=... -DFAHRTENBUCH=... -DSKRIPT=... -DARBEIT=...
#         -DPLATTFORM=linux|windows [-DEMULATOR=...] -P mit_wirt.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/FuhrlogSicht.cmake")

file(REMOVE_RECURSE "${ARBEIT}")
set(heim "${ARBEIT}/heim")
file(MAKE_DIRECTORY "${heim}")
set(datei "${heim}/.fuhrlog/spiel/ets2.jsonl")
fuhrlog_sicht("${datei}" datei_sicht)
fuhrlog_wirt_heim("${heim}" umgebung)

function(ausfuehren ergebnis)
  execute_process(COMMAND ${EMULATOR} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE aus
                  ERROR_VARIABLE fehler)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}\n-> ${rc}\n${aus}\n${fehler}")
  endif()
  set(${ergebnis} "${aus}" PARENT_SCOPE)
endfunction()

ausfuehren(log "${WIRT}" ${umgebung} "${PLUGIN}" "${SKRIPT}")
if(NOT log MATCHES "fuhrlog: laeuft\\. Schreibt nach ")
  message(FATAL_ERROR "Das Plug-in lief nicht:\n${log}")
endif()

file(READ "${datei}" inhalt)
string(REGEX MATCHALL "\n" zeilenvorschuebe "${inhalt}")
list(LENGTH zeilenvorschuebe anzahl)
string(REGEX MATCH "\"sid\":\"([0-9a-f]+)\"" _ "${inhalt}")
set(sid "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "\"art\":\"auftrag\"" auftraege "${inhalt}")
list(LENGTH auftraege anzahl_auftraege)

ausfuehren(befund "${FAHRTENBUCH}" pruefen "${datei_sicht}")
foreach(erwartet "brauchbar" "Datensaetze: +${anzahl}\n" "Stromkennung: +${sid}\n"
                 "Letzte Nummer: +${anzahl}\n" "Rest: +keiner")
  if(NOT befund MATCHES "${erwartet}")
    message(FATAL_ERROR "pruefen sagt nicht \"${erwartet}\":\n${befund}")
  endif()
endforeach()

# Eine Zeile je Auftrag, dazu der Kopf.
ausfuehren(csv "${FAHRTENBUCH}" csv "${datei_sicht}")
string(REGEX MATCHALL "\n" zeilenenden "${csv}")
list(LENGTH zeilenenden csv_zeilen)
math(EXPR erwartet "${anzahl_auftraege} + 1")
if(NOT csv_zeilen EQUAL erwartet)
  message(FATAL_ERROR "csv hat ${csv_zeilen} Zeilen statt ${erwartet}:\n${csv}")
endif()
