# Das Paket, wie ein Spieler es bekommt: packen wie skripte/paket.sh, in einen leeren Ordner
# auspacken, das Plug-in von dort in den Wiedergabe-Wirt laden und fahrtenbuch von dort
# starten. Unter wine nimmt fahrtenbuch.exe den Benutzerordner von wine (USERPROFILE laesst
# sich von aussen nicht setzen), darum bekommt es dort die Dateien genannt; den Lauf ohne
# Befehl prueft unter wine fahrtenbuch_tests im Prozess.
# Aufruf durch ctest (paket/CMakeLists.txt); mit -DARCHIV=... probiert es ein fertiges Archiv
# (skripte/demo.sh mit dem Paket aus skripte/paket.sh), sonst packt es selbst nach ZIEL.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/packen.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/FuhrlogSicht.cmake")

function(ausfuehren ergebnis)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ORDNER;RUECKGABE" "")
  if(NOT DEFINED arg_RUECKGABE)
    set(arg_RUECKGABE 0)
  endif()
  if(NOT DEFINED arg_ORDNER)
    set(arg_ORDNER "${ZIEL}")
  endif()
  execute_process(COMMAND ${arg_UNPARSED_ARGUMENTS} WORKING_DIRECTORY "${arg_ORDNER}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE aus ERROR_VARIABLE fehler)
  if(NOT rc EQUAL arg_RUECKGABE)
    message(FATAL_ERROR "${arg_UNPARSED_ARGUMENTS}\n-> ${rc} statt ${arg_RUECKGABE}\n${aus}\n${fehler}")
  endif()
  set(${ergebnis} "${aus}" PARENT_SCOPE)
endfunction()

function(erwarten text muster)
  if(NOT text MATCHES "${muster}")
    message(FATAL_ERROR "Erwartet \"${muster}\" in:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE "${ZIEL}")
file(MAKE_DIRECTORY "${ZIEL}")
if(DEFINED ARCHIV)
  set(archiv "${ARCHIV}")
  string(REGEX MATCH "fuhrlog-(.+)-(windows|linux)-x64" _ "${archiv}")
  set(FASSUNG "${CMAKE_MATCH_1}")
else()
  packen(archiv)
endif()

# Die Pruefsumme daneben, mit dem Werkzeug eines Spielers unter Linux geprueft.
get_filename_component(archiv_ordner "${archiv}" DIRECTORY)
get_filename_component(archiv_name "${archiv}" NAME)
ausfuehren(summe sha256sum -c "${archiv_name}.sha256" ORDNER "${archiv_ordner}")
erwarten("${summe}" "^${archiv_name}: OK\n$")

# Auspacken mit den Werkzeugen, die ein Spieler auch hat, nicht mit dem Packer selbst.
set(leer "${ZIEL}/ausgepackt")
file(MAKE_DIRECTORY "${leer}")
if(archiv MATCHES "\\.zip$")
  set(windows TRUE)
  set(PLATTFORM windows)
  ausfuehren(_ unzip -q "${archiv}" -d "${leer}")
  set(ordner "${leer}")
  set(plugin "${ordner}/fuhrlog.dll")
  set(programm fahrtenbuch.exe)
else()
  set(windows FALSE)
  set(PLATTFORM linux)
  ausfuehren(_ tar -xzf "${archiv}" -C "${leer}")
  get_filename_component(name "${archiv}" NAME)
  string(REGEX REPLACE "\\.tar\\.gz$" "" name "${name}")
  set(ordner "${leer}/${name}")
  set(plugin "${ordner}/fuhrlog.so")
  set(programm ./fahrtenbuch)
endif()
file(GLOB_RECURSE inhalt RELATIVE "${leer}" "${leer}/*")
list(SORT inhalt)
get_filename_component(plugin_name "${plugin}" NAME)
set(erwartet "${plugin_name}" "${programm}" LIESMICH.txt)
string(REPLACE "./" "" erwartet "${erwartet}")
if(NOT windows)
  list(TRANSFORM erwartet PREPEND "${name}/")
endif()
list(SORT erwartet)
if(NOT inhalt STREQUAL erwartet)
  message(FATAL_ERROR "Im Paket: [${inhalt}], erwartet: [${erwartet}]")
endif()
if(NOT windows)
  ausfuehren(_ test -x "${ordner}/fahrtenbuch")
  # fahrtenbuch startet, wo das Plug-in laedt: ohne Lader und ohne geteilte Bibliotheken.
  if(DEFINED OBJDUMP AND FAHRTENBUCH_STATISCH)
    ausfuehren(kopf "${OBJDUMP}" -p "${ordner}/fahrtenbuch")
    if(kopf MATCHES "NEEDED|INTERP")
      message(FATAL_ERROR "fahrtenbuch im Paket ist nicht statisch gebunden:\n${kopf}")
    endif()
  endif()
endif()
file(READ "${ordner}/LIESMICH.txt" liesmich)
erwarten("${liesmich}" "fuhrlog ${FASSUNG} ")
erwarten("${liesmich}" "${plugin_name}")
# Unter Windows CRLF in jeder Zeile, damit jeder Editor sie trennt. file(READ) macht aus CRLF
# ein LF; also fehlen genau so viele Bytes, wie es Zeilen gibt.
if(windows)
  file(SIZE "${ordner}/LIESMICH.txt" bytes)
  string(LENGTH "${liesmich}" zeichen)
  string(REGEX MATCHALL "\n" zeilen "${liesmich}")
  list(LENGTH zeilen zeilen)
  math(EXPR cr "${bytes} - ${zeichen}")
  if(NOT cr EQUAL zeilen)
    message(FATAL_ERROR "LIESMICH.txt im Windows-Paket: ${zeilen} Zeilen, ${cr} davon mit CRLF")
  endif()
endif()

# Auch ohne Symbole fuehrt das Plug-in genau die beiden Einstiegspunkte aus (und die DLL nur
# DLLs von Windows ein).
if(windows)
  ausfuehren(_ "${CMAKE_COMMAND}" -DBIBLIOTHEK=${plugin} -DWERKZEUG=${OBJDUMP} -DFORMAT=pe
             -P "${AUSFUHR_PRUEFEN}")
else()
  ausfuehren(_ "${CMAKE_COMMAND}" -DBIBLIOTHEK=${plugin} -DWERKZEUG=${NM} -DFORMAT=elf
             -P "${AUSFUHR_PRUEFEN}")
endif()

# Das Spiel laedt das Plug-in aus dem ausgepackten Ordner.
set(heim "${ZIEL}/heim")
file(MAKE_DIRECTORY "${heim}")
set(journal "${heim}/.fuhrlog/spiel/ets2.jsonl")
fuhrlog_sicht("${journal}" journal_sicht)
fuhrlog_wirt_heim("${heim}" umgebung)
ausfuehren(log ${EMULATOR} "${WIRT}" ${umgebung} "${plugin}" "${SKRIPT}")
erwarten("${log}" "fuhrlog: laeuft\\. Schreibt nach ")
if(NOT EXISTS "${journal}")
  message(FATAL_ERROR "Das Plug-in aus dem Paket schrieb kein Fahrtenbuch:\n${log}")
endif()

# Ein Spiel, dessen Log und Anmeldung C++-Ausnahmen werfen: jedes Init kehrt mit seinem Code
# zurueck, und das Spiel laeuft weiter (tests/werfender_wirt.cpp).
if(DEFINED WERFER)
  fuhrlog_heim_variable("${heim}" werfer_umgebung)
  ausfuehren(werfer "${CMAKE_COMMAND}" -E env --unset=USERPROFILE
             ${EMULATOR} "${WERFER}" "${plugin}" ${werfer_umgebung})
  erwarten("${werfer}" "Das Spiel laeuft weiter\.")
endif()

# fahrtenbuch aus dem ausgepackten Ordner.
ausfuehren(fassung ${EMULATOR} ${programm} --version ORDNER "${ordner}")
erwarten("${fassung}" "^fahrtenbuch ${FASSUNG}\r?\n$")
ausfuehren(bericht ${EMULATOR} ${programm} bericht "${journal_sicht}" ORDNER "${ordner}")
erwarten("${bericht}" "Hamburg → Wien")
if(windows)
  set(html "${ZIEL}/bericht.html")
  fuhrlog_sicht("${html}" html_sicht)
  ausfuehren(_ ${EMULATOR} ${programm} html "${journal_sicht}" -o "${html_sicht}"
             ORDNER "${ordner}")
else()
  # Wie nach dem Auspacken: ohne Befehl der Bericht an seinem festen Ort.
  set(html "${heim}/.fuhrlog/bericht.html")
  # Ohne Arbeitsoberflaeche, sonst oeffnete xdg-open den Bericht im Browser dessen, der prueft.
  ausfuehren(ohne env -u USERPROFILE -u DISPLAY -u WAYLAND_DISPLAY "HOME=${heim}" ${programm}
             ORDNER "${ordner}")
  erwarten("${ohne}" "Bericht: ${html}\n")
endif()
file(READ "${html}" html_inhalt)
erwarten("${html_inhalt}" "^<!DOCTYPE html>")
erwarten("${html_inhalt}" "Stahlrohre")
