#include "fahrtenbuch/befehle/fahrtenband.h"

#include <system_error>

namespace fuhrlog {

Fahrtenband::Fahrtenband(std::function<void(const Fahrt&)> verarbeiten)
    : verarbeiten_(std::move(verarbeiten)) {
    fuellend_.fahrten.resize(kStapelgroesse);
    try {
        arbeiter_ = std::thread([this] { arbeiten(); });
    } catch (const std::system_error&) {
        // Ohne zweiten Thread geht es auch, nur langsamer.
    }
}

Fahrtenband::~Fahrtenband() {
    beenden();
}

void Fahrtenband::aufnehmen(const Fahrt& fahrt) {
    if (!arbeiter_.joinable()) {
        verarbeiten_(fahrt);
        return;
    }
    // Zuweisen statt neu anlegen: die Texte behalten ihren Speicher ueber alle Stapel.
    fuellend_.fahrten[fuellend_.anzahl++] = fahrt;
    if (fuellend_.anzahl == kStapelgroesse) abgeben();
}

void Fahrtenband::abgeben() {
    std::unique_lock<std::mutex> sperre(schloss_);
    signal_.wait(sperre, [this] { return voll_.size() < kUnterwegs; });
    voll_.push_back(std::move(fuellend_));
    fuellend_ = Stapel{};
    if (frei_.empty()) {
        fuellend_.fahrten.resize(kStapelgroesse);
    } else {
        fuellend_.fahrten = std::move(frei_.back());
        frei_.pop_back();
    }
    signal_.notify_all();
}

void Fahrtenband::arbeiten() {
    for (;;) {
        Stapel stapel;
        {
            std::unique_lock<std::mutex> sperre(schloss_);
            signal_.wait(sperre, [this] { return !voll_.empty() || ende_; });
            if (voll_.empty()) return;
            stapel = std::move(voll_.front());
            voll_.pop_front();
            signal_.notify_all();
        }
        for (std::size_t i = 0; i < stapel.anzahl; ++i) verarbeiten_(stapel.fahrten[i]);
        std::lock_guard<std::mutex> sperre(schloss_);
        frei_.push_back(std::move(stapel.fahrten));
    }
}

void Fahrtenband::beenden() {
    if (beendet_ || !arbeiter_.joinable()) {
        beendet_ = true;
        return;
    }
    beendet_ = true;
    if (fuellend_.anzahl > 0) abgeben();
    {
        std::lock_guard<std::mutex> sperre(schloss_);
        ende_ = true;
    }
    signal_.notify_all();
    arbeiter_.join();
}

}  // namespace fuhrlog
