/*
 * Turns trips into CSV text on several threads and passes the text to the sink in section order.
 * vorbereiten must run before the threads start; each helper then repeats abschnittBeginnt, fahrt
 * and abschnittFertig. schloss_ guards the ordering state, while fahrt needs no lock because it
 * touches only its own helper.
 */
#include "fahrtenbuch/befehle/zeilenwerk.h"

#include <utility>

#include "fahrtenbuch/darstellung/csv.h"

namespace fuhrlog {

Zeilenwerk::Zeilenwerk(const Zeitzone& zone, bool tabelle, const Schreibziel& schreiben)
    : zone_(zone), tabelle_(tabelle), schreiben_(schreiben) {}

void Zeilenwerk::vorbereiten(std::size_t threads) {
    helfer_.clear();
    helfer_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) helfer_.emplace_back(zone_);
    fertig_.clear();
    naechster_ = 0;
    // Jeder Thread einen Abschnitt in Arbeit und einen, der wartet.
    voraus_ = 2 * threads;
}

void Zeilenwerk::abschnittBeginnt(std::size_t helfer, std::size_t nummer) {
    std::unique_lock<std::mutex> sperre(schloss_);
    // With 4 threads voraus_ is 8, so at naechster_ = 3 sections up to 10 may start and 11 waits.
    // Numbers must run from 0 without gaps, or this wait never ends.
    geschrieben_.wait(sperre, [this, nummer] { return nummer < naechster_ + voraus_; });
    std::string& text = helfer_[helfer].text;
    if (!frei_.empty()) {
        text = std::move(frei_.back());
        frei_.pop_back();
    }
    text.clear();
}

void Zeilenwerk::fahrt(std::size_t helfer, const Fahrt& fahrt) {
    Helfer& h = helfer_[helfer];
    if (tabelle_) {
        tabellenZeileAnhaengen(h.text, fahrt, h.zone);
    } else {
        csvZeileAnhaengen(h.text, fahrt);
    }
}

void Zeilenwerk::abschnittFertig(std::size_t helfer, std::size_t nummer) {
    std::unique_lock<std::mutex> sperre(schloss_);
    fertig_.emplace(nummer, std::move(helfer_[helfer].text));
    if (schreibt_) return;
    // Nur einer schreibt zur Zeit, ohne die Sperre: schreiben gehoert ihm allein.
    schreibt_ = true;
    // Searching again under the lock also finds sections stored during the write, whose threads
    // have already returned.
    for (auto dran = fertig_.find(naechster_); dran != fertig_.end();
         dran = fertig_.find(naechster_)) {
        std::string stueck = std::move(dran->second);
        fertig_.erase(dran);
        const bool schreiben = heil_;
        sperre.unlock();
        // After a failure sections still count as done, so waiting threads wake up.
        const bool geschrieben = !schreiben || stueck.empty() || schreiben_(stueck);
        sperre.lock();
        heil_ = heil_ && geschrieben;
        ++naechster_;
        frei_.push_back(std::move(stueck));
        geschrieben_.notify_all();
    }
    schreibt_ = false;
}

}  // namespace fuhrlog
