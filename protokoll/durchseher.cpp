/*
 * Turns the parsed fields of an order line into Auftragsfelder and supplies the blank-line test
 * and rejection text for the walk. A missing field gets a default, but a present one of the wrong
 * type stops the reading with the reason in grund.
 */
#include "protokoll/durchseher.h"

namespace fuhrlog::durchsicht {

namespace {

// Die Texte eines Auftrags; fehlt einer, gilt er als leer.
bool auftragsText(const Feldwert& feld, std::string_view name, std::string& ziel,
                  std::string& grund) {
    if (feld.typ == Feldwert::Typ::fehlt) {
        ziel.clear();
        return true;
    }
    if (feld.typ != Feldwert::Typ::text) {
        grund = "Feld \"" + std::string(name) + "\" ist kein Text";
        return false;
    }
    ziel = feld.text;
    return true;
}

}  // namespace

bool istLeerzeile(std::string_view zeile) {
    return zeile.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::string unbrauchbar(std::string_view grund) {
    return "Die Datei enthaelt eine vollstaendige, aber unbrauchbare Zeile (" + std::string(grund) +
           "). Es wird nichts geschrieben und nichts geaendert.";
}

// A failure leaves auftrag partly overwritten, so Durchseher reads into neuerAuftrag_ and swaps
// only on success.
bool auftragLesen(const Zeilenfelder& felder, Auftragsfelder& auftrag, std::string& grund) {
    if (!auftragsText(felder.von, "von", auftrag.von, grund) ||
        !auftragsText(felder.nach, "nach", auftrag.nach, grund) ||
        !auftragsText(felder.ladung, "ladung", auftrag.ladung, grund) ||
        !auftragsText(felder.karte, "karte", auftrag.karte, grund))
        return false;
    // auftrag is reused between lines; without the reset a missing masseKg would keep an earlier
    // mass.
    auftrag.masseKg = 0;
    if (felder.masseKg.typ != Feldwert::Typ::fehlt) {
        if (!felder.masseKg.istZahl()) {
            grund = "Feld \"masseKg\" ist keine Zahl";
            return false;
        }
        auftrag.masseKg = ganzzahlAus(felder.masseKg);
    }
    return true;
}

}  // namespace fuhrlog::durchsicht
