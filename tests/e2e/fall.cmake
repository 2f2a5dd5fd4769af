# Spielt einen Fall aus faelle/ durch den Wiedergabe-Wirt und vergleicht Ausgabe, Exit-Code und
# Fahrtenbuecher Byte fuer Byte. Aufruf durch ctest, siehe CMakeLists.txt:
#   cmake -DWIRT=... -DPLUGIN=... -DFALL=<ordner> -DARBEIT=<ordner> -DPLATTFORM=linux|windows
#         [-DEMULATOR=...] [-DQUELLE=<quellbaum>] -P fall.cmake
#
# Ein Fall ist ein Ordner mit
#   skript.jsonl         die Sitzung
#   ausgabe.txt          erwartete Standardausgabe des Wirts
#   fehler.txt           erwartete Fehlerausgabe (fehlt: sie muss leer sein)
#   vorher/<datei>       Fahrtenbuecher, die vor dem Lauf im Spielordner liegen
#   nachher/<datei>      erwartete Fahrtenbuecher danach; fehlt der Ordner, muessen die
#                        Dateien aus vorher/ unveraendert sein (oder es gibt keine)
#   einstellungen.cmake  optional: ausgang (erwarteter Exit-Code), ohne_heim (weder USERPROFILE
#                        noch HOME), auch_home (USERPROFILE auf den Benutzerordner und HOME auf
#                        einen anderen, der leer bleiben muss), skript (anderes Skript),
#                        heim_name (Name des Benutzerordners, sonst "heim")
# Platzhalter in den erwarteten Dateien: <ORDNER> der Spielordner mit Trenner am Ende, wie das
# Plug-in ihn zusammensetzt; <SID> 16 Hexziffern, in einer Datei ueberall dieselben; <ZEIT> eine
# UTC-Zeit wie 2026-03-14T08:15:30Z.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/FuhrlogSicht.cmake")

foreach(pflicht WIRT PLUGIN FALL ARBEIT PLATTFORM)
  if(NOT DEFINED ${pflicht})
    message(FATAL_ERROR "fall.cmake: -D${pflicht}=... fehlt")
  endif()
endforeach()

set(ausgang 0)
set(ohne_heim FALSE)
set(auch_home FALSE)
set(skript "skript.jsonl")
set(heim_name "heim")
if(EXISTS "${FALL}/einstellungen.cmake")
  include("${FALL}/einstellungen.cmake")
endif()

set(heim "${ARBEIT}/${heim_name}")
set(spielordner "${heim}/.fuhrlog/spiel")
set(anderes_heim "${ARBEIT}/anderes-heim")
fuhrlog_sicht("${heim}" heim_plugin)
fuhrlog_sicht("${anderes_heim}" anderes_heim_plugin)
if(PLATTFORM STREQUAL "windows")
  set(t "\\")
else()
  set(t "/")
endif()
set(ordner "${heim_plugin}${t}.fuhrlog${t}spiel${t}")

# Der Wirt setzt beide Variablen im eigenen Prozess, so sieht das Plug-in genau diese Ordner.
if(ohne_heim)
  set(umgebung --entferne USERPROFILE --entferne HOME)
elseif(auch_home)
  set(umgebung --setze "USERPROFILE=${heim_plugin}" --setze "HOME=${anderes_heim_plugin}")
else()
  fuhrlog_wirt_heim("${heim}" umgebung)
endif()

# Jeder Lauf beginnt in einem frischen Benutzerordner, nie dem echten, mit den Dateien aus
# vorher/.
macro(fall_spielen)
  file(REMOVE_RECURSE "${ARBEIT}")
  file(MAKE_DIRECTORY "${heim}")
  if(IS_DIRECTORY "${FALL}/vorher")
    file(COPY "${FALL}/vorher/" DESTINATION "${spielordner}")
  endif()
  if(auch_home)
    file(MAKE_DIRECTORY "${anderes_heim}")
  endif()
  execute_process(
    COMMAND ${EMULATOR} "${WIRT}" ${umgebung} "${PLUGIN}" "${skript}"
    WORKING_DIRECTORY "${FALL}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE ausgabe
    ERROR_VARIABLE fehlerausgabe)
endmacro()

fall_spielen()
# wine64 stirbt selten erst beim Beenden, nach dem Windows-Programm, an einer Zusicherung in
# ld.so (Wettlauf in wine mit glibc, nicht im Wirt oder Plug-in). Dann den Fall einmal von vorn.
if(PLATTFORM STREQUAL "windows" AND fehlerausgabe MATCHES
                                    "Inconsistency detected by ld\\.so: dl-fini\\.c")
  message(STATUS "wine brach beim Beenden in ld.so ab; der Fall laeuft noch einmal von vorn")
  fall_spielen()
