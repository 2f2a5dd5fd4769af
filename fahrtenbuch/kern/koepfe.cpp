#include "fahrtenbuch/kern/koepfe.h"

#include <cstddef>
#include <string>

#include "fahrtenbuch/kern/fahrt_aus_zeile.h"
#include "protokoll/zeilenformat.h"

namespace fuhrlog {

namespace {

// Was von einem "auftrag" bleibt, bis ein Abschluss kommt; seine Felder hat die Durchsicht.
struct OffenerAuftrag {
    std::size_t zeile = 0;
    std::string zeit;
};

class Kopfleser {
  public:
    explicit Kopfleser(Lesung& lesung) : lesung_(lesung) {}

    // Wie der Leser der Fahrten: die erste nicht leere Zeit, die Zeit der letzten Zeile, die
    // fremden Arten, und Zeit und Zeile des letzten Auftrags.
    void zeile(const GesehenerKopf& gesehen) {
        if (lesung_.ersteZeit.empty()) lesung_.ersteZeit.assign(gesehen.zeit);
        lesung_.letzteZeit.assign(gesehen.zeit);
        const std::string_view art = gesehen.kopf.art;
        if (art == artAuftrag) {
            offen_.zeile = gesehen.zeile;
            offen_.zeit.assign(gesehen.zeit);
        } else if (art != artAbgeliefert && art != artAbgebrochen) {
            ++lesung_.andereArten[std::string(art)];
        }
    }

    const OffenerAuftrag& offen() const { return offen_; }

  private:
    Lesung& lesung_;
    OffenerAuftrag offen_;
};

}  // namespace

Lesung koepfeLesen(const Lesefunktion& lesen) {
    Lesung lesung;
    Kopfleser leser(lesung);
    lesung.brauchbar =
        stueckweiseKoepfeSehen(lesen, lesung.durchsicht, lesung.fehler,
                               [&leser](const GesehenerKopf& kopf) { leser.zeile(kopf); });
    lesung.groesse = lesung.durchsicht.gelesen;
    if (lesung.brauchbar) lesung.restBytes = lesung.groesse - lesung.durchsicht.vollstaendigeLaenge;
    // Offen ist der letzte Auftrag, wenn die Durchsicht ihn so sieht; dieselben Felder, die der
    // Leser der Fahrten aus seiner Zeile naehme.
    if (const auto& felder = lesung.durchsicht.offeneFelder) {
        Fahrt& fahrt = lesung.offenerAuftrag.emplace();
        zuruecksetzen(fahrt, true);
        fahrt.angenommen = leser.offen().zeit;
        fahrt.von = felder->von;
        fahrt.nach = felder->nach;
        fahrt.ladung = felder->ladung;
        fahrt.masseKg = felder->masseKg;
        fahrt.karte = felder->karte;
        fahrt.auftragZeile = leser.offen().zeile;
    }
    return lesung;
}

}  // namespace fuhrlog
