# Die Ausgaben von fahrtenbuch fuer feste Fahrtenbuecher, Byte fuer Byte gegen die erwarteten
# Dateien in faelle/erwartet/. Linux und Windows (unter wine) vergleichen mit denselben Dateien,
# also geben beide fuer dieselbe Eingabe und dieselbe Zone dieselben Bytes aus. Die Zone setzt
# ctest (TZ=Europe/Berlin), ebenso die Zeit am Fuss des HTML-Berichts (SOURCE_DATE_EPOCH); die
# Fassung dort steht in den erwarteten Dateien als @FASSUNG@.
#   cmake -DFAHRTENBUCH=... -DFAELLE=... -DARBEIT=... -DFASSUNG=... [-DEMULATOR=...] [-DNEU=1]
#         -P ausgaben.cmake
# Mit -DNEU=1 schreibt der Lauf die erwarteten Dateien neu (danach mit git diff ansehen).
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${ARBEIT}")
file(MAKE_DIRECTORY "${ARBEIT}")
foreach(eingabe ets2.jsonl ats.jsonl ansi.jsonl zusammen.jsonl)
  file(COPY "${FAELLE}/${eingabe}" DESTINATION "${ARBEIT}")
endforeach()

set(abweichungen "")
# fall(NAME RUECKGABE argumente...): die Standardausgabe, bei "html" die geschriebene Datei.
function(fall name rueckgabe)
  execute_process(COMMAND ${EMULATOR} "${FAHRTENBUCH}" ${ARGN} WORKING_DIRECTORY "${ARBEIT}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE aus ERROR_VARIABLE fehler)
  if(NOT rc EQUAL rueckgabe)
    string(APPEND abweichungen "${name}: Rueckgabe ${rc} statt ${rueckgabe}\n${fehler}\n")
  endif()
  if(name MATCHES "\\.html$")
    file(READ "${ARBEIT}/${name}" aus)
    string(REPLACE "fahrtenbuch ${FASSUNG} " "fahrtenbuch @FASSUNG@ " aus "${aus}")
  endif()
  set(erwartet_datei "${FAELLE}/erwartet/${name}")
  if(NEU)
    file(WRITE "${erwartet_datei}" "${aus}")
  elseif(NOT EXISTS "${erwartet_datei}")
    string(APPEND abweichungen "${name}: erwartete Datei fehlt\n")
  else()
    file(READ "${erwartet_datei}" erwartet)
    if(NOT aus STREQUAL erwartet)
      file(WRITE "${ARBEIT}/${name}.ist" "${aus}")
      string(APPEND abweichungen "${name}: weicht ab, siehe ${ARBEIT}/${name}.ist\n")
    endif()
  endif()
  set(abweichungen "${abweichungen}" PARENT_SCOPE)
endfunction()

fall(pruefen.txt 0 pruefen ets2.jsonl)
fall(pruefen_ansi.txt 1 pruefen ansi.jsonl)
fall(pruefen_zusammen.txt 1 pruefen zusammen.jsonl)
fall(bericht.txt 0 bericht ets2.jsonl)
fall(bericht_ats_utc.txt 0 bericht ats.jsonl --utc)
fall(bericht_ats_metrisch.txt 0 bericht ats.jsonl --utc --metrisch)
fall(bericht_zusammen.txt 1 bericht zusammen.jsonl)
fall(fahrten.csv 0 csv ets2.jsonl)
fall(tabelle.csv 0 csv --tabelle ets2.jsonl)
fall(tabelle_ats_utc.csv 0 csv --tabelle --utc ats.jsonl)
fall(bericht.html 0 html ets2.jsonl -o bericht.html)
# Meilen und Pfund, mit einem Zeitraum.
fall(bericht_ats.html 0 html ats.jsonl --utc --von 2026-02-05 -o bericht_ats.html)

if(abweichungen)
  message(FATAL_ERROR "${abweichungen}")
endif()
