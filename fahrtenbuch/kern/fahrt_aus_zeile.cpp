#include "fahrtenbuch/kern/fahrt_aus_zeile.h"

#include <string>

namespace fuhrlog {

namespace {

// Beim "auftrag" hat durchsehen die Typen schon geprueft: Text oder fehlend (dann leer).
void textUebernehmen(const Feldsicht& text, std::string& ziel) {
    if (text.typ == Feldwert::Typ::text) {
        ziel.assign(text.text);
    } else {
        ziel.clear();
    }
}

}  // namespace

// Wie eine neue Fahrt, aber die Texte behalten ihren Speicher: eine Million Fahrten kosten so
// keine Million Anforderungen.
void zuruecksetzen(Fahrt& fahrt, bool mitAuftrag) {
    fahrt.mitAuftrag = mitAuftrag;
    fahrt.angenommen.clear();
    fahrt.von.clear();
    fahrt.nach.clear();
    fahrt.ladung.clear();
    fahrt.masseKg = 0;
    fahrt.karte.clear();
    fahrt.auftragZeile = 0;
    fahrt.ausgang = Ausgang::offen;
    fahrt.beendet.clear();
    fahrt.abschlussZeile = 0;
    fahrt.werte = Ablieferung{};
}

// Jedes Feld genau einmal, wie nach zuruecksetzen: die Texte des Auftrags werden ohnehin gleich
// ueberschrieben.
void auftragUebernehmen(Fahrt& fahrt, const Zeilensicht& felder, std::string_view zeit,
                        std::size_t zeile) {
    fahrt.mitAuftrag = true;
    fahrt.ausgang = Ausgang::offen;
    fahrt.beendet.clear();
    fahrt.abschlussZeile = 0;
    fahrt.werte = Ablieferung{};
    fahrt.angenommen.assign(zeit);
    textUebernehmen(felder.von, fahrt.von);
    textUebernehmen(felder.nach, fahrt.nach);
    textUebernehmen(felder.ladung, fahrt.ladung);
    textUebernehmen(felder.karte, fahrt.karte);
    fahrt.masseKg = ganzzahlAus(felder.masseKg);
    fahrt.auftragZeile = zeile;
}

}  // namespace fuhrlog
