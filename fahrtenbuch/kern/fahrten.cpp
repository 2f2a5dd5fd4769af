/*
 * Reads a logbook piece by piece, turns its records into trips and can keep just the newest of
 * them. With a target, stueckweiseSichten hands each seen line to a Fahrtenleser, which fills the
 * same Lesung and passes on finished trips; without one, koepfeLesen does the reading. Text in
 * memory takes the same path through a read function that copies from it.
 */
#include "fahrtenbuch/kern/fahrten.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fahrtenbuch/kern/fahrtenleser.h"
#include "fahrtenbuch/kern/koepfe.h"
#include "protokoll/auftragsschluessel.h"
#include "protokoll/zeilenformat.h"

namespace fuhrlog {

Lesung fahrtenLesen(const Lesefunktion& lesen, const FahrtenZiel& ziel) {
    // Ohne Ziel zaehlen nur Kopf und Zeit jeder Zeile; das spart den Blick auf die Felder.
    if (!ziel) return koepfeLesen(lesen);
    Lesung lesung;
    Fahrtenleser leser(lesung, ziel);
    lesung.brauchbar =
        stueckweiseSichten(lesen, lesung.durchsicht, lesung.fehler,
                           [&leser](const GeseheneZeile& zeile) { leser.zeile(zeile); });
    // Runs after a rejection too, so the order still open before the bad line is reported and the
    // last time is kept.
    leser.beenden();
    lesung.groesse = lesung.durchsicht.gelesen;
    if (lesung.brauchbar) lesung.restBytes = lesung.groesse - lesung.durchsicht.vollstaendigeLaenge;
    return lesung;
}

Lesung fahrtenLesen(std::string_view inhalt, const FahrtenZiel& ziel) {
    return fahrtenLesen(
        [inhalt](std::uint64_t versatz, char* puffer, std::size_t laenge, std::size_t& gelesen) {
            // An offset past the end is clamped to the size: gelesen becomes 0, and copy, which
            // throws for a start beyond the end, stays in range.
            const std::size_t ab = std::min<std::uint64_t>(versatz, inhalt.size());
            gelesen = std::min(laenge, inhalt.size() - ab);
            inhalt.copy(puffer, gelesen, ab);
            return true;
        },
        ziel);
}

void LetzteFahrten::aufnehmen(const Fahrt& fahrt) {
    ++gesamt_;
    if (plaetze_ == 0) return;
    if (ring_.size() < plaetze_) {
        ring_.push_back(fahrt);
        return;
    }
    ring_[naechster_] = fahrt;
    naechster_ = (naechster_ + 1) % plaetze_;
}

std::vector<Fahrt> LetzteFahrten::neuesteZuerst() const {
    std::vector<Fahrt> liste;
    liste.reserve(ring_.size());
    // naechster_ zeigt auf die aelteste, sobald der Ring voll ist.
    for (std::size_t i = ring_.size(); i > 0; --i) {
        // With 3 places and trips A to E the ring holds D, E, C and naechster_ is 2; the indexes
        // 1, 0, 2 then give E, D, C.
        liste.push_back(ring_[(naechster_ + i - 1) % ring_.size()]);
    }
    return liste;
}

std::string_view ausgangText(Ausgang ausgang) {
    switch (ausgang) {
        case Ausgang::abgeliefert:
            return "abgeliefert";
        case Ausgang::abgebrochen:
            return "abgebrochen";
        case Ausgang::offen:
            return "offen";
        case Ausgang::ohneAbschluss:
            return "ohne Abschluss";
    }
    return "";
}

}  // namespace fuhrlog
