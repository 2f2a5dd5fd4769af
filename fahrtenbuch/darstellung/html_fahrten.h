// Alle Fahrten eines Fahrtenbuchs als kompakter JSON-Datenblock im HTML-Bericht; das Skript des
// Berichts zeigt, sortiert und durchsucht sie seitenweise. Jeder Name steht einmal in einer
// Namensliste, die Fahrten nennen ihn mit seiner Nummer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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
    struct Streuung {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    void nameAnhaengen(std::string_view name);
    void zeitAnhaengen(std::string_view zeit);
    void fensterSetzen(std::int64_t sekunden);

    const Zeitzone& zone_;
    std::string zeilen_;
    std::vector<std::string> namen_;
    std::unordered_map<std::string, std::uint32_t, Streuung, std::equal_to<>> nummern_;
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
