/*
 * Turns rides into text on several threads and still hands the text on in section order. A Platz
 * goes from frei through fuellen, wartet and nummeriert back to frei. Numbers are given out under
 * the lock strictly by section, the costly writing of lines runs without it, and zeilenFertig
 * restores the order for the target. Section numbers must run from 0 without a gap, or waiting
 * helpers would never wake.
 */
#include "fahrtenbuch/befehle/datenwerk.h"

namespace fuhrlog {

void Datenwerk::vorbereiten(std::size_t threads) {
    helfer_.clear();
    for (std::size_t i = 0; i < threads; ++i) helfer_.emplace_back(zone_);
    bereit_.clear();
    naechster_ = 0;
    geschrieben_.clear();
    ausgegeben_ = 0;
}

void Datenwerk::abschnittBeginnt(std::size_t helfer, std::size_t nummer) {
    Helfer& h = helfer_[helfer];
    const auto freier = [&h]() -> Platz* {
        for (Platz& platz : h.plaetze) {
            if (platz.stand == Platz::Stand::frei) return &platz;
        }
        return nullptr;
    };
    h.aktuell = freier();
    if (h.aktuell == nullptr) {
        // Alle Plaetze warten: erst die Zeilen des aeltesten, dann weiter.
        zeilenSchreiben(h, true);
        // The waiting pass has written out all places of this helper, so this second search finds
        // a free one.
        h.aktuell = freier();
    }
    h.aktuell->stand = Platz::Stand::fuellen;
    h.aktuell->nummer = nummer;
    FahrtenDaten::leeren(h.aktuell->stapel);
}

void Datenwerk::fahrt(std::size_t helfer, const Fahrt& fahrt) {
    Helfer& h = helfer_[helfer];
    FahrtenDaten::vormerken(h.aktuell->stapel, fahrt, h.fenster);
}

void Datenwerk::abschnittFertig(std::size_t helfer, std::size_t nummer) {
    Helfer& h = helfer_[helfer];
    Platz& platz = *h.aktuell;
    {
        std::lock_guard<std::mutex> sperre(schloss_);
        platz.stand = Platz::Stand::wartet;
        bereit_.emplace(nummer, &platz);
        nummerieren();
    }
    nummeriert_.notify_all();
    // Does not wait: places whose turn has not come are left for a later call, at the latest the
    // one in helferFertig.
    zeilenSchreiben(h, false);
}

void Datenwerk::helferFertig(std::size_t helfer) {
    zeilenSchreiben(helfer_[helfer], true);
}

void Datenwerk::nummerieren() {
    // If section 2 is ready first, it stays in bereit_. Section 0 is numbered alone on arrival,
    // and section 1 then releases both 1 and 2.
    for (auto dran = bereit_.find(naechster_); dran != bereit_.end();
         dran = bereit_.find(naechster_)) {
        daten_.nummernVergeben(dran->second->stapel);
        dran->second->stand = Platz::Stand::nummeriert;
        bereit_.erase(dran);
        ++naechster_;
    }
}

void Datenwerk::zeilenSchreiben(Helfer& h, bool warten) {
    for (Platz& platz : h.plaetze) {
        {
            std::unique_lock<std::mutex> sperre(schloss_);
            if (warten) {
                nummeriert_.wait(sperre, [&platz] { return platz.stand != Platz::Stand::wartet; });
            }
            if (platz.stand != Platz::Stand::nummeriert) continue;
        }
        // Once numbered, the batch is touched by its own helper alone, so the lines can be written
        // outside the lock.
        FahrtenDaten::zeilenSchreiben(platz.stapel);
        zeilenFertig(platz.nummer, platz.stapel);
        platz.stand = Platz::Stand::frei;
    }
}

void Datenwerk::zeilenFertig(std::size_t nummer, FahrtenDaten::Stapel& stapel) {
    if (ziel_ == nullptr) return;
    std::unique_lock<std::mutex> sperre(schloss_);
    geschrieben_.emplace(nummer, stapel.text);
    // The text is already entered, and the helper now writing looks again under the lock before it
    // stops, so nothing is left behind.
    if (gibtAus_) return;
    // Nur einer gibt zur Zeit aus, ohne die Sperre: das Ziel gehoert ihm allein.
    gibtAus_ = true;
    for (auto dran = geschrieben_.find(ausgegeben_); dran != geschrieben_.end();
         dran = geschrieben_.find(ausgegeben_)) {
        std::string* text = dran->second;
        geschrieben_.erase(dran);
        const bool ausgeben = heil_;
        sperre.unlock();
        // After the first failure nothing more reaches the target, but texts are still released
        // and the count moves on.
        const bool gelungen = !ausgeben || text->empty() || (*ziel_)(*text);
        std::string().swap(*text);
        sperre.lock();
        heil_ = heil_ && gelungen;
        ++ausgegeben_;
    }
    gibtAus_ = false;
}

}  // namespace fuhrlog
