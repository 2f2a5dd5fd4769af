// Ausgaben fuer das Terminal: Pruefergebnis und Bericht. Umlaute schreibt das Terminal wie das
// Spiel-Log als ae, oe, ue und ss; die Meldungen des Plug-ins stehen darin woertlich.
#pragma once

#include <string>
#include <string_view>

#include "fahrtenbuch/darstellung/einheiten.h"
#include "fahrtenbuch/kern/befund.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/statistik.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

// Ob und wie das Plug-in die Datei beim Start fortsetzen wuerde; bei einer Ablehnung mit der
// Zeile, der Stelle und was die Bytes sonst verraten.
std::string pruefungText(std::string_view pfad, const Lesung& lesung, const Befund& befund,
                         const Zeitzone& zone);

// Strecken und Massen in den Einheiten des Spiels (Meilen und Pfund fuer ATS), mit metrisch
// immer in km und kg.
std::string berichtText(std::string_view pfad, const Lesung& lesung,
                        const Zusammenfassung& zusammenfassung, const Zeitzone& zone,
                        bool metrisch = false);

// Saetze fuer das Terminal; ohne Steuerzeichenfilter. Leer, wenn es nichts zu sagen gibt.
// was: wessen Inhalt unvollstaendig ist, "Bericht" oder "CSV".
std::string ablehnungsHinweis(const Lesung& lesung, std::string_view was = "Bericht");
std::string restHinweis(const Lesung& lesung);
// zonenText, wenn nicht leer, steht hinter der Zeit der Annahme.
std::string auftragBeschreibung(const Fahrt& fahrt, const Zeitzone& zone,
                                std::string_view zonenText = {},
                                Einheiten einheiten = Einheiten::metrisch);

// Byte der Datei, an dem die abgelehnte Zeile schiefgeht.
std::size_t fehlerByte(const Lesung& lesung);

// Ein Stueck der Zeile um stelle, hoechstens breite Zeichen, Steuerzeichen und Bytes, die kein
// UTF-8 sind, als \xNN, abgeschnittene Enden als "...". spalte: das Zeichen unter stelle.
struct Zeilenauszug {
    std::string text;
    std::size_t spalte = 0;
};
// vornGekuerzt, hintenGekuerzt: zeile ist selbst schon ein Stueck einer laengeren Zeile.
Zeilenauszug zeilenAuszug(std::string_view zeile, std::size_t stelle, std::size_t breite,
                          bool vornGekuerzt = false, bool hintenGekuerzt = false);

}  // namespace fuhrlog
