/*
 * Merges partial totals: adding an Ertrag also merges its nested Satz, and cents saturate at the
 * int64 limits, after which the merge order can change the result.
 */
#include "fahrtenbuch/kern/ertraege.h"

namespace fuhrlog {

void satzHinzuzaehlen(Satz& ziel, const Satz& teil) {
    ziel.streckeKm += teil.streckeKm;
    ziel.erloesCents = gesaettigtAddieren(ziel.erloesCents, teil.erloesCents);
}

void ertragHinzuzaehlen(Ertrag& ziel, const Ertrag& teil) {
    ziel.abgeliefert += teil.abgeliefert;
    ziel.streckeKm += teil.streckeKm;
    ziel.erloesCents = gesaettigtAddieren(ziel.erloesCents, teil.erloesCents);
    satzHinzuzaehlen(ziel.satz, teil.satz);
}

}  // namespace fuhrlog
