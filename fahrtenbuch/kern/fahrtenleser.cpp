/*
 * Pairs each order with the closing record that follows it and reports the resulting trip to the
 * target. One order at most is open at a time: a closing record completes it, a further order ends
 * it as ohneAbschluss, and the end of the book reports it still open. For a section, offenSetzen
 * comes before the first line and abschnittBeenden replaces beenden. Trip objects are reused from
 * line to line, so the target must copy what it wants to keep.
 */
#include "fahrtenbuch/kern/fahrtenleser.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "fahrtenbuch/kern/fahrt_aus_zeile.h"
#include "protokoll/zeilenformat.h"

namespace fuhrlog {

namespace {

std::optional<double> kommazahl(const Feldsicht& zahl) {
    double ergebnis = 0;
    switch (zahl.typ) {
        case Feldwert::Typ::ohneVorzeichen:
            ergebnis = static_cast<double>(zahl.ohneVorzeichen);
            break;
        case Feldwert::Typ::mitVorzeichen:
            ergebnis = static_cast<double>(zahl.mitVorzeichen);
            break;
        case Feldwert::Typ::bruch:
            ergebnis = zahl.bruch;
            break;
        default:
            return std::nullopt;
    }
    // NaN and infinity count as missing, since a sum that took one in would never become finite
    // again.
    if (!std::isfinite(ergebnis)) return std::nullopt;
    return ergebnis;
}

std::optional<std::int64_t> ganzzahl(const Feldsicht& zahl) {
    if (!zahl.istZahl()) return std::nullopt;
    return ganzzahlAus(zahl);
}

enum class Art : std::uint8_t { auftrag, abgeliefert, abgebrochen, andere };

bool gleich(std::string_view text, std::string_view art) {
    return text.size() == art.size() && std::memcmp(text.data(), art.data(), art.size()) == 0;
}

// Je Datensatz: die Laenge trennt "auftrag" von den Abschluessen; Vergleiche fester Laenge
// setzt der Uebersetzer ohne Aufruf um.
Art artBestimmen(std::string_view art) {
    if (art.size() == artAuftrag.size())
        return gleich(art, artAuftrag) ? Art::auftrag : Art::andere;
    if (gleich(art, artAbgeliefert)) return Art::abgeliefert;
    if (gleich(art, artAbgebrochen)) return Art::abgebrochen;
    return Art::andere;
}

}  // namespace

void Fahrtenleser::offenSetzen(const Fahrt& auftrag) {
    offen_ = auftrag;
    istOffen_ = true;
}

void Fahrtenleser::zeile(const GeseheneZeile& gelesen) {
    const std::string_view zeit = gelesen.felder.zeit.text;
    if (lesung_.ersteZeit.empty()) lesung_.ersteZeit.assign(zeit);
    const std::string_view art = gelesen.kopf.art;
    switch (artBestimmen(art)) {
        case Art::auftrag:
            auftrag(gelesen, zeit);
            // Points into a member that the next order or closing record may overwrite; that is
            // harmless because each line sets the pointer anew.
            letzteZeit_ = &offen_.angenommen;
            break;
        case Art::abgeliefert:
        case Art::abgebrochen:
            letzteZeit_ = &abschluss(gelesen, zeit, artBestimmen(art) == Art::abgeliefert).beendet;
            break;
        case Art::andere:
            ++lesung_.andereArten[std::string(art)];
            andereZeit_.assign(zeit);
            letzteZeit_ = &andereZeit_;
            break;
    }
}

void Fahrtenleser::beenden() {
    // Still null when no line was seen; letzteZeit then stays as it was.
    if (letzteZeit_ != nullptr) lesung_.letzteZeit = *letzteZeit_;
    if (!istOffen_) return;
    lesung_.offenerAuftrag = offen_;
    melden(offen_);
    // A second call therefore reports no trip twice.
    istOffen_ = false;
}

void Fahrtenleser::abschnittBeenden() {
    if (letzteZeit_ != nullptr) lesung_.letzteZeit = *letzteZeit_;
    istOffen_ = false;
}

void Fahrtenleser::auftrag(const GeseheneZeile& gelesen, std::string_view zeit) {
    // The old order must go out first, because auftragUebernehmen overwrites the same offen_.
    if (istOffen_) {
        offen_.ausgang = Ausgang::ohneAbschluss;
        melden(offen_);
    }
    istOffen_ = true;
    auftragUebernehmen(offen_, gelesen.felder, zeit, zeilenVersatz_ + gelesen.zeile);
}

const Fahrt& Fahrtenleser::abschluss(const GeseheneZeile& gelesen, std::string_view zeit,
                                     bool abgeliefert) {
    // After order, delivery, delivery, the second delivery finds nothing open and goes into
    // ohneAuftrag_, with mitAuftrag false. That object still holds the previous unmatched closing
    // record and is reset first; offen_ had its closing fields cleared when the order was taken
    // over.
    Fahrt& fahrt = istOffen_ ? offen_ : ohneAuftrag_;
    if (!istOffen_) zuruecksetzen(ohneAuftrag_, false);
    istOffen_ = false;
    fahrt.ausgang = abgeliefert ? Ausgang::abgeliefert : Ausgang::abgebrochen;
    fahrt.beendet.assign(zeit);
    fahrt.abschlussZeile = zeilenVersatz_ + gelesen.zeile;
    if (abgeliefert) {
        const Zeilensicht& felder = gelesen.felder;
        fahrt.werte.streckeKm = kommazahl(felder.streckeKm);
        fahrt.werte.fahrzeitMinuten = ganzzahl(felder.fahrzeitMinuten);
        fahrt.werte.erloesCents = ganzzahl(felder.erloesCents);
        fahrt.werte.schadenProzent = kommazahl(felder.schadenProzent);
    }
    melden(fahrt);
    // Refers to a member, not a local, so zeile can keep a pointer to its beendet after the call.
    return fahrt;
}

}  // namespace fuhrlog
