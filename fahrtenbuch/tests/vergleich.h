// Feld fuer Feld gleich: Fahrten und Lesungen zweier Wege des Lesens.
#pragma once

#include <gtest/gtest.h>

#include "fahrtenbuch/kern/fahrten.h"

namespace fuhrlog {

// Compares two trips, or two whole readings, with one gtest check per field, so a failing field
// does not hide the others and the output names the ones that differ. gleicheLesung works through
// the Durchsicht and the remaining values first, then hands an open order on to gleicheFahrt.
// Neither returns anything: a mismatch shows up as a failure of the running test.
inline void gleicheFahrt(const Fahrt& a, const Fahrt& b) {
    EXPECT_EQ(a.mitAuftrag, b.mitAuftrag);
    EXPECT_EQ(a.angenommen, b.angenommen);
    EXPECT_EQ(a.von, b.von);
    EXPECT_EQ(a.nach, b.nach);
    EXPECT_EQ(a.ladung, b.ladung);
    EXPECT_EQ(a.masseKg, b.masseKg);
    EXPECT_EQ(a.karte, b.karte);
    EXPECT_EQ(a.auftragZeile, b.auftragZeile);
    EXPECT_EQ(a.ausgang, b.ausgang);
    EXPECT_EQ(a.beendet, b.beendet);
    EXPECT_EQ(a.abschlussZeile, b.abschlussZeile);
    EXPECT_EQ(a.werte.streckeKm, b.werte.streckeKm);
    EXPECT_EQ(a.werte.fahrzeitMinuten, b.werte.fahrzeitMinuten);
    EXPECT_EQ(a.werte.erloesCents, b.werte.erloesCents);
    EXPECT_EQ(a.werte.schadenProzent, b.werte.schadenProzent);
}

inline void gleicheLesung(const Lesung& a, const Lesung& b) {
    EXPECT_EQ(a.brauchbar, b.brauchbar);
    EXPECT_EQ(a.fehler, b.fehler);
    const Durchsicht& x = a.durchsicht;
    const Durchsicht& y = b.durchsicht;
    EXPECT_EQ(x.stromkennung, y.stromkennung);
    EXPECT_EQ(x.datensaetze, y.datensaetze);
    EXPECT_EQ(x.letzteNummer, y.letzteNummer);
    EXPECT_EQ(x.offenerAuftrag, y.offenerAuftrag);
    // Compares only whether both sides hold open fields, not what is in them.
    EXPECT_EQ(x.offeneFelder.has_value(), y.offeneFelder.has_value());
    EXPECT_EQ(x.vollstaendigeLaenge, y.vollstaendigeLaenge);
    EXPECT_EQ(x.gelesen, y.gelesen);
    EXPECT_EQ(x.fehlerZeile, y.fehlerZeile);
    EXPECT_EQ(x.fehlerVersatz, y.fehlerVersatz);
    EXPECT_EQ(x.fehlerStelle, y.fehlerStelle);
    EXPECT_EQ(x.lesefehler, y.lesefehler);
    EXPECT_EQ(a.groesse, b.groesse);
    EXPECT_EQ(a.restBytes, b.restBytes);
    EXPECT_EQ(a.andereArten, b.andereArten);
    EXPECT_EQ(a.ersteZeit, b.ersteZeit);
    EXPECT_EQ(a.letzteZeit, b.letzteZeit);
    // ASSERT leaves this function when just one side has an open order, because the next line
    // dereferences both. The caller keeps running; two empty sides count as equal.
    ASSERT_EQ(a.offenerAuftrag.has_value(), b.offenerAuftrag.has_value());
    if (a.offenerAuftrag) gleicheFahrt(*a.offenerAuftrag, *b.offenerAuftrag);
}

}  // namespace fuhrlog
