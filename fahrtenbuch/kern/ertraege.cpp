#include "fahrtenbuch/kern/ertraege.h"

#include <limits>

namespace fuhrlog {

std::int64_t gesaettigtAddieren(std::int64_t a, std::int64_t b) {
    std::int64_t summe = 0;
    if (!__builtin_add_overflow(a, b, &summe)) return summe;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

void satzZaehlen(Satz& satz, const Ablieferung& werte) {
    if (!werte.streckeKm || !werte.erloesCents) return;
    satz.streckeKm += *werte.streckeKm;
    satz.erloesCents = gesaettigtAddieren(satz.erloesCents, *werte.erloesCents);
}

void satzHinzuzaehlen(Satz& ziel, const Satz& teil) {
    ziel.streckeKm += teil.streckeKm;
    ziel.erloesCents = gesaettigtAddieren(ziel.erloesCents, teil.erloesCents);
}

void ertragZaehlen(Ertrag& ertrag, const Ablieferung& werte) {
    ++ertrag.abgeliefert;
    if (werte.streckeKm) ertrag.streckeKm += *werte.streckeKm;
    if (werte.erloesCents) {
        ertrag.erloesCents = gesaettigtAddieren(ertrag.erloesCents, *werte.erloesCents);
    }
    satzZaehlen(ertrag.satz, werte);
}

void ertragHinzuzaehlen(Ertrag& ziel, const Ertrag& teil) {
    ziel.abgeliefert += teil.abgeliefert;
    ziel.streckeKm += teil.streckeKm;
    ziel.erloesCents = gesaettigtAddieren(ziel.erloesCents, teil.erloesCents);
    satzHinzuzaehlen(ziel.satz, teil.satz);
}

}  // namespace fuhrlog
