# Die Befehlszeile beider Programme als eigene Prozesse: Hilfe und Fassung mit Rueckgabe 0,
# falsche Aufrufe mit der Rueckgabe, die die Hilfe nennt.
# cmake -DFAHRTENBUCH=... -DWIRT=... -DFASSUNG=... [-DEMULATOR=...] -P aufruf_pruefen.cmake
cmake_minimum_required(VERSION 3.25)

# programm | Angaben (durch Leerzeichen getrennt) | Rueckgabe | Muster in stdout oder stderr
set(faelle
  "FAHRTENBUCH|--help|0|Aufruf: fahrtenbuch .*Rueckgabe: 0 "
  "FAHRTENBUCH|-h|0|Aufruf: fahrtenbuch "
  "FAHRTENBUCH|hilfe|0|Befehle:.*hilfe "
  "FAHRTENBUCH|bericht --help|0|Aufruf: fahrtenbuch bericht .*Rueckgabe: 0 "
  "FAHRTENBUCH|--version|0|^fahrtenbuch ${FASSUNG}\r?\n$"
  "FAHRTENBUCH|gibtsnicht|2|unbekannter Befehl \"gibtsnicht\"\\. Befehle: pruefen, bericht, csv, html, retten, hilfe"
  "WIRT|--hilfe|0|Aufruf: fuhrlog-wirt .*Exit-Codes: 0 gespielt"
  "WIRT|hilfe|0|Aufruf: fuhrlog-wirt "
  "WIRT|--help|0|Aufruf: fuhrlog-wirt "
  "WIRT|--version|0|^fuhrlog-wirt ${FASSUNG}\r?\n$"
  "WIRT|--gibts|1|unbekannte Option \"--gibts\""
  # Das Skript wird vor dem Plug-in gelesen; ein Ordner oder eine fehlende Datei ist kein Skript.
  "WIRT|kein.so .|2|Skript \"\\.\" laesst sich nicht lesen: ist ein Ordner\r?\n$"
  "WIRT|kein.so gibtsnicht.jsonl|2|Skript \"gibtsnicht\\.jsonl\" laesst sich nicht lesen: [^\r\n]+\r?\n$")

foreach(fall IN LISTS faelle)
  string(REPLACE "|" ";" teile "${fall}")
  list(GET teile 0 programm)
  list(GET teile 1 angaben)
  list(GET teile 2 rueckgabe)
  list(GET teile 3 muster)
  separate_arguments(angaben UNIX_COMMAND "${angaben}")
  execute_process(COMMAND ${EMULATOR} "${${programm}}" ${angaben} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE aus ERROR_VARIABLE fehler)
  if(NOT rc EQUAL rueckgabe)
    message(SEND_ERROR "${${programm}} ${angaben}: Rueckgabe ${rc} statt ${rueckgabe}\n${aus}${fehler}")
  elseif(NOT "${aus}${fehler}" MATCHES "${muster}")
    message(SEND_ERROR "${${programm}} ${angaben}: \"${muster}\" fehlt in\n${aus}${fehler}")
  endif()
endforeach()
