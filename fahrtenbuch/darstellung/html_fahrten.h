// Alle Fahrten eines Fahrtenbuchs als kompakter JSON-Datenblock im HTML-Bericht; das Skript des
// Berichts zeigt, sortiert und durchsucht sie seitenweise. Jeder Name steht einmal in einer
// Namensliste, die Fahrten nennen ihn mit seiner Nummer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

class FahrtenDaten {
  public:
    // zone muss die Daten ueberleben.
    explicit FahrtenDaten(const Zeitzone& zone);

    // In der Reihenfolge, in der fahrtenLesen sie meldet.
    void aufnehmen(const Fahrt& fahrt);
    std::size_t anzahl() const { return anzahl_; }

    // {"waehrung":..,"ergebnisse":[..],"namen":[..],"fahrten":[[..],..]}; eine Fahrt ist
    // [Zeit, Von, Nach, Ladung, Masse kg, Strecke km, Fahrzeit min, Erloes Cent, Schaden %,
    // Ergebnis]. Die Zeit sind Minuten seit 1970 in der Ortszeit (als waere sie UTC), ein Text
    // bei einer Zeit anderer Form; Namen sind Nummern in "namen", null steht fuer fehlt. Das
    // Ergebnis ist der Index in "ergebnisse", plus 4 ohne Auftrag davor.
    void anhaengen(std::string& ziel, std::string_view waehrung) const;
    // Ungefaehr so viele Bytes haengt anhaengen an.
    std::size_t groesse() const;

  private:
    // Die Nummer in namen_, ein neuer Name bekommt die naechste.
    std::uint32_t nummerFuer(std::string_view name);
    void tabelleVergroessern();
    // Schreiben ab ziel in den Puffer, der bei anfang beginnt; zurueck kommt das neue Ende.
    char* nameAnhaengen(char* ziel, std::string_view name);
    char* zeitAnhaengen(char* anfang, char* ziel, std::string_view zeit);
    void fensterSetzen(std::int64_t sekunden);

    const Zeitzone& zone_;
    std::string zeilen_;
    std::vector<std::string> namen_;
    // Offene Adressierung: je Platz die Nummer plus 1, 0 ist frei; streuwerte_ je Nummer.
    std::vector<std::uint32_t> plaetze_;
    std::vector<std::uint64_t> streuwerte_;
    std::size_t anzahl_ = 0;
    // Zwischen sicherVon_ und sicherBis_ (UTC) gilt versatz_: die Zone fragt nur einmal je Tag.
    std::int64_t sicherVon_ = 0;
    std::int64_t sicherBis_ = 0;
    std::int64_t versatzSekunden_ = 0;
};

// text als JSON-Zeichenkette in Anfuehrungszeichen, so maskiert, dass sie auch in einem
// <script>-Element nichts beendet oder beginnt: kein "<", ">" oder "&", kein U+2028 oder U+2029.
void jsonTextAnhaengen(std::string& ziel, std::string_view text);

}  // namespace fuhrlog
