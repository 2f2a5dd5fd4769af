#include "fahrtenbuch/befehle/datenwerk.h"

#include <algorithm>
#include <thread>

namespace fuhrlog {

std::size_t Datenwerk::helferZahl() {
    const unsigned kerne = std::thread::hardware_concurrency();
    // Neben Statistik und letzten Fahrten; drei halten mit dem Lesen Schritt.
    return std::clamp<std::size_t>(kerne > 3 ? kerne - 3 : 1, 1, 3);
}

std::vector<Stapelarbeit> Datenwerk::arbeiten(std::size_t helfer) {
    fenster_.clear();
    fenster_.reserve(helfer);
    stapel_.resize(helfer);
    std::vector<Stapelarbeit> liste;
    for (std::size_t i = 0; i < helfer; ++i) {
        fenster_.emplace_back(zone_);
        liste.push_back(
            {[this, i](const Fahrtenstapel& fahrten) { stapelSchreiben(fahrten, i); }, helfer, i});
    }
    return liste;
}

void Datenwerk::stapelSchreiben(const Fahrtenstapel& fahrten, std::size_t helfer) {
    FahrtenDaten::Stapel& stapel = stapel_[helfer];
    stapel.fahrten = fahrten.fahrten;
    stapel.anzahl = fahrten.anzahl;
    FahrtenDaten::namenSuchen(stapel);
    {
        std::unique_lock<std::mutex> sperre(schloss_);
        dran_.wait(sperre, [this, &fahrten] { return naechster_ == fahrten.nummer; });
        daten_.nummernVergeben(stapel);
        ++naechster_;
    }
    dran_.notify_all();
    FahrtenDaten::zeilenSchreiben(stapel, fenster_[helfer]);
}

}  // namespace fuhrlog
