/*
 * Holds side jobs fed with the rides while several threads read sections. Each thread writes only
 * to the slot of its own helfer number, so counting and statistics need no lock, and vorbereiten
 * must first create one slot per thread. Results are gathered once reading has ended.
 */
#include "fahrtenbuch/befehle/beiarbeiten.h"

#include <algorithm>

namespace fuhrlog {

void Arbeitsgruppe::vorbereiten(std::size_t threads) {
    for (Abschnittsarbeit* arbeit : arbeiten_) arbeit->vorbereiten(threads);
}

void Arbeitsgruppe::abschnittBeginnt(std::size_t helfer, std::size_t nummer) {
    for (Abschnittsarbeit* arbeit : arbeiten_) arbeit->abschnittBeginnt(helfer, nummer);
}

void Arbeitsgruppe::fahrt(std::size_t helfer, const Fahrt& fahrt) {
    for (Abschnittsarbeit* arbeit : arbeiten_) arbeit->fahrt(helfer, fahrt);
}

void Arbeitsgruppe::abschnittFertig(std::size_t helfer, std::size_t nummer) {
    for (Abschnittsarbeit* arbeit : arbeiten_) arbeit->abschnittFertig(helfer, nummer);
}

void Arbeitsgruppe::helferFertig(std::size_t helfer) {
    for (Abschnittsarbeit* arbeit : arbeiten_) arbeit->helferFertig(helfer);
}

void Statistikarbeit::vorbereiten(std::size_t threads) {
    teile_.clear();
    for (std::size_t i = 0; i < threads; ++i) teile_.emplace_back(zone_);
}

// Collects pointers rather than copies. It takes no lock, so no thread may still be adding rides.
Zusammenfassung Statistikarbeit::ergebnis() const {
    std::vector<const Statistik*> teile;
    for (const Teil& teil : teile_) teile.push_back(&teil.statistik);
    return Statistik::zusammenfassen(teile);
}

void Letztearbeit::vorbereiten(std::size_t threads) {
    zaehler_.assign(threads, Zaehler{});
    jeAbschnitt_.clear();
}

void Letztearbeit::abschnittBeginnt(std::size_t helfer, std::size_t) {
    zaehler_[helfer].anzahl = 0;
}

void Letztearbeit::abschnittFertig(std::size_t helfer, std::size_t nummer) {
    // Threads finish sections at the same time and insert into one map; their own counters need no
    // lock.
    std::lock_guard<std::mutex> sperre(schloss_);
    jeAbschnitt_[nummer] = zaehler_[helfer].anzahl;
}

bool Letztearbeit::nachlesen(const Lesefunktion& lesen, const std::vector<Abschnitt>& abschnitte,
                             const Zeitraum& zeitraum) {
    gesamt_ = 0;
    for (const auto& [nummer, anzahl] : jeAbschnitt_) gesamt_ += anzahl;
    // Von hinten so viele Abschnitte, dass ihre Fahrten die Plaetze fuellen.
    std::size_t ab = abschnitte.size();
    // With 10 places and counts 4, 0, 7, 5 it adds 5, then 7, and stops at 12 with ab at 2, so the
    // sections 2 and 3 are read again. Too few rides overall bring ab to 0, and everything is
    // read.
    for (std::size_t genug = 0; ab > 0 && genug < plaetze_; --ab) genug += jeAbschnitt_[ab - 1];
    letzte_ = LetzteFahrten(plaetze_);
    const FahrtenZiel ziel = [this, &zeitraum](const Fahrt& fahrt) {
        if (zeitraum.enthaelt(fahrt)) letzte_.aufnehmen(fahrt);
    };
    // Runs forwards, because letzte_ must see the rides in file order to keep the latest ones.
    for (std::size_t i = ab; i < abschnitte.size(); ++i) {
        if (!abschnittLesen(lesen, abschnitte[i], i + 1 == abschnitte.size(), ziel)) return false;
    }
    return true;
}

}  // namespace fuhrlog
