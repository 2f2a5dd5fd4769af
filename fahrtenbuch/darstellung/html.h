// Der Bericht als eine eigenstaendige HTML-Datei: Stil, Diagramme (SVG), Daten und das eine
// Skript stehen in ihr, nichts wird nachgeladen. Jeder Text aus einem Fahrtenbuch wird maskiert.
// Umlaute stehen als Umlaute da; nur die Meldungen des Plug-ins sind woertlich zitiert, wie im
// Spiel-Log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fahrtenbuch/darstellung/diagramm.h"
#include "fahrtenbuch/darstellung/html_fahrten.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/statistik.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

// So viele Fahrten stehen je Fahrtenbuch als Tabelle im Bericht, die neuesten zuerst; so viele
// sieht, wer kein JavaScript zulaesst. Alle stehen im Datenblock fuer das Skript.
inline constexpr std::size_t kFahrtenImBericht = 2000;

struct BerichtsTeil {
    std::string pfad;
    const Lesung* lesung = nullptr;
    const Zusammenfassung* zusammenfassung = nullptr;
    // Die neuesten Fahrten zuerst; fahrtenGesamt zaehlt alle der Datei.
    const std::vector<Fahrt>* fahrten = nullptr;
    std::size_t fahrtenGesamt = 0;
    // Alle Fahrten fuer das Skript; ohne sie nur die Tabelle.
    const FahrtenDaten* daten = nullptr;
};

// Was am Fuss steht: wann und mit welcher Fassung der Bericht entstand.
struct Berichtsfuss {
    // Sekunden seit 1970 (UTC); ohne Angabe kein Datum.
    std::optional<std::int64_t> erstellt;
    std::string fassung;
};

// Wie der Bericht zaehlt und zeigt.
struct Berichtsweise {
    // km und kg auch fuer ein Spiel, das Meilen und Pfund zeigt.
    bool metrisch = false;
    // Ein Satz oben, fuer welchen Zeitraum die Summen gelten; leer ohne Grenzen.
    std::string zeitraum;
};

std::string htmlBericht(const std::vector<BerichtsTeil>& teile, const Zeitzone& zone,
                        const Berichtsfuss& fuss = {}, const Berichtsweise& weise = {});
// Derselbe Bericht Stueck fuer Stueck an schreiben, die Datenbloecke ohne eine Kopie der ganzen
// Seite; false, sobald schreiben scheitert.
bool htmlBerichtAusgeben(const std::vector<BerichtsTeil>& teile, const Zeitzone& zone,
                         const Berichtsfuss& fuss, const Berichtsweise& weise,
                         const Schreibziel& schreiben);

// Dieselbe Seite, wenn die Zeilen der Datenbloecke schon beim Lesen in die Datei gehen: der
// Anfang, je Fahrtenbuch (index wie in teile) seine Zeilen zwischen zeilenblockAnfang und
// zeilenblockEnde, dann der Rest aus den fertigen Teilen.
std::string htmlAnfang();
std::string zeilenblockAnfang(std::size_t index);
std::string_view zeilenblockEnde();
bool htmlRestAusgeben(const std::vector<BerichtsTeil>& teile, const Zeitzone& zone,
                      const Berichtsfuss& fuss, const Berichtsweise& weise,
                      const Schreibziel& schreiben);

// Fuer Text und Attributwerte; Steuerzeichen ausser Tab und Zeilenvorschub werden U+FFFD.
std::string htmlMaskieren(std::string_view text);

}  // namespace fuhrlog
