// Alle Fahrten eines Fahrtenbuchs als kompakter JSON-Datenblock im HTML-Bericht; das Skript des
// Berichts zeigt, sortiert und durchsucht sie seitenweise. Jeder Name steht einmal in einer
// Namensliste, die Fahrten nennen ihn mit seiner Nummer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/namenszaehler.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

// Nimmt ein Stueck einer Ausgabe; false, wenn das Schreiben scheitert.
using Schreibziel = std::function<bool(std::string_view)>;

class FahrtenDaten {
  public:
    // Der Versatz der Zone fuer Zeiten, die meist nah beieinander liegen: die Zone fragt nur
    // einmal je Tag oder Woche. Je Thread eines.
    class Zeitfenster {
      public:
        // zone muss das Fenster ueberleben.
        explicit Zeitfenster(const Zeitzone& zone) : zone_(zone) {}
        std::int64_t versatzSekunden(std::int64_t sekunden) {
            if (sekunden < sicherVon_ || sekunden >= sicherBis_) setzen(sekunden);
            return versatzSekunden_;
        }

      private:
        void setzen(std::int64_t sekunden);

        const Zeitzone& zone_;
        // Zwischen sicherVon_ und sicherBis_ (UTC) gilt versatzSekunden_.
        std::int64_t sicherVon_ = 0;
        std::int64_t sicherBis_ = 0;
        std::int64_t versatzSekunden_ = 0;
    };

    // Die Zeilen eines Abschnitts auf dem Weg durch mehrere Threads: vormerken je Fahrt auf einem,
    // dann nummernVergeben, einer zur Zeit und in der Reihenfolge der Stapel, dann
    // zeilenSchreiben auf irgendeinem. Vorgemerkt ist jede Zeile schon ganz, nur ohne die Nummern
    // ihrer Namen; so bekommen die Namen dieselben Nummern wie mit aufnehmen, Fahrt fuer Fahrt,
    // und keine Fahrt muss bis dahin aufbewahrt werden.
    struct Stapel {
        std::size_t anzahl = 0;
        // Je Fahrt mit Auftrag die Nummern von Von, Nach und Ladung im Stapel.
        Namenszaehler lokal;
        std::vector<std::uint32_t> lokaleNummern;
        // Die Zeilen, jede mit Komma davor, und die Stellen, an die die Nummern kommen.
        std::string roh;
        std::vector<std::size_t> luecken;
        // Je Nummer im Stapel die im ganzen Block.
        std::vector<std::uint32_t> nummern;
        std::string* text = nullptr;
        bool erster = false;
    };

    // zone muss die Daten ueberleben.
    explicit FahrtenDaten(const Zeitzone& zone);

    // In der Reihenfolge, in der fahrtenLesen sie meldet. Nicht mit Stapeln mischen.
    void aufnehmen(const Fahrt& fahrt);
    std::size_t anzahl() const { return anzahl_; }

    static void leeren(Stapel& stapel);
    static void vormerken(Stapel& stapel, const Fahrt& fahrt, Zeitfenster& fenster);
    void nummernVergeben(Stapel& stapel);
    static void zeilenSchreiben(Stapel& stapel);

    // Der Datenblock in zwei Teilen: meta {"waehrung":..,"ergebnisse":[..],"namen":[..]} und die
    // Zeilen [[..],..], die schon beim Lesen in den Bericht gehen koennen. Eine Fahrt ist
    // [Zeit, Von, Nach, Ladung, Masse kg, Strecke km, Fahrzeit min, Erloes Cent, Schaden %,
    // Ergebnis]. Die Zeit sind Minuten seit 1970 in der Ortszeit (als waere sie UTC), ein Text
    // bei einer Zeit anderer Form; Namen sind Nummern in "namen", null steht fuer fehlt. Das
    // Ergebnis ist der Index in "ergebnisse", plus 4 ohne Auftrag davor.
    std::string meta(std::string_view waehrung) const;
    // Die Zeilen Stueck fuer Stueck, ohne den grossen Block noch einmal zu kopieren; false,
    // sobald schreiben scheitert.
    bool zeilenAusgeben(const Schreibziel& schreiben) const;
    // Beides in einem Objekt, die Zeilen unter "fahrten".
    void anhaengen(std::string& ziel, std::string_view waehrung) const;
    // Ungefaehr so viele Bytes haengt anhaengen an.
    std::size_t groesse() const;

  private:
    // Der Block, an den die naechsten platz Bytes kommen: Bloecke fester Groesse statt eines
    // wachsenden Texts, so wird beim Wachsen nichts umkopiert.
    std::string& aktuellerBlock(std::size_t platz);
    // Eine Fahrt an ziel; nummern: Von, Nach, Ladung, nur mit Auftrag gelesen.
    static void zeileSchreiben(std::string& ziel, const Fahrt& fahrt, const std::uint32_t* nummern,
                               bool komma, Zeitfenster& fenster);

    static constexpr std::size_t kBlockgroesse = std::size_t{1} << 20;
    // deque: ein Stapel schreibt in seinen Block, waehrend der naechste dazukommt.
    std::deque<std::string> bloecke_;
    Namenszaehler namen_;
    std::size_t anzahl_ = 0;
    Zeitfenster fenster_;
};

// text als JSON-Zeichenkette in Anfuehrungszeichen, so maskiert, dass sie auch in einem
// <script>-Element nichts beendet oder beginnt: kein "<", ">" oder "&", kein U+2028 oder U+2029.
void jsonTextAnhaengen(std::string& ziel, std::string_view text);

}  // namespace fuhrlog
