# fahrtenbuch retten, waehrend das echte Plug-in im Wiedergabe-Wirt ins Fahrtenbuch schreibt:
# "Das Spiel laeuft noch", Rueckgabe 2, keine Kopie, nichts geaendert; nach dem Spiel brauchbar.
# Aufruf durch ctest:
#   cmake -DWIRT=... -DPLUGIN=... -DFAHRTENBUCH=... -DHELFER=retten_spiel_laeuft.sh -DARBEIT=...
#         -DPLATTFORM=linux|windows [-DEMULATOR=...] -P retten_spiel_laeuft.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/FuhrlogSicht.cmake")

file(REMOVE_RECURSE "${ARBEIT}")
set(heim "${ARBEIT}/heim")
set(spiel "${heim}/.fuhrlog/spiel")
file(MAKE_DIRECTORY "${spiel}")
set(datei "${spiel}/ets2.jsonl")
fuhrlog_sicht("${datei}" datei_sicht)
fuhrlog_wirt_heim("${heim}" umgebung)
set(skript "${ARBEIT}/sitzung.jsonl")
file(WRITE "${skript}"
  "{\"schritt\":\"init\",\"api\":\"1.01\",\"spiel\":\"eut2\",\"fassung\":\"1.18\"}\n"
  "{\"schritt\":\"auftraege\",\"anzahl\":20,\"pauseMs\":250}\n"
  "{\"schritt\":\"shutdown\"}\n")
fuhrlog_sicht("${skript}" skript_sicht)
set(ergebnis "${ARBEIT}/retten")

execute_process(
  COMMAND ${EMULATOR} "${WIRT}" ${umgebung} "${PLUGIN}" "${skript_sicht}"
  COMMAND sh "${HELFER}" "${ergebnis}" "${datei_sicht}" ${EMULATOR} "${FAHRTENBUCH}"
  RESULTS_VARIABLE rcs)
if(NOT rcs STREQUAL "0;0")
  message(FATAL_ERROR "Wirt und Helfer: ${rcs}")
endif()
file(READ "${ergebnis}" rc)
file(READ "${ergebnis}.fehler" meldung)
string(STRIP "${rc}" rc)
if(NOT rc EQUAL 2 OR NOT meldung MATCHES "Das Spiel laeuft noch")
  message(FATAL_ERROR "retten bei laufendem Spiel: Rueckgabe ${rc}\n${meldung}")
endif()
file(GLOB kopien "${spiel}/*.vorher" "${spiel}/*.entsteht")
if(kopien)
  message(FATAL_ERROR "retten hat bei laufendem Spiel Dateien angelegt: ${kopien}")
endif()
# Alle zwanzig Datensaetze des Spiels, keiner von retten beruehrt.
file(STRINGS "${datei}" zeilen)
list(LENGTH zeilen anzahl)
if(NOT anzahl EQUAL 20)
  message(FATAL_ERROR "${anzahl} statt 20 Datensaetze nach dem Spiel")
endif()

execute_process(COMMAND ${EMULATOR} "${FAHRTENBUCH}" retten --ja "${datei_sicht}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE aus ERROR_VARIABLE fehler)
if(NOT rc EQUAL 0 OR NOT aus MATCHES "brauchbar")
  message(FATAL_ERROR "retten nach dem Spiel: ${rc}\n${aus}\n${fehler}")
endif()
