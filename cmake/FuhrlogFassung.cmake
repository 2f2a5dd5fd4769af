# Die eine Fassung des Projekts steht in project(VERSION ...); alles andere leitet sich ab:
# der Text fuer --version und unter Windows die Fassungsressource von DLL und exe.
set(FUHRLOG_FASSUNG "${PROJECT_VERSION}")
# Eingebunden als "fassung/fuhrlog_fassung.h": der Ordner ist eine Schicht wie die der Quellen.
configure_file("${CMAKE_CURRENT_LIST_DIR}/fassung.h.in"
               "${CMAKE_BINARY_DIR}/erzeugt/fassung/fuhrlog_fassung.h" @ONLY)
add_library(fuhrlog_fassung INTERFACE)
target_include_directories(fuhrlog_fassung INTERFACE "${CMAKE_BINARY_DIR}/erzeugt")

# fuhrlog_fassungsressource(ZIEL ART BESCHREIBUNG): ART ist DLL oder APP. Der Explorer zeigt
# Beschreibung, Produkt und Fassung unter "Eigenschaften > Details".
function(fuhrlog_fassungsressource ziel art beschreibung)
  if(NOT WIN32)
    return()
  endif()
  set(FASSUNG_ART "VFT_${art}")
  set(FASSUNG_BESCHREIBUNG "${beschreibung}")
  get_target_property(_typ ${ziel} TYPE)
  if(_typ STREQUAL "SHARED_LIBRARY")
    set(FASSUNG_DATEINAME "${ziel}.dll")
  else()
    set(FASSUNG_DATEINAME "${ziel}.exe")
  endif()
  set(_rc "${CMAKE_CURRENT_BINARY_DIR}/${ziel}_fassung.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/fassung.rc.in" "${_rc}" @ONLY)
  target_sources(${ziel} PRIVATE "${_rc}")
endfunction()
