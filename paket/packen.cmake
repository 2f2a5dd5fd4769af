# Packt Plug-in, fahrtenbuch und LIESMICH.txt zum Archiv fuer Spieler; die Binaerdateien ohne
# Symbole. Aufruf durch skripte/paket.sh und den Test paket_wie_ein_spieler:
#   cmake -DPLUGIN=... -DPROGRAMM=... -DLIESMICH=... -DFASSUNG=... -DSTRIP=... -DZIEL=...
#         [-DARBEIT=...] -P packen.cmake
# Zusammengestellt wird in ARBEIT (Vorgabe ZIEL), das Archiv landet in ZIEL.
# Windows (PLUGIN endet auf .dll): ZIEL/fuhrlog-FASSUNG-windows-x64.zip, die drei Dateien
# ohne Ordner, wie "Alle extrahieren" sie erwartet. Linux: ZIEL/fuhrlog-FASSUNG-linux-x64.tar.gz
# mit einem Ordner desselben Namens. Daneben <Archiv>.sha256 im Format von sha256sum, damit ein
# Spieler den Download vor dem Ausfuehren pruefen kann (sha256sum -c, certutil -hashfile).
cmake_minimum_required(VERSION 3.25)

function(packen ergebnis)
  get_filename_component(_plugin_name "${PLUGIN}" NAME)
  get_filename_component(_programm_name "${PROGRAMM}" NAME)
  if(_plugin_name MATCHES "\\.dll$")
    set(_system windows)
  else()
    set(_system linux)
  endif()
  set(_name "fuhrlog-${FASSUNG}-${_system}-x64")
  if(NOT DEFINED ARBEIT)
    set(ARBEIT "${ZIEL}")
  endif()
  set(_ordner "${ARBEIT}/${_name}")
  file(REMOVE_RECURSE "${_ordner}")
  file(MAKE_DIRECTORY "${_ordner}" "${ZIEL}")
  foreach(_datei "${PLUGIN}" "${PROGRAMM}")
    get_filename_component(_n "${_datei}" NAME)
    execute_process(COMMAND "${STRIP}" --strip-unneeded -o "${_ordner}/${_n}" "${_datei}"
                    RESULT_VARIABLE _rc ERROR_VARIABLE _fehler)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "${STRIP} ${_datei}: ${_fehler}")
    endif()
  endforeach()
  file(COPY "${LIESMICH}" DESTINATION "${_ordner}")
  if(_system STREQUAL "windows")
    set(_archiv "${ZIEL}/${_name}.zip")
    file(REMOVE "${_archiv}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${_archiv}" --format=zip
                            "${_plugin_name}" "${_programm_name}" LIESMICH.txt
                    WORKING_DIRECTORY "${_ordner}" RESULT_VARIABLE _rc)
  else()
    set(_archiv "${ZIEL}/${_name}.tar.gz")
    file(REMOVE "${_archiv}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar czf "${_archiv}" "${_name}"
                    WORKING_DIRECTORY "${ARBEIT}" RESULT_VARIABLE _rc)
  endif()
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_archiv} liess sich nicht packen")
  endif()
  file(SHA256 "${_archiv}" _pruefsumme)
  get_filename_component(_archiv_name "${_archiv}" NAME)
  file(WRITE "${_archiv}.sha256" "${_pruefsumme}  ${_archiv_name}\n")
  set(${ergebnis} "${_archiv}" PARENT_SCOPE)
endfunction()

# Als Skript aufgerufen, nicht eingebunden.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  packen(archiv)
  message(STATUS "${archiv}")
endif()
