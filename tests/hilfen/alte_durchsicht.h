// Die Durchsicht eines Fahrtenbuchs, wie sie vor der schnellen war: dieselben Urteile, Zahlen,
// Stellen und derselbe offene Auftrag, nur langsamer. Vergleich fuer den Fuzzer der ganzen
// Datei und die Messungen; das Plug-in bindet sie nie.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "protokoll/durchsicht.h"
#include "protokoll/zeilenpruefung.h"

namespace fuhrlog::alt {

bool stueckweiseDurchsehen(const Lesefunktion& lesen, Durchsicht& ergebnis, std::string& fehler,
                           const ZeilenBeobachter& beobachter = {},
                           std::size_t stueck = kStueckGroesse);
bool durchsehen(std::string_view inhalt, Durchsicht& ergebnis, std::string& fehler,
                const ZeilenBeobachter& beobachter = {}, std::size_t stueck = kStueckGroesse);
bool dateiDurchsehen(Plattform& plattform, std::FILE* datei, Durchsicht& ergebnis,
                     std::string& fehler, const ZeilenBeobachter& beobachter = {});

bool schreiberzeileLesen(std::string_view zeile, Zeilenfelder& felder);
bool parserzeileLesen(std::string_view zeile, Zeilenfelder& felder, std::size_t& stelle);
bool zeileLesen(std::string_view zeile, Zeilenfelder& felder, Zeilenkopf& kopf, std::string& grund,
                std::size_t& stelle);

}  // namespace fuhrlog::alt
