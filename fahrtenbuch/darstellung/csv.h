// Eine Zeile je Fahrt als CSV, in zwei Formen.
//
// Fuer Skripte nach RFC 4180: Komma, Dezimalpunkt, CRLF, Felder mit Komma, Anfuehrungszeichen
// oder Zeilenumbruch in Anfuehrungszeichen, Zeiten und Zahlen wie im Fahrtenbuch (UTC, Cents),
// jeder Text genau, auch wenn er wie eine Formel beginnt.
//
// Fuer Tabellenkalkulationen mit deutschen Einstellungen: UTF-8 mit BOM (sonst liest eine
// Tabelle die Datei im ANSI-Zeichensatz), Semikolon, Dezimalkomma, Datum und Zeit in der
// gewaehlten Zone, Erloes in ganzen Einheiten der Waehrung, deutsche Spaltentitel; ein Text, der
// wie eine Formel beginnt, bekommt einen Apostroph davor. Die Titel haengen nie von den Daten ab
// (eine Vorlage passt auf jede Datei), und neben jeder Zeit steht ihr Abstand zu UTC in Stunden
// als Zahl: so bleibt die doppelte Stunde beim Ende der Sommerzeit eindeutig, und eine Formel
// rechnet mit Zeit - Versatz/24 nach UTC zurueck.
//
// Beide Formen fuehren Strecke und Masse in km und kg wie das Fahrtenbuch, auch fuer ATS.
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

std::string tabellenKopf();
void tabellenZeileAnhaengen(std::string& ziel, const Fahrt& fahrt, const Zeitzone& zone);
// Wie csvFeld mit Semikolon, dazu der Apostroph vor einem Formelanfang.
std::string tabellenFeld(std::string_view text);

// Schreibt wert wie {fmt} mit "{}" (kuerzeste Form, die genau zurueckliest) ab ziel, hoechstens
// 32 Zeichen; gibt das Ende zurueck.
char* kurzerBruch(char* ziel, double wert);

}  // namespace fuhrlog
