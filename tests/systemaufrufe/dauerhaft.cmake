# Beobachtet mit strace die echten Systemaufrufe, waehrend der Wiedergabe-Wirt das gebaute
# Plug-in Datensaetze schreiben laesst, und prueft die Spur mit spur_pruefen.py. Unter wine
# wird _commit zu fsync im Prozess des Wirts; Ordner schreibt Windows nicht eigens fest.
# Gekuerzt wird unter wine im wineserver: der Lauf bekommt ein eigenes Praefix, damit sein
# wineserver unter strace startet.
#   cmake -DSTRACE=... -DPYTHON=... -DWIRT=... -DPLUGIN=... -DPLATTFORM=linux|windows
#         [-DEMULATOR=...] -DQUELLE=<dieser Ordner> -DARBEIT=<ordner> -P dauerhaft.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/FuhrlogSicht.cmake")

foreach(pflicht STRACE PYTHON WIRT PLUGIN PLATTFORM QUELLE ARBEIT)
  if(NOT DEFINED ${pflicht})
    message(FATAL_ERROR "dauerhaft.cmake: -D${pflicht}=... fehlt")
  endif()
endforeach()

file(REMOVE_RECURSE "${ARBEIT}")
set(fehlschlaege "")
# Der Leckpruefer von ASan laeuft nicht unter ptrace; Lecks finden die anderen Tests.
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")

