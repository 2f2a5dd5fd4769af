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

Zusammenfassung Statistikarbeit::ergebnis() const {
    std::vector<const Statistik*> teile;
    for (const Statistik& teil : teile_) teile.push_back(&teil);
    return Statistik::zusammenfassen(teile);
}

void Letztearbeit::vorbereiten(std::size_t threads) {
    ringe_.assign(threads, Ring{});
}

void Letztearbeit::abschnittBeginnt(std::size_t helfer, std::size_t nummer) {
    ringe_[helfer].platz = std::uint64_t{nummer} << 32;
}

void Letztearbeit::fahrt(std::size_t helfer, const Fahrt& fahrt) {
    Ring& ring = ringe_[helfer];
    ++ring.gesamt;
    const std::uint64_t platz = ring.platz++;
    if (plaetze_ == 0) return;
    if (ring.fahrten.size() < plaetze_) {
        ring.fahrten.emplace_back(platz, fahrt);
        return;
    }
    // Zuweisen statt neu anlegen: die Texte behalten ihren Speicher.
    auto& eintrag = ring.fahrten[ring.naechster];
    eintrag.first = platz;
    eintrag.second = fahrt;
    ring.naechster = (ring.naechster + 1) % plaetze_;
}

std::vector<Fahrt> Letztearbeit::neuesteZuerst() const {
    std::vector<const std::pair<std::uint64_t, Fahrt>*> alle;
    for (const Ring& ring : ringe_) {
        for (const auto& eintrag : ring.fahrten) alle.push_back(&eintrag);
    }
    // Die letzten plaetze ueber alle Ringe: jede davon steht in ihrem Ring noch.
    std::sort(alle.begin(), alle.end(),
              [](const auto* a, const auto* b) { return a->first > b->first; });
    if (alle.size() > plaetze_) alle.resize(plaetze_);
    std::vector<Fahrt> liste;
    liste.reserve(alle.size());
    for (const auto* eintrag : alle) liste.push_back(eintrag->second);
    return liste;
}

std::size_t Letztearbeit::gesamt() const {
    std::size_t summe = 0;
    for (const Ring& ring : ringe_) summe += ring.gesamt;
    return summe;
}

}  // namespace fuhrlog
