#include "fahrtenbuch/befehle/zeilenwerk.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "fahrtenbuch/darstellung/csv.h"

namespace fuhrlog {

Zeilenwerk::Zeilenwerk(const Zeitzone& zone, bool tabelle, Zwischenablage& ablage)
    : zone_(zone), tabelle_(tabelle), ablage_(ablage) {}

std::size_t Zeilenwerk::helferZahl() {
    const unsigned kerne = std::thread::hardware_concurrency();
    // Ueber vier hinaus wird es kaum schneller: dann wartet das Werk auf das Lesen.
    return std::clamp<std::size_t>(kerne > 1 ? kerne - 1 : 1, 1, 4);
}

std::vector<Stapelarbeit> Zeilenwerk::arbeiten(std::size_t helfer) {
    zonen_.clear();
    zonen_.reserve(helfer);
    std::vector<Stapelarbeit> liste;
    for (std::size_t i = 0; i < helfer; ++i) {
        zonen_.emplace_back(zone_);
        liste.push_back(
            {[this, i](const Fahrtenstapel& stapel) { zeilenSchreiben(stapel, zonen_[i]); }, helfer,
             i});
    }
    return liste;
}

void Zeilenwerk::zeilenSchreiben(const Fahrtenstapel& stapel, const TagesweiseZone& zone) {
    std::string text;
    {
        std::lock_guard<std::mutex> sperre(schloss_);
        if (!frei_.empty()) {
            text = std::move(frei_.back());
            frei_.pop_back();
        }
    }
    text.clear();
    for (std::size_t i = 0; i < stapel.anzahl; ++i) {
        if (tabelle_) {
            tabellenZeileAnhaengen(text, stapel.fahrten[i], zone);
        } else {
            csvZeileAnhaengen(text, stapel.fahrten[i]);
        }
    }
    ablegen(stapel.nummer, std::move(text));
}

void Zeilenwerk::ablegen(std::size_t nummer, std::string text) {
    std::unique_lock<std::mutex> sperre(schloss_);
    fertig_.emplace(nummer, std::move(text));
    if (schreibt_) return;
    // Nur einer schreibt zur Zeit, ohne die Sperre: die Ablage gehoert ihm allein.
    schreibt_ = true;
    for (auto dran = fertig_.find(naechster_); dran != fertig_.end();
         dran = fertig_.find(naechster_)) {
        std::string stueck = std::move(dran->second);
        fertig_.erase(dran);
        sperre.unlock();
        ablage_.puffer() += stueck;
        ablage_.ablegen();
        sperre.lock();
        ++naechster_;
        frei_.push_back(std::move(stueck));
    }
    schreibt_ = false;
}

}  // namespace fuhrlog
