// Ein Fahrtenbuch auf mehreren Threads lesen: erst die Koepfe Block fuer Block, dann die Fahrten
// Abschnitt fuer Abschnitt. Jeder Thread nimmt sich den naechsten Abschnitt, bis keiner mehr
// uebrig ist; der aufrufende liest mit. Laesst sich kein Thread starten, liest er allein, in
// derselben Reihenfolge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "fahrtenbuch/kern/abschnitte.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/zeitraum.h"

namespace fuhrlog {

// Was die Fahrten bekommt. Ein Abschnitt liegt ganz auf einem Thread; die Threads nehmen die
// Abschnitte in aufsteigender Reihenfolge, und jeder angefangene wird fertig: wer auf einen
// frueheren wartet, wartet nie vergebens.
class Abschnittsarbeit {
  public:
    virtual ~Abschnittsarbeit() = default;
    // Vor allem anderen: helfer ist jedes Mal kleiner als threads.
    virtual void vorbereiten(std::size_t threads) = 0;
    virtual void abschnittBeginnt(std::size_t /*helfer*/, std::size_t /*nummer*/) {}
    virtual void fahrt(std::size_t helfer, const Fahrt& fahrt) = 0;
    virtual void abschnittFertig(std::size_t /*helfer*/, std::size_t /*nummer*/) {}
    // Der Thread helfer findet keinen Abschnitt mehr; danach bekommt er nichts mehr.
    virtual void helferFertig(std::size_t /*helfer*/) {}
};

// So viele Threads lesen, wie der Rechner hergibt, hoechstens einige.
std::size_t leseThreads();

// So gross ist ein Block; ein kleinerer nur in Tests.
inline constexpr std::uint64_t kBlockgroesse = std::uint64_t{256} << 10;

// Dieselbe Lesung wie fahrtenLesen ohne Ziel, und die Abschnitte bis zum Ende der angenommenen
// Zeilen. groesse: wie viele Bytes die Datei jetzt hat; was danach dazukommt, liest der letzte
// Block mit.
Lesung koepfeVerteilt(const Lesefunktion& lesen, std::uint64_t groesse, std::size_t threads,
                      std::vector<Abschnitt>& abschnitte,
                      std::uint64_t blockgroesse = kBlockgroesse);

// Die Fahrten im zeitraum an arbeit; false, wenn ein Abschnitt sich nicht ganz lesen liess.
bool fahrtenVerteilt(const Lesefunktion& lesen, const std::vector<Abschnitt>& abschnitte,
                     std::size_t threads, const Zeitraum& zeitraum, Abschnittsarbeit& arbeit);

// Fuehrt tun(helfer) auf threads Threads aus, einer davon der aufrufende; kehrt zurueck, wenn
// alle fertig sind. Gibt an, wie viele es waren.
std::size_t nebeneinander(std::size_t threads, const std::function<void(std::size_t)>& tun);

}  // namespace fuhrlog
