// Innen im HTML-Bericht: die Bausteine eines Abschnitts je Fahrtenbuch. Ein Abschnitt meldet
// seine Ueberschrift bei der Teilausgabe an, so steht er ohne weiteres im Inhalt oben.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fahrtenbuch/darstellung/einheiten.h"
#include "fahrtenbuch/darstellung/html.h"
#include "fahrtenbuch/kern/statistik.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog::html {

// Was fuer einen Teil gleich bleibt: die Einheiten von Erloes, Strecke und Masse und die Zone der
// Zeiten.
struct Rahmen {
    const Zeitzone& zone;
    std::string waehrung;
    std::string zonenText;
    Einheiten einheiten = Einheiten::metrisch;
};

// Ein Fahrtenbuch im Bericht: seine Anker und was in seinen Abschnitt geschrieben wird.
struct Teilausgabe {
    std::string anker;
    // Die id des Elements mit den Zeilen des Datenblocks.
    std::string zeilen;
    std::string titel;
    // Anker und Titel der Unterabschnitte, fuer den Inhalt oben.
    std::vector<std::pair<std::string, std::string>> abschnitte;
    std::string html;
    // Datenbloecke, die erst beim Zusammensetzen an ihre Stelle in html kommen: so wird der
    // grosse Block nur einmal kopiert.
    struct Einschub {
        std::size_t stelle = 0;
        const FahrtenDaten* daten = nullptr;
        std::string waehrung;
    };
    std::vector<Einschub> einschuebe;
};

// Schreibt eine Ueberschrift h3 mit Anker und meldet sie im Inhalt an; titel ist schon HTML.
void abschnitt(Teilausgabe& teil, std::string_view name, std::string_view titel,
               std::string_view zusatz = {});

std::string anzahl(std::size_t wert);
std::string betrag(std::int64_t cents, const Rahmen& r);
std::string schadenText(const Summen& s);
// Erloes je km oder Meile, "27,03" oder mit Einheit "27,03 €/km"; ohne Strecke "–".
std::string satz(const Satz& satz, const Rahmen& r, bool mitEinheit);

// Diagramme je Monat, ab gut zwei Jahren je Jahr.
void verlaufAnhaengen(Teilausgabe& teil, const Zusammenfassung& z, const Rahmen& r);
// Die Monate, je Jahr aufklappbar, das neueste Jahr offen.
void monateAnhaengen(Teilausgabe& teil, const Zusammenfassung& z, const Rahmen& r);
// Die eintraeglichsten Strecken und Ladungen, je eine Tabelle.
void ertraegeAnhaengen(Teilausgabe& teil, const Zusammenfassung& z, const Rahmen& r);
// Die bestbezahlten und die laengsten Auftraege, je eine Tabelle.
void spitzenAnhaengen(Teilausgabe& teil, const Zusammenfassung& z, const Rahmen& r);
// Die Tabelle der neuesten Fahrten und der Datenblock aller fuer das Skript.
void fahrtenAnhaengen(Teilausgabe& teil, const BerichtsTeil& quelle, const Rahmen& r);

}  // namespace fuhrlog::html
