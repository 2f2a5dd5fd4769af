#include <cstring>
#include <string>

#include "erfassung/attribute.h"
#include "erfassung/erfassung.h"
#include "protokoll/auftragsschluessel.h"
#include "protokoll/jsontext.h"

namespace fuhrlog {

namespace {

bool istAuftragsKonfiguration(const scs::EreignisInfo& info) {
    return info.id != nullptr && std::strcmp(info.id, "job") == 0;
}

bool listeLeer(const scs::BenannterWert* liste) {
    return liste == nullptr || liste->name == nullptr;
}

void auftragErfassen(const scs::BenannterWert* liste, const Erfassungsziel& ziel) {
    // Das Fahrtenbuch ersetzt kaputtes UTF-8, bevor es schreibt; der Vergleich braucht dieselben
    // Bytes, sonst wuerde ein solcher Auftrag bei jeder Wiederholung neu geschrieben.
    const std::string von = utf8Ersetzen(textAttribut(liste, "source.city"));
    const std::string nach = utf8Ersetzen(textAttribut(liste, "destination.city"));
    const std::string ladung = utf8Ersetzen(textAttribut(liste, "cargo"));
    const std::int64_t masseKg = rundeKaufmaennisch(zahlAttribut(liste, "cargo.mass"));

    // Der Wirt wiederholt die Konfiguration, auch nach einem Neuladen: nur ein anderer Auftrag
    // als der zuletzt geschriebene wird eine Zeile.
    const std::string schluessel =
        auftragsSchluesselBilden(von, nach, ladung, masseKg, ziel.spielKennung);
    if (ziel.protokoll.letzterAuftrag && *ziel.protokoll.letzterAuftrag == schluessel) return;

    std::string fehler;
    if (!ziel.protokoll.schreibeAuftrag(von, nach, ladung, masseKg, ziel.spielKennung, fehler)) {
        ziel.melden(scs::kLogFehler, "Auftrag nicht geschrieben: " + fehler);
    }
}

}  // namespace

void konfigurationErfassen(const scs::EreignisInfo* info, const Erfassungsziel& ziel) {
    if (info == nullptr || !istAuftragsKonfiguration(*info)) return;
    // Eine leere "job"-Konfiguration heisst: kein Auftrag aktiv. Derselbe Auftrag danach ist
    // ein neuer.
    if (listeLeer(info->attribute)) {
        ziel.protokoll.letzterAuftrag.reset();
        return;
    }
    auftragErfassen(info->attribute, ziel);
}

}  // namespace fuhrlog