if(PLATTFORM STREQUAL "windows")
  # Legt das gemeinsame Praefix an, falls es fehlt; der Wirt ohne Argumente tut sonst nichts.
  execute_process(COMMAND ${EMULATOR} "${WIRT}" OUTPUT_QUIET ERROR_QUIET)
  if(DEFINED ENV{WINEPREFIX})
    set(gemeinsam "$ENV{WINEPREFIX}")
  elseif(DEFINED ENV{FUHRLOG_WINEPREFIX})
    set(gemeinsam "$ENV{FUHRLOG_WINEPREFIX}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(gemeinsam "$ENV{XDG_CACHE_HOME}/fuhrlog-wine")
  else()
    set(gemeinsam "$ENV{HOME}/.cache/fuhrlog-wine")
  endif()
  # Registrierung und Laufwerke kopiert, drive_c geteilt: klein und ohne neues wineboot.
  set(eigen "${ARBEIT}/wine")
  file(MAKE_DIRECTORY "${eigen}")
  file(GLOB _reg "${gemeinsam}/*.reg")
  file(COPY ${_reg} "${gemeinsam}/.update-timestamp" "${gemeinsam}/dosdevices"
       DESTINATION "${eigen}")
  file(CREATE_LINK "${gemeinsam}/drive_c" "${eigen}/drive_c" SYMBOLIC)
  set(ENV{WINEPREFIX} "${eigen}")
endif()

function(journal_von heim ergebnis)
  set(${ergebnis} "${ARBEIT}/${heim}/.fuhrlog/spiel/ets2.jsonl" PARENT_SCOPE)
endfunction()

# Spielt auftraege.jsonl unter strace in ARBEIT/<heim>; weitere Argumente gehen an strace.
# NUR_FAHRTENBUCH: strace sieht nur die Aufrufe am Fahrtenbuch und an der Ausgabe des Wirts
# (dafuer geht sie in eine Datei). Ein eingespeister Fehler trifft dann das Plug-in und nicht
# schon den Lader, der libc.so mit pread64 liest.
function(lauf name heim erwartet_rc)
  cmake_parse_arguments(PARSE_ARGV 3 lauf "NUR_FAHRTENBUCH" "" "")
  set(heimpfad "${ARBEIT}/${heim}")
  file(MAKE_DIRECTORY "${heimpfad}")
  fuhrlog_wirt_heim("${heimpfad}" umgebung)
  set(spur "${ARBEIT}/${name}.spur")
  set(auffangen OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehlerausgabe)
  set(pfade "")
  if(lauf_NUR_FAHRTENBUCH)
    set(ausgabedatei "${ARBEIT}/${name}.ausgabe")
    journal_von(${heim} journal)
    set(pfade -P "${journal}" -P "${ausgabedatei}")
    set(auffangen OUTPUT_FILE "${ausgabedatei}" ERROR_FILE "${ausgabedatei}")
  endif()
  execute_process(
    COMMAND "${STRACE}" -f -qq -y -s 256 -o "${spur}" ${pfade}
            -e trace=open,openat,creat,mkdir,mkdirat,write,writev,pwrite64,pwritev,pwritev2,fsync,fdatasync,ftruncate,close,pread64,flock
            ${lauf_UNPARSED_ARGUMENTS} ${EMULATOR} "${WIRT}" ${umgebung} "${PLUGIN}" "${QUELLE}/auftraege.jsonl"
    RESULT_VARIABLE rc
    ${auffangen})
  if(lauf_NUR_FAHRTENBUCH)
    file(READ "${ausgabedatei}" ausgabe)
    set(fehlerausgabe "")
  endif()
  if(NOT rc STREQUAL "${erwartet_rc}")
    set(fehlschlaege "${fehlschlaege}\n== ${name}: Exit-Code ${rc} statt ${erwartet_rc}\n${ausgabe}${fehlerausgabe}" PARENT_SCOPE)
  endif()
  set(letzte_spur "${spur}" PARENT_SCOPE)
  set(letzte_ausgabe "${ausgabe}" PARENT_SCOPE)
endfunction()

# Prueft die Spur des letzten Laufs; Argumente gehen an spur_pruefen.py (--bestaetigt=N ...).
function(spur_pruefen name heim)
  journal_von(${heim} journal)
  set(optionen "--journal=${journal}" "--wurzel=${ARBEIT}")
  if(PLATTFORM STREQUAL "linux")
    list(APPEND optionen --ordner --cloexec)
  endif()
  execute_process(
    COMMAND "${PYTHON}" "${QUELLE}/spur_pruefen.py" ${optionen} ${ARGN} "${letzte_spur}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE ausgabe
    ERROR_VARIABLE fehlerausgabe)
  message(STATUS "${name}: ${ausgabe}")
  if(NOT rc EQUAL 0)
    set(fehlschlaege "${fehlschlaege}\n== ${name} (${letzte_spur}):\n${fehlerausgabe}" PARENT_SCOPE)
  endif()
endfunction()

# Brauchbar heisst: genau N ganze Zeilen mit den Nummern 1 bis N und einer Stromkennung. Wer
# beim Zuruecklesen etwas verliert, zaehlt von vorn, nimmt eine neue Kennung oder laesst einen
# abgerissenen Rest stehen.
function(journal_pruefen name heim datensaetze)
  journal_von(${heim} journal)
  if(NOT EXISTS "${journal}")
    set(fehlschlaege "${fehlschlaege}\n== ${name}: kein Fahrtenbuch ${journal}" PARENT_SCOPE)
    return()
  endif()
  file(READ "${journal}" inhalt)
  set(muster "")
  foreach(nummer RANGE 1 ${datensaetze})
    string(APPEND muster "[{]\"v\":1,\"sid\":\"[0-9a-f]+\",\"seq\":${nummer},[^\n]*[}]\n")
  endforeach()
  string(REGEX MATCHALL "\"sid\":\"[0-9a-f]+\"" kennungen "${inhalt}")
  list(REMOVE_DUPLICATES kennungen)
  list(LENGTH kennungen anzahl)
  if(NOT inhalt MATCHES "^${muster}$" OR NOT anzahl EQUAL 1)
    set(fehlschlaege "${fehlschlaege}\n== ${name}: Fahrtenbuch nicht ${datensaetze} Datensaetze am Stueck\n${inhalt}" PARENT_SCOPE)
  endif()
endfunction()

# Neu: Ordner, Datei und drei Zeilen entstehen; alles ist fest, bevor der Wirt bestaetigt.
lauf(neu heim 0)
spur_pruefen(neu heim --bestaetigt=3)
journal_pruefen(neu heim 3)

# Ein abgerissener Rest: das Kuerzen ist fest, bevor weitergeschrieben wird.
file(APPEND "${ARBEIT}/heim/.fuhrlog/spiel/ets2.jsonl" "{\"v\":1,\"sid\":\"abgeris")
lauf(gekuerzt heim 0)
spur_pruefen(gekuerzt heim --bestaetigt=3 --gekuerzt)
journal_pruefen(gekuerzt heim 6)

if(PLATTFORM STREQUAL "linux")
  # Ein fsync, das ein Signal unterbricht, wird wiederholt.
  lauf(eintr eintr 0 -e inject=fsync:error=EINTR:when=1)
  spur_pruefen(eintr eintr --bestaetigt=3 --eintr)
  journal_pruefen(eintr eintr 3)
  # EIO nicht: der Datensatz bleibt unbestaetigt, und es folgt kein zweites fsync.
  lauf(eio eio 4 -e inject=fsync:error=EIO:when=1)
  spur_pruefen(eio eio --bestaetigt=0)
  if(NOT letzte_ausgabe MATCHES "wirt: Datensatz 1 nicht bestaetigt")
    set(fehlschlaege "${fehlschlaege}\n== eio: Datensatz 1 nicht abgelehnt\n${letzte_ausgabe}")
  endif()
  # Ebenso das Zuruecklesen beim Start und das Sperren: nach einem EINTR noch einmal, sonst
  # bliebe das Fahrtenbuch bis zum naechsten Start zu. Beide am vorhandenen Fahrtenbuch, damit
  # es wirklich etwas zu lesen gibt. Nur hier: unter wine wiederholt schon wine ein EINTR an
  # pread64 unter ReadFile, und gesperrt wird im wineserver mit fcntl statt flock; dort kommt
  # beim Plug-in keines an.
  foreach(aufruf IN ITEMS pread flock)
    file(COPY "${ARBEIT}/heim/.fuhrlog" DESTINATION "${ARBEIT}/${aufruf}")
    set(systemaufruf ${aufruf})
    if(aufruf STREQUAL "pread")
      set(systemaufruf pread64)
    endif()
    lauf(eintr_${aufruf} ${aufruf} 0 NUR_FAHRTENBUCH
         -e inject=${systemaufruf}:error=EINTR:when=1)
    spur_pruefen(eintr_${aufruf} ${aufruf} --bestaetigt=3 --eintr-${aufruf})
    journal_pruefen(eintr_${aufruf} ${aufruf} 9)
  endforeach()
endif()

if(NOT fehlschlaege STREQUAL "")
  message(FATAL_ERROR "Dauerhaftigkeit an den Systemaufrufen verletzt:${fehlschlaege}")
endif()
