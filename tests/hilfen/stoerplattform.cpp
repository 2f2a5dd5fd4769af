#include "tests/hilfen/stoerplattform.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace fuhrlog::test {

namespace {

// Ein Fehlercode, den jede Plattform in Text fassen kann.
std::error_code eingespeisterFehler() {
    return std::make_error_code(std::errc::io_error);
}

}  // namespace

const char* aufrufName(Aufruf aufruf) {
    static constexpr const char* namen[] = {
        "anhaengenOeffnen",    "schreiben", "leeren",    "festschreiben",
        "schliessen",          "gibtEs",    "istOrdner", "ordnerErstellen",
        "ordnerFestschreiben", "ganzLesen", "kuerzen",   "zufallsZahl"};
    return namen[static_cast<std::size_t>(aufruf)];
}

void StoerPlattform::scheitern(Aufruf aufruf, std::size_t k, bool dauerhaft) {
    plaene_[index(aufruf)] = Plan{k, dauerhaft};
}

void StoerPlattform::scheiternGesamt(std::size_t k) {
    gesamtK_ = k;
}

bool StoerPlattform::zaehlen(Aufruf aufruf) noexcept {
    const std::size_t n = ++zaehler_[index(aufruf)];
    ++gesamt_;
    try {
        verlauf_.push_back(aufruf);
    } catch (...) {
    }
    const Plan& plan = plaene_[index(aufruf)];
    const bool artScheitert = plan.k != 0 && (n == plan.k || (plan.dauerhaft && n > plan.k));
    return artScheitert || (gesamtK_ != 0 && gesamt_ == gesamtK_);
}

std::FILE* StoerPlattform::anhaengenOeffnen(const std::string& pfad) noexcept {
    if (zaehlen(Aufruf::anhaengenOeffnen)) return nullptr;
    return echt_.anhaengenOeffnen(pfad);
}

std::size_t StoerPlattform::schreiben(std::FILE* datei, const char* daten,
                                      std::size_t laenge) noexcept {
    if (zaehlen(Aufruf::schreiben)) {
        const std::size_t teil = std::min(teilBytes_, laenge > 0 ? laenge - 1 : 0);
        if (teil == 0) return 0;
        const std::size_t geschrieben = echt_.schreiben(datei, daten, teil);
        echt_.leeren(datei);
        return geschrieben;
    }
    return echt_.schreiben(datei, daten, laenge);
}

bool StoerPlattform::leeren(std::FILE* datei) noexcept {
    if (zaehlen(Aufruf::leeren)) return false;
    return echt_.leeren(datei);
}

bool StoerPlattform::festschreiben(std::FILE* datei) noexcept {
    if (zaehlen(Aufruf::festschreiben)) return false;
    return echt_.festschreiben(datei);
}

void StoerPlattform::schliessen(std::FILE* datei) noexcept {
    zaehlen(Aufruf::schliessen);
    echt_.schliessen(datei);
}

bool StoerPlattform::gibtEs(const std::string& pfad) noexcept {
    if (zaehlen(Aufruf::gibtEs)) return false;
    return echt_.gibtEs(pfad);
}

bool StoerPlattform::istOrdner(const std::string& pfad) noexcept {
    if (zaehlen(Aufruf::istOrdner)) return false;
    return echt_.istOrdner(pfad);
}

bool StoerPlattform::ordnerErstellen(const std::string& pfad, std::error_code& fehler) noexcept {
    if (zaehlen(Aufruf::ordnerErstellen)) {
        fehler = eingespeisterFehler();
        return false;
    }
    return echt_.ordnerErstellen(pfad, fehler);
}

bool StoerPlattform::ordnerFestschreiben(const std::string& pfad) noexcept {
    if (zaehlen(Aufruf::ordnerFestschreiben)) return false;
    try {
        ordner_.push_back(pfad);
    } catch (...) {
    }
    return echt_.ordnerFestschreiben(pfad);
}

bool StoerPlattform::ganzLesen(const std::string& pfad, std::string& inhalt) {
    const bool scheitert = zaehlen(Aufruf::ganzLesen);
    if (lesenWirftK_ != 0 && anzahl(Aufruf::ganzLesen) == lesenWirftK_) throw std::bad_alloc();
    if (scheitert) return false;
    return echt_.ganzLesen(pfad, inhalt);
}

bool StoerPlattform::kuerzen(const std::string& pfad, std::uint64_t laenge,
                             std::error_code& fehler) noexcept {
    if (zaehlen(Aufruf::kuerzen)) {
        fehler = eingespeisterFehler();
        return false;
    }
    return echt_.kuerzen(pfad, laenge, fehler);
}

bool StoerPlattform::zufallsZahl(std::uint32_t& wert) noexcept {
    if (zaehlen(Aufruf::zufallsZahl)) return false;
    return echt_.zufallsZahl(wert);
}

std::string StoerPlattform::systemText(const std::error_code& fehler) {
    return echt_.systemText(fehler);
}

}  // namespace fuhrlog::test
