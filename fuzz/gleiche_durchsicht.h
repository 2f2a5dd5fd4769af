// Zwei Durchsichten derselben Bytes: Zahlen, Stellen, Stromkennung und offener Auftrag gleich.
#pragma once

#include "fuzz/sicherstellen.h"
#include "protokoll/durchsicht.h"

namespace fuhrlog::fuzz {

// Checks member by member, so a failure points at the one that differs. Verdict and message are
// not part of Durchsicht; callers compare them separately. The function gleich in
// fuzz/oeffnen_fuzz.cpp lists the same members, so a new one belongs in both.
inline void gleicheDurchsicht(const Durchsicht& x, const Durchsicht& y) {
    FUHRLOG_SICHER(x.stromkennung == y.stromkennung);
    FUHRLOG_SICHER(x.letzteNummer == y.letzteNummer);
    FUHRLOG_SICHER(x.offenerAuftrag == y.offenerAuftrag);
    FUHRLOG_SICHER(x.datensaetze == y.datensaetze);
    FUHRLOG_SICHER(x.vollstaendigeLaenge == y.vollstaendigeLaenge);
    FUHRLOG_SICHER(x.gelesen == y.gelesen);
    FUHRLOG_SICHER(x.fehlerZeile == y.fehlerZeile);
    FUHRLOG_SICHER(x.fehlerVersatz == y.fehlerVersatz);
    FUHRLOG_SICHER(x.fehlerStelle == y.fehlerStelle);
    FUHRLOG_SICHER(x.lesefehler == y.lesefehler);
}

}  // namespace fuhrlog::fuzz