endif()

set(fehlschlaege "")

# Vergleicht tatsaechlich mit erwartet; Platzhalter siehe oben. Das Erwartete wird ein Muster:
# alles woertlich, die Platzhalter als ihre Zeichenklassen.
function(vergleichen was erwartet tatsaechlich)
  string(REPLACE "<ORDNER>" "${ordner}" erwartet "${erwartet}")
  set(muster "${erwartet}")
  foreach(zeichen "\\" "^" "$" "." "|" "?" "*" "+" "(" ")" "[" "]")
    string(REPLACE "${zeichen}" "\\${zeichen}" muster "${muster}")
  endforeach()
  string(REPEAT "[0-9a-f]" 16 hex)
  set(z "[0-9]")
  string(REPLACE "<SID>" "${hex}" muster "${muster}")
  string(REPLACE "<ZEIT>" "${z}${z}${z}${z}-${z}${z}-${z}${z}T${z}${z}:${z}${z}:${z}${z}Z" muster
                 "${muster}")
  # In einer Datei steht fuer <SID> ueberall dieselbe Kennung.
  string(REGEX MATCHALL "\"sid\":\"${hex}\"" kennungen "${tatsaechlich}")
  list(REMOVE_DUPLICATES kennungen)
  list(LENGTH kennungen anzahl)
  if(NOT tatsaechlich MATCHES "^${muster}$" OR (erwartet MATCHES "<SID>" AND anzahl GREATER 1))
    set(fehlschlaege "${fehlschlaege}\n== ${was} weicht ab\n-- erwartet:\n${erwartet}\n-- tatsaechlich:\n${tatsaechlich}" PARENT_SCOPE)
  endif()
endfunction()

if(NOT rc STREQUAL "${ausgang}")
  set(fehlschlaege "${fehlschlaege}\n== Exit-Code ${rc} statt ${ausgang}")
endif()

file(READ "${FALL}/ausgabe.txt" erwartet)
vergleichen("Ausgabe" "${erwartet}" "${ausgabe}")

set(erwartet "")
if(EXISTS "${FALL}/fehler.txt")
  file(READ "${FALL}/fehler.txt" erwartet)
endif()
vergleichen("Fehlerausgabe" "${erwartet}" "${fehlerausgabe}")

# Fahrtenbuecher: dieselben Dateien, jede Byte fuer Byte.
set(soll_ordner "${FALL}/nachher")
if(NOT IS_DIRECTORY "${soll_ordner}")
  set(soll_ordner "${FALL}/vorher")
endif()
set(soll "")
if(IS_DIRECTORY "${soll_ordner}")
  file(GLOB soll RELATIVE "${soll_ordner}" "${soll_ordner}/*")
endif()
set(ist "")
if(IS_DIRECTORY "${spielordner}")
  file(GLOB ist RELATIVE "${spielordner}" "${spielordner}/*")
endif()
list(SORT soll)
list(SORT ist)
if(IS_DIRECTORY "${anderes_heim}")
  file(GLOB_RECURSE daneben "${anderes_heim}/*")
  if(NOT daneben STREQUAL "")
    set(fehlschlaege "${fehlschlaege}\n== unter HOME geschrieben: ${daneben}")
  endif()
endif()
if(NOT soll STREQUAL ist)
  set(fehlschlaege "${fehlschlaege}\n== Dateien im Spielordner: [${ist}] statt [${soll}]")
endif()
foreach(datei IN LISTS soll)
  if(EXISTS "${spielordner}/${datei}")
    file(READ "${soll_ordner}/${datei}" erwartet)
    file(READ "${spielordner}/${datei}" inhalt)
    vergleichen("${datei}" "${erwartet}" "${inhalt}")
    # Ein Strom je geschriebener Datei, auch ueber die Zeilen, die das Plug-in vorfand.
    string(REGEX MATCHALL "\"sid\":\"[^\"]*\"" kennungen "${inhalt}")
    list(REMOVE_DUPLICATES kennungen)
    list(LENGTH kennungen anzahl)
    if(anzahl GREATER 1 AND soll_ordner STREQUAL "${FALL}/nachher")
      set(fehlschlaege "${fehlschlaege}\n== ${datei}: mehrere Stromkennungen: ${kennungen}")
    endif()
  endif()
endforeach()

if(NOT fehlschlaege STREQUAL "")
  # NOTICE gibt den Text unveraendert aus, FATAL_ERROR wuerde ihn umbrechen.
  message(NOTICE "${fehlschlaege}")
  message(FATAL_ERROR "Fall ${FALL} weicht ab")
endif()
