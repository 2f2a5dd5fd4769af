// Fahrtenbuecher nur lesen und auswerten, wie alle Befehle es tun, und was dabei zu melden ist.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fahrtenbuch/befehle/abschnittswerk.h"
#include "fahrtenbuch/kern/befund.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/statistik.h"
#include "fahrtenbuch/kern/zeit.h"
#include "fahrtenbuch/kern/zeitraum.h"
#include "protokoll/plattform.h"

namespace fuhrlog {

struct Auswertung {
    std::string pfad;
    Lesung lesung;
    Zusammenfassung zusammenfassung;
};

enum class Lesestand { gelesen, fehlt, unlesbar };

// grund: bei unlesbar, warum, mit dem Text des Systems.
Lesestand dateiLesen(const std::string& pfad, Lesung& lesung, std::string& grund);

// Ein Fahrtenbuch, nur zum Lesen offen, solange die Quelle lebt: beide Gaenge des Lesens sehen
// dieselbe Datei, auch wenn sie dazwischen ersetzt wird.
class Quelle {
  public:
    Quelle() = default;
    Quelle(const Quelle&) = delete;
    Quelle& operator=(const Quelle&) = delete;

    // grund: bei unlesbar, warum, mit dem Text des Systems.
    Lesestand oeffnen(const std::string& pfad, std::string& grund);
    // Fuer mehrere Threads zugleich.
    const Lesefunktion& lesen() const { return lesen_; }
    // Erst die Koepfe auf mehreren Threads: die Lesung und die Abschnitte fuer die Fahrten.
    // grund: bei unlesbar, warum.
    Lesestand koepfeLesen(Lesung& lesung, std::string& grund);
    const std::vector<Abschnitt>& abschnitte() const { return abschnitte_; }
    // Dann die Fahrten im zeitraum an arbeit; grund: bei unlesbar, warum.
    Lesestand fahrtenLesen(const Zeitraum& zeitraum, Abschnittsarbeit& arbeit,
                           std::string& grund) const;

  private:
    Dateigriff griff_;
    Lesefunktion lesen_;
    std::vector<Abschnitt> abschnitte_;
};

// Was die Bytes einer abgelehnten Datei verraten; liest sie dazu noch einmal.
Befund befundLesen(const std::string& pfad, const Lesung& lesung);

void lesefehlerMelden(Lesestand stand, const std::string& pfad, const std::string& grund,
                      std::ostream& fehler);

// Rueckgabe fuer eine gelesene Datei: brauchbar oder abgelehnt.
int stufe(const Lesung& lesung);

// Ein Strom, den fahrtenbuch retten aus einem Fahrtenbuch loeste, liegt daneben als
// "<name>.<kennung>.jsonl" (name: der Dateiname ohne .jsonl); kennung nur aus Buchstaben,
// Ziffern, - und _. Das Plug-in schreibt nie unter einem solchen Namen.
std::string stromPfad(const std::string& fahrtenbuch, const std::string& kennung);
bool kennungTaugtAlsName(std::string_view kennung);
// Die vorhandenen Stroeme neben einem Fahrtenbuch, nach Namen geordnet.
std::vector<std::string> eigeneStroeme(const std::string& fahrtenbuch);
// Die vorhandenen unter den ueblichen Fahrtenbuechern, jedes gefolgt von seinen Stroemen.
std::vector<std::string> gefundeneFahrtenbuecher(const std::vector<std::string>& ueblich);

// Die genannte Datei, sonst die vorhandenen Fahrtenbuecher beider Spiele samt ihrer Stroeme.
bool quellenBestimmen(const std::optional<std::string>& datei, std::vector<std::string>& pfade,
                      std::ostream& fehler);

// Haengt fuer das Fahrtenbuch mit diesem index Arbeiten an, die neben der Statistik jede Fahrt
// bekommen; sie muessen bis zum Ende des Lesens bleiben.
using Beiarbeiten =
    std::function<void(std::size_t index, std::vector<Abschnittsarbeit*>& arbeiten)>;

// Liest und wertet aus; false, wenn eine Datei nicht lesbar ist (schon gemeldet). Statistik und
// weitere entstehen beim Lesen auf mehreren Threads und bekommen nur die Fahrten im zeitraum;
// nach der Rueckkehr ist jede Arbeit fertig.
bool auswerten(const std::vector<std::string>& pfade, const Zeitzone& zone,
               std::vector<Auswertung>& auswertungen, const Beiarbeiten& weitere,
               std::ostream& fehler, const Zeitraum& zeitraum = {});

// Erst die Koepfe jeder Datei: ob und was eine Ausgabe zeigen darf, steht fest, bevor sie
// entsteht. Die Dateien bleiben in quellen offen fuer die Fahrten; false, wenn eine nicht lesbar
// ist (schon gemeldet).
bool alleKoepfeLesen(const std::vector<std::string>& pfade, std::deque<Quelle>& quellen,
                     std::vector<Auswertung>& auswertungen, std::ostream& fehler);

int ablehnungenMelden(const std::vector<Auswertung>& auswertungen, std::ostream& fehler,
                      std::string_view was = "Bericht");

}  // namespace fuhrlog
