# Ein Benutzerordner ausserhalb jeder ANSI-Codepage: unter Windows nimmt der Wirt seine
# Befehlszeile breit und setzt USERPROFILE breit, das Plug-in schreibt genau in diesen Ordner.
set(heim_name "Иван")
