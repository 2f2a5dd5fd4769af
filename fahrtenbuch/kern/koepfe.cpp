#include "fahrtenbuch/kern/koepfe.h"

#include <cstddef>
#include <string>

#include "fahrtenbuch/kern/fahrt_aus_zeile.h"
#include "protokoll/zeilenformat.h"

namespace fuhrlog {

namespace {

class Kopfleser {
  public:
    Kopfleser(Lesung& lesung, Kopfstand& stand, const Kopfschnitt& vorJederZeile)
        : lesung_(lesung), stand_(stand), vorJederZeile_(vorJederZeile) {}

    // Wie der Leser der Fahrten: die erste nicht leere Zeit, die Zeit der letzten Zeile, die
    // fremden Arten, und Zeit und Zeile des letzten Auftrags.
    void zeile(const GesehenerKopf& gesehen) {
        if (vorJederZeile_) vorJederZeile_(gesehen, stand_);
        if (!stand_.ersteNummer) stand_.ersteNummer = gesehen.kopf.seq;
        if (lesung_.ersteZeit.empty()) lesung_.ersteZeit.assign(gesehen.zeit);
        lesung_.letzteZeit.assign(gesehen.zeit);
        const std::string_view art = gesehen.kopf.art;
        if (art == artAuftrag) {
            stand_.letzte = Kopfstand::Letzte::auftrag;
            stand_.auftragZeile = gesehen.zeile;
            stand_.auftragVersatz = gesehen.versatz;
            stand_.auftragZeit.assign(gesehen.zeit);
        } else if (art == artAbgeliefert || art == artAbgebrochen) {
            stand_.letzte = Kopfstand::Letzte::abschluss;
        } else {
            ++lesung_.andereArten[std::string(art)];
        }
    }

  private:
    Lesung& lesung_;
    Kopfstand& stand_;
    const Kopfschnitt& vorJederZeile_;
};

}  // namespace

Lesung koepfeLesen(const Lesefunktion& lesen, Kopfstand* stand, const Kopfschnitt& vorJederZeile) {
    Lesung lesung;
    Kopfstand eigener;
    Kopfstand& ziel = stand != nullptr ? *stand : eigener;
    ziel = Kopfstand{};
    Kopfleser leser(lesung, ziel, vorJederZeile);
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
        fahrt.angenommen = ziel.auftragZeit;
        fahrt.von = felder->von;
        fahrt.nach = felder->nach;
        fahrt.ladung = felder->ladung;
        fahrt.masseKg = felder->masseKg;
        fahrt.karte = felder->karte;
        fahrt.auftragZeile = ziel.auftragZeile;
    }
    return lesung;
}

}  // namespace fuhrlog
