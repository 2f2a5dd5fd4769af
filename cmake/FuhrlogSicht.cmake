# Fuer die Testtreiber (cmake -P), die Programme unter wine oder nativ starten. Unter wine sehen
# Wirt und Programm das Laufwerk Z: mit Backslashes. wine setzt USERPROFILE selbst und reicht
# HOME nicht durch, darum setzt der Wirt den Benutzerordner im eigenen Prozess: USERPROFILE
# unter wine, HOME unter Linux. Beides haengt an PLATTFORM (windows oder linux) des Aufrufers.
#   include(".../cmake/FuhrlogSicht.cmake")

# Der Pfad, wie das Programm ihn sieht.
function(fuhrlog_sicht pfad ergebnis)
  if(PLATTFORM STREQUAL "windows")
    string(REPLACE "/" "\\" pfad "Z:${pfad}")
  endif()
  set(${ergebnis} "${pfad}" PARENT_SCOPE)
endfunction()

# NAME=WERT der Variable, die dem Plug-in den Benutzerordner heim nennt.
function(fuhrlog_heim_variable heim ergebnis)
  fuhrlog_sicht("${heim}" sicht)
  if(PLATTFORM STREQUAL "windows")
    set(${ergebnis} "USERPROFILE=${sicht}" PARENT_SCOPE)
  else()
    set(${ergebnis} "HOME=${sicht}" PARENT_SCOPE)
  endif()
endfunction()

# Die Argumente --setze und --entferne des Wiedergabe-Wirts fuer den Benutzerordner heim; die
# andere Variable entfernt er, damit das Plug-in nur diesen Ordner sieht.
function(fuhrlog_wirt_heim heim ergebnis)
  fuhrlog_heim_variable("${heim}" variable)
  if(PLATTFORM STREQUAL "windows")
    set(${ergebnis} --setze "${variable}" --entferne HOME PARENT_SCOPE)
  else()
    set(${ergebnis} --entferne USERPROFILE --setze "${variable}" PARENT_SCOPE)
  endif()
endfunction()
