// Die Befehlszeile von fahrtenbuch: pruefen, bericht, csv, html, hilfe, und ohne Befehl der
// HTML-Bericht an festem Ort. Ein Fahrtenbuch wird nur gelesen, nie geschrieben oder gekuerzt.
#pragma once

#include <ostream>

#include "fahrtenbuch/befehle/arbeitsplatz.h"
#include "fahrtenbuch/befehle/uebliche_orte.h"

namespace fuhrlog {

// Rueckgabe 0: alles brauchbar; 1: ein Fahrtenbuch wird abgelehnt (Berichte dann nur bis zur
// ersten unbrauchbaren Zeile); 2: nicht lesbar, nichts gefunden oder falscher Aufruf; 3: die
// Ausgabe liess sich nicht schreiben.
int fahrtenbuchAusfuehren(int argc, const char* const* argv, std::ostream& aus,
                          std::ostream& fehler);
// Dasselbe mit einem eigenen Arbeitsplatz (Browser, Konsolenfenster) fuer den Lauf ohne Befehl.
int fahrtenbuchAusfuehren(int argc, const char* const* argv, std::ostream& aus,
                          std::ostream& fehler, Arbeitsplatz& arbeitsplatz);

}  // namespace fuhrlog
