// Ausgaben fuer das Terminal: Pruefergebnis und Bericht.
#pragma once

#include <string>
#include <string_view>

#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/statistik.h"

namespace fuhrlog {

// Ob und wie das Plug-in die Datei beim Start fortsetzen wuerde.
std::string pruefungText(std::string_view pfad, const Lesung& lesung);

std::string berichtText(std::string_view pfad, const Lesung& lesung,
                        const Zusammenfassung& zusammenfassung);

// Saetze, die auch der HTML-Bericht zeigt; ohne Maskierung und ohne Steuerzeichenfilter.
// Leer, wenn es nichts zu sagen gibt.
std::string ablehnungsHinweis(const Lesung& lesung);
std::string restHinweis(const Lesung& lesung);
std::string auftragBeschreibung(const Fahrt& fahrt);

}  // namespace fuhrlog
