// Was Fahrten einbrachten: Summen je Strecke und Ladung und die Bestenlisten einzelner Fahrten.
// Der Speicher waechst nur mit der Zahl verschiedener Namen, nie mit der Zahl der Fahrten.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fahrtenbuch/kern/fahrten.h"

namespace fuhrlog {

// Strecke und Erloes nur der Ablieferungen, die beide nennen: eine Ablieferung ohne Strecke hebt
// sonst den Erloes je km, eine ohne Erloes senkt ihn.
struct Satz {
    double streckeKm = 0;
    std::int64_t erloesCents = 0;

    // Leer ohne Strecke.
    std::optional<double> centsJeKm() const {
        if (!(streckeKm > 0)) return std::nullopt;
        return static_cast<double>(erloesCents) / streckeKm;
    }
};

// An den Grenzen von std::int64_t gesaettigt.
inline std::int64_t gesaettigtAddieren(std::int64_t a, std::int64_t b) {
    std::int64_t summe = 0;
    if (!__builtin_add_overflow(a, b, &summe)) return summe;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

// Was eine Ablieferung zu Summen, Strecke und Ladung beitraegt, einmal aus ihren Feldern gelesen:
// jede Ablieferung kommt dreimal durch, und fehlende Zahlen zaehlen als 0.
struct Beitrag {
    double streckeKm = 0;
    std::int64_t erloesCents = 0;
    // Strecke und Erloes genannt: zaehlt zum Satz.
    bool fuerSatz = false;

    explicit Beitrag(const Ablieferung& werte)
        : streckeKm(werte.streckeKm.value_or(0.0)),
          erloesCents(werte.erloesCents.value_or(0)),
          fuerSatz(werte.streckeKm && werte.erloesCents) {}
};

inline void satzZaehlen(Satz& satz, const Beitrag& beitrag) {
    if (!beitrag.fuerSatz) return;
    satz.streckeKm += beitrag.streckeKm;
    satz.erloesCents = gesaettigtAddieren(satz.erloesCents, beitrag.erloesCents);
}

void satzHinzuzaehlen(Satz& ziel, const Satz& teil);

struct Ertrag {
    std::size_t abgeliefert = 0;
    double streckeKm = 0;
    std::int64_t erloesCents = 0;
    Satz satz;
};

inline void ertragZaehlen(Ertrag& ertrag, const Beitrag& beitrag) {
    ++ertrag.abgeliefert;
    ertrag.streckeKm += beitrag.streckeKm;
    ertrag.erloesCents = gesaettigtAddieren(ertrag.erloesCents, beitrag.erloesCents);
    satzZaehlen(ertrag.satz, beitrag);
}
void ertragHinzuzaehlen(Ertrag& ziel, const Ertrag& teil);

struct Ertragszeile {
    // Strecke ("Start → Ziel") oder Ladung.
    std::string name;
    std::size_t angenommen = 0;
    Ertrag ertrag;
};

// Die hoechstens plaetze Fahrten mit dem groessten Wert; bei Gleichstand bleibt die zuerst
// angebotene vorn. Fast jede Fahrt kostet nur einen Vergleich.
template <typename Wert>
class Bestenliste {
  public:
    explicit Bestenliste(std::size_t plaetze) : plaetze_(plaetze) {}

    void anbieten(Wert wert, const Fahrt& fahrt) {
        if (voll_ && !(wert > schwelle_)) return;
        einfuegen(wert, fahrt);
    }

    // Die besten hoechstens plaetze aus mehreren Listen, deren Fahrten in der Reihenfolge ihrer
    // Abschlusszeilen angeboten wurden: bei Gleichstand zwischen zwei Listen die mit der
    // frueheren Abschlusszeile, innerhalb einer Liste bleibt ihre Reihenfolge. Nie mehr, als die
    // kleinste Liste Plaetze hat.
    static std::vector<Fahrt> vereint(const std::vector<const Bestenliste*>& listen,
                                      std::size_t plaetze) {
        for (const Bestenliste* liste : listen) plaetze = std::min(plaetze, liste->plaetze_);
        std::vector<std::size_t> naechste(listen.size(), 0);
        std::vector<Fahrt> ergebnis;
        while (ergebnis.size() < plaetze) {
            const Eintrag* beste = nullptr;
            std::size_t von = 0;
            for (std::size_t i = 0; i < listen.size(); ++i) {
                if (naechste[i] == listen[i]->eintraege_.size()) continue;
                const Eintrag& kandidat = listen[i]->eintraege_[naechste[i]];
                if (beste == nullptr || vor(kandidat, *beste)) {
                    beste = &kandidat;
                    von = i;
                }
            }
            if (beste == nullptr) break;
            ergebnis.push_back(beste->fahrt);
            ++naechste[von];
        }
        return ergebnis;
    }

  private:
    struct Eintrag {
        Wert wert;
        Fahrt fahrt;
    };

    static bool vor(const Eintrag& a, const Eintrag& b) {
        if (a.wert > b.wert) return true;
        return !(b.wert > a.wert) && a.fahrt.abschlussZeile < b.fahrt.abschlussZeile;
    }

    void einfuegen(Wert wert, const Fahrt& fahrt) {
        if (plaetze_ == 0) return;
        std::size_t stelle = eintraege_.size();
        while (stelle > 0 && wert > eintraege_[stelle - 1].wert) --stelle;
        eintraege_.insert(eintraege_.begin() + static_cast<std::ptrdiff_t>(stelle), {wert, fahrt});
        if (eintraege_.size() > plaetze_) eintraege_.pop_back();
        voll_ = eintraege_.size() == plaetze_;
        schwelle_ = eintraege_.back().wert;
    }

    std::size_t plaetze_;
    std::vector<Eintrag> eintraege_;
    // Voll, muss ein neuer Wert die Schwelle, den Wert des letzten Platzes, uebertreffen.
    bool voll_ = false;
    Wert schwelle_{};
};

}  // namespace fuhrlog
