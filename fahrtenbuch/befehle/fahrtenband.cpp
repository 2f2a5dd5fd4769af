/*
 * Passes trips in batches from one producer to several works through a ring of slots. abgeben
 * publishes the filled slot by raising gefuellt_, each worker thread steps through its own batch
 * numbers, and ausstehend counts down until the slot may be filled again. schloss_ guards these
 * handovers and ende_. With no threads, abgeben runs the works itself.
 */
#include "fahrtenbuch/befehle/fahrtenband.h"

#include <system_error>
#include <utility>

namespace fuhrlog {

Stapelarbeit jedeFahrt(std::function<void(const Fahrt&)> verarbeiten) {
    return {[verarbeiten = std::move(verarbeiten)](const Fahrtenstapel& stapel) {
        for (std::size_t i = 0; i < stapel.anzahl; ++i) verarbeiten(stapel.fahrten[i]);
    }};
}

Fahrtenband::Fahrtenband(std::vector<Stapelarbeit> arbeiten)
    : arbeiten_(std::move(arbeiten)), plaetze_(kPlaetze), neu_(arbeiten_.size()) {
    // Slots get their full size before threads start, so the storage workers read is not
    // reallocated here later.
    for (Platz& platz : plaetze_) platz.fahrten.resize(kStapelgroesse);
    starten();
}

Fahrtenband::Fahrtenband(std::function<void(const Fahrt&)> verarbeiten)
    : Fahrtenband(std::vector<Stapelarbeit>{jedeFahrt(std::move(verarbeiten))}) {}

Fahrtenband::~Fahrtenband() {
    beenden();
}

void Fahrtenband::starten() {
    try {
        for (std::size_t i = 0; i < arbeiten_.size(); ++i) {
            threads_.emplace_back([this, i] { arbeiten(i); });
        }
    } catch (const std::system_error&) {
        // Ohne weitere Threads geht es auch, nur langsamer: die schon gestarteten enden gleich.
        anhalten();
        // With threads_ empty, abgeben takes the path that works in the calling thread.
        ende_ = false;
    }
}

void Fahrtenband::anhalten() {
    {
        // Setting ende_ under the lock keeps a worker that has just tested its condition from
        // missing the wake-up.
        std::lock_guard<std::mutex> sperre(schloss_);
        ende_ = true;
    }
    for (std::condition_variable& neu : neu_) neu.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

void Fahrtenband::abgeben() {
    Platz& platz = plaetze_[gefuellt_ % kPlaetze];
    const std::size_t nummer = gefuellt_;
    if (threads_.empty()) {
        for (const Stapelarbeit& arbeit : arbeiten_) {
            if (arbeit.nimmt(nummer)) arbeit.tun({platz.fahrten.data(), platz.anzahl, nummer});
        }
        ++gefuellt_;
        plaetze_[gefuellt_ % kPlaetze].anzahl = 0;
        return;
    }
    std::size_t nehmende = 0;
    for (const Stapelarbeit& arbeit : arbeiten_) {
        if (arbeit.nimmt(nummer)) ++nehmende;
    }
    {
        std::lock_guard<std::mutex> sperre(schloss_);
        // The count must be set before the batch becomes visible, or a quick worker would
        // decrement a stale value.
        platz.ausstehend = nehmende;
        ++gefuellt_;
    }
    // Nur wer den Stapel nimmt, wacht auf; ausserhalb der Sperre, damit er sie gleich bekommt.
    for (std::size_t i = 0; i < arbeiten_.size(); ++i) {
        if (arbeiten_[i].nimmt(nummer)) neu_[i].notify_one();
    }
    Platz& naechster = plaetze_[gefuellt_ % kPlaetze];
    std::unique_lock<std::mutex> sperre(schloss_);
    // The producer blocks here when the ring is full: batch n + kPlaetze reuses the slot of batch
    // n.
    frei_.wait(sperre, [&naechster] { return naechster.ausstehend == 0; });
    naechster.anzahl = 0;
}

void Fahrtenband::arbeiten(std::size_t welche) {
    const Stapelarbeit& arbeit = arbeiten_[welche];
    // With ab 1 and jeder 2 this takes batches 1, 3, 5. nimmt has to agree with these numbers,
    // otherwise ausstehend never fits.
    for (std::size_t nummer = arbeit.ab;; nummer += arbeit.jeder) {
        {
            std::unique_lock<std::mutex> sperre(schloss_);
            neu_[welche].wait(sperre, [this, nummer] { return gefuellt_ > nummer || ende_; });
            // Tests the batch, not ende_, so published batches are still finished after the stop
            // signal.
            if (gefuellt_ <= nummer) return;
        }
        Platz& platz = plaetze_[nummer % kPlaetze];
        arbeit.tun({platz.fahrten.data(), platz.anzahl, nummer});
        std::lock_guard<std::mutex> sperre(schloss_);
        if (--platz.ausstehend == 0) frei_.notify_one();
    }
}

void Fahrtenband::beenden() {
    if (beendet_) return;
    beendet_ = true;
    // The last, partly filled batch goes out before the threads stop, otherwise its trips would be
    // lost.
    if (plaetze_[gefuellt_ % kPlaetze].anzahl > 0) abgeben();
    if (!threads_.empty()) anhalten();
}

}  // namespace fuhrlog
