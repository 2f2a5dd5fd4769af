#include "fahrtenbuch/befehle/datenwerk.h"

namespace fuhrlog {

void Datenwerk::vorbereiten(std::size_t threads) {
    helfer_.clear();
    for (std::size_t i = 0; i < threads; ++i) helfer_.emplace_back(zone_);
    naechster_ = 0;
}

void Datenwerk::abschnittBeginnt(std::size_t helfer, std::size_t) {
    helfer_[helfer].anzahl = 0;
}

void Datenwerk::fahrt(std::size_t helfer, const Fahrt& fahrt) {
    Helfer& h = helfer_[helfer];
    if (h.anzahl == h.fahrten.size()) {
        h.fahrten.push_back(fahrt);
    } else {
        h.fahrten[h.anzahl] = fahrt;
    }
    ++h.anzahl;
}

void Datenwerk::abschnittFertig(std::size_t helfer, std::size_t nummer) {
    Helfer& h = helfer_[helfer];
    FahrtenDaten::Stapel& stapel = h.stapel;
    stapel.fahrten = h.fahrten.data();
    stapel.anzahl = h.anzahl;
    FahrtenDaten::namenSuchen(stapel);
    {
        std::unique_lock<std::mutex> sperre(schloss_);
        dran_.wait(sperre, [this, nummer] { return naechster_ == nummer; });
        daten_.nummernVergeben(stapel);
        ++naechster_;
    }
    dran_.notify_all();
    FahrtenDaten::zeilenSchreiben(stapel, h.fenster);
}

}  // namespace fuhrlog
