/*
 * Spreads the reading of a Fahrtenbuch over several threads. koepfeVerteilt reads the blocks and
 * merges them into sections, and fahrtenVerteilt then reads the trips of those sections. Both run
 * on nebeneinander and draw the next index from a shared atomic counter, so each index goes to
 * exactly one helper.
 */
#include "fahrtenbuch/befehle/abschnittswerk.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace fuhrlog {

std::size_t leseThreads() {
    // May be 0 when the number is unknown; the clamp then gives 1.
    const unsigned kerne = std::thread::hardware_concurrency();
    // Jeder Abschnitt rechnet fuer sich, also hilft jeder Kern; ueber zwoelf hinaus gewinnt
    // die HTML kaum noch, und die CSV braucht je Thread zwei Abschnitte Speicher mehr.
    return std::clamp<std::size_t>(kerne, 1, 12);
}

std::size_t nebeneinander(std::size_t threads, const std::function<void(std::size_t)>& tun) {
    std::vector<std::thread> weitere;
    try {
        for (std::size_t helfer = 1; helfer < threads; ++helfer) weitere.emplace_back(tun, helfer);
    } catch (const std::system_error&) {
        // Mit weniger Threads geht es auch, nur langsamer.
    }
    tun(0);
    // The threads use the caller's local variables by reference, so all must end before this
    // returns. If four were asked for and only two could be started, the result is 3.
    for (std::thread& thread : weitere) thread.join();
    return weitere.size() + 1;
}

Lesung koepfeVerteilt(const Lesefunktion& lesen, std::uint64_t groesse, std::size_t threads,
                      std::vector<Abschnitt>& abschnitte, std::uint64_t blockgroesse) {
    const std::vector<std::uint64_t> anfaenge = blockAnfaenge(lesen, groesse, blockgroesse);
    // Sized before the threads start, and each helper writes only the element whose index it drew,
    // so no lock is needed.
    std::vector<Blockkoepfe> bloecke(anfaenge.size());
    std::atomic<std::size_t> naechster{0};
    nebeneinander(std::min(threads, anfaenge.size()), [&](std::size_t) {
        for (std::size_t i = naechster++; i < anfaenge.size(); i = naechster++) {
            const std::optional<std::uint64_t> ende =
                i + 1 < anfaenge.size() ? std::optional(anfaenge[i + 1]) : std::nullopt;
            bloecke[i] = blockkoepfeLesen(lesen, anfaenge[i], ende);
        }
    });
    Lesung lesung;
    if (blockkoepfeZusammenfuehren(bloecke, lesung, abschnitte)) return lesung;
    // Was die Bloecke nicht verbuergen, entscheidet das Lesen am Stueck, mit seinen Meldungen.
    return koepfeInAbschnitten(lesen, blockgroesse, abschnitte);
}

bool fahrtenVerteilt(const Lesefunktion& lesen, const std::vector<Abschnitt>& abschnitte,
                     std::size_t threads, const Zeitraum& zeitraum, Abschnittsarbeit& arbeit) {
    // At least 1, because the caller runs as helper 0 even when there are no sections.
    const std::size_t anzahl = std::max<std::size_t>(1, std::min(threads, abschnitte.size()));
    // Told the planned number; if fewer threads start, the helper numbers still stay below it.
    arbeit.vorbereiten(anzahl);
    std::atomic<std::size_t> naechster{0};
    // Only ever changes from true to false. The helpers carry on after a failure, so sections
    // already begun still get their abschnittFertig.
    std::atomic<bool> heil{true};
    nebeneinander(anzahl, [&](std::size_t helfer) {
        const FahrtenZiel ziel = [&arbeit, &zeitraum, helfer](const Fahrt& fahrt) {
            if (zeitraum.enthaelt(fahrt)) arbeit.fahrt(helfer, fahrt);
        };
        for (std::size_t i = naechster++; i < abschnitte.size(); i = naechster++) {
            arbeit.abschnittBeginnt(helfer, i);
            if (!abschnittLesen(lesen, abschnitte[i], i + 1 == abschnitte.size(), ziel))
                heil = false;
            arbeit.abschnittFertig(helfer, i);
        }
        arbeit.helferFertig(helfer);
    });
    return heil;
}

}  // namespace fuhrlog
