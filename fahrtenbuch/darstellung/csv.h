// Eine Zeile je Fahrt als CSV, in zwei Formen.
//
// Fuer Skripte nach RFC 4180: Komma, Dezimalpunkt, CRLF, Felder mit Komma, Anfuehrungszeichen
// oder Zeilenumbruch in Anfuehrungszeichen, Zeiten und Zahlen wie im Fahrtenbuch (UTC, Cents),
// jeder Text genau, auch wenn er wie eine Formel beginnt.
//
// Fuer Tabellenkalkulationen mit deutschen Einstellungen: UTF-8 mit BOM (sonst liest eine
// Tabelle die Datei im ANSI-Zeichensatz), Semikolon, Dezimalkomma, Datum und Zeit in der
// gewaehlten Zone, Erloes in ganzen Einheiten der Waehrung, deutsche Spaltentitel; ein Text, der
// wie eine Formel beginnt, bekommt einen Apostroph davor.
#pragma once

#include <string>
#include <string_view>

#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

std::string csvKopf();
void csvZeileAnhaengen(std::string& ziel, const Fahrt& fahrt);
// Ein Feld, wenn noetig in Anfuehrungszeichen.
std::string csvFeld(std::string_view text);

// zone: Name der Zone fuer die Titel der Zeitspalten, z. B. "UTC+1/UTC+2".
std::string tabellenKopf(std::string_view zone);
void tabellenZeileAnhaengen(std::string& ziel, const Fahrt& fahrt, const Zeitzone& zone);
// Wie csvFeld mit Semikolon, dazu der Apostroph vor einem Formelanfang.
std::string tabellenFeld(std::string_view text);

}  // namespace fuhrlog
