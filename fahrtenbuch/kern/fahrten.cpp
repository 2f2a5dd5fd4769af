#include "fahrtenbuch/kern/fahrten.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fahrtenbuch/kern/fahrt_aus_zeile.h"
#include "fahrtenbuch/kern/koepfe.h"
#include "protokoll/auftragsschluessel.h"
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

class Leser {
  public:
    Leser(Lesung& lesung, const FahrtenZiel& ziel) : lesung_(lesung), ziel_(ziel) {}

    // Die Sichten gelten nur waehrend des Aufrufs: was bleibt, wird kopiert.
    void zeile(const GeseheneZeile& gelesen) {
        const std::string_view zeit = gelesen.felder.zeit.text;
        if (lesung_.ersteZeit.empty()) lesung_.ersteZeit.assign(zeit);
        const std::string_view art = gelesen.kopf.art;
        switch (artBestimmen(art)) {
            case Art::auftrag:
                auftrag(gelesen, zeit);
                letzteZeit_ = &offen_.angenommen;
                break;
            case Art::abgeliefert:
            case Art::abgebrochen:
                letzteZeit_ =
                    &abschluss(gelesen, zeit, artBestimmen(art) == Art::abgeliefert).beendet;
                break;
            case Art::andere:
                ++lesung_.andereArten[std::string(art)];
                andereZeit_.assign(zeit);
                letzteZeit_ = &andereZeit_;
                break;
        }
    }

    void beenden() {
        if (letzteZeit_ != nullptr) lesung_.letzteZeit = *letzteZeit_;
        if (!istOffen_) return;
        lesung_.offenerAuftrag = offen_;
        melden(offen_);
        istOffen_ = false;
    }

  private:
    void auftrag(const GeseheneZeile& gelesen, std::string_view zeit) {
        if (istOffen_) {
            offen_.ausgang = Ausgang::ohneAbschluss;
            melden(offen_);
        }
        istOffen_ = true;
        auftragUebernehmen(offen_, gelesen.felder, zeit, gelesen.zeile);
    }

    const Fahrt& abschluss(const GeseheneZeile& gelesen, std::string_view zeit, bool abgeliefert) {
        Fahrt& fahrt = istOffen_ ? offen_ : ohneAuftrag_;
        if (!istOffen_) zuruecksetzen(ohneAuftrag_, false);
        istOffen_ = false;
        fahrt.ausgang = abgeliefert ? Ausgang::abgeliefert : Ausgang::abgebrochen;
        fahrt.beendet.assign(zeit);
        fahrt.abschlussZeile = gelesen.zeile;
        if (abgeliefert) {
            const Zeilensicht& felder = gelesen.felder;
            fahrt.werte.streckeKm = kommazahl(felder.streckeKm);
            fahrt.werte.fahrzeitMinuten = ganzzahl(felder.fahrzeitMinuten);
            fahrt.werte.erloesCents = ganzzahl(felder.erloesCents);
            fahrt.werte.schadenProzent = kommazahl(felder.schadenProzent);
        }
        melden(fahrt);
        return fahrt;
    }

    void melden(const Fahrt& fahrt) {
        if (ziel_) ziel_(fahrt);
    }

    Lesung& lesung_;
    const FahrtenZiel& ziel_;
    Fahrt offen_;
    bool istOffen_ = false;
    Fahrt ohneAuftrag_;
    // Die Zeit der letzten Zeile steht schon in einer Fahrt; kopiert wird sie erst am Ende.
    const std::string* letzteZeit_ = nullptr;
    std::string andereZeit_;
};

}  // namespace

Lesung fahrtenLesen(const Lesefunktion& lesen, const FahrtenZiel& ziel) {
    // Ohne Ziel zaehlen nur Kopf und Zeit jeder Zeile; das spart den Blick auf die Felder.
    if (!ziel) return koepfeLesen(lesen);
    Lesung lesung;
    Leser leser(lesung, ziel);
    lesung.brauchbar =
        stueckweiseSichten(lesen, lesung.durchsicht, lesung.fehler,
                           [&leser](const GeseheneZeile& zeile) { leser.zeile(zeile); });
    leser.beenden();
    lesung.groesse = lesung.durchsicht.gelesen;
    if (lesung.brauchbar) lesung.restBytes = lesung.groesse - lesung.durchsicht.vollstaendigeLaenge;
    return lesung;
}

Lesung fahrtenLesen(std::string_view inhalt, const FahrtenZiel& ziel) {
    return fahrtenLesen(
        [inhalt](std::uint64_t versatz, char* puffer, std::size_t laenge, std::size_t& gelesen) {
            const std::size_t ab = std::min<std::uint64_t>(versatz, inhalt.size());
            gelesen = std::min(laenge, inhalt.size() - ab);
            inhalt.copy(puffer, gelesen, ab);
            return true;
        },
        ziel);
}

void LetzteFahrten::aufnehmen(const Fahrt& fahrt) {
    ++gesamt_;
    if (plaetze_ == 0) return;
    if (ring_.size() < plaetze_) {
        ring_.push_back(fahrt);
        return;
    }
    ring_[naechster_] = fahrt;
    naechster_ = (naechster_ + 1) % plaetze_;
}

std::vector<Fahrt> LetzteFahrten::neuesteZuerst() const {
    std::vector<Fahrt> liste;
    liste.reserve(ring_.size());
    // naechster_ zeigt auf die aelteste, sobald der Ring voll ist.
    for (std::size_t i = ring_.size(); i > 0; --i) {
        liste.push_back(ring_[(naechster_ + i - 1) % ring_.size()]);
    }
    return liste;
}

std::string_view ausgangText(Ausgang ausgang) {
    switch (ausgang) {
        case Ausgang::abgeliefert:
            return "abgeliefert";
        case Ausgang::abgebrochen:
            return "abgebrochen";
        case Ausgang::offen:
            return "offen";
        case Ausgang::ohneAbschluss:
            return "ohne Abschluss";
    }
    return "";
}

}  // namespace fuhrlog
