#include "protokoll/durchsicht.h"

#include "protokoll/auftragsschluessel.h"
#include "protokoll/jsontext.h"
#include "protokoll/zeilenformat.h"

namespace fuhrlog {

namespace {

bool istLeerzeile(std::string_view zeile) {
    return zeile.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::string unbrauchbar(std::string_view grund) {
    return "Die Datei enthaelt eine vollstaendige, aber unbrauchbare Zeile (" + std::string(grund) +
           "). Es wird nichts geschrieben und nichts geaendert.";
}

// Die Texte eines Auftrags; fehlt einer, gilt er als leer.
bool auftragsText(const nlohmann::json* eintrag, std::string_view feld, std::string_view& ziel,
                  std::string& grund) {
    if (eintrag == nullptr) return true;
    if (!eintrag->is_string()) {
        grund = "Feld \"" + std::string(feld) + "\" ist kein Text";
        return false;
    }
    ziel = eintrag->get_ref<const std::string&>();
    return true;
}

struct Auftragsfelder {
    std::string_view von, nach, ladung, karte;
    std::int64_t masseKg = 0;
};

bool auftragLesen(const Zeilenfelder& felder, Auftragsfelder& auftrag, std::string& grund) {
    if (!auftragsText(felder.von, "von", auftrag.von, grund) ||
        !auftragsText(felder.nach, "nach", auftrag.nach, grund) ||
        !auftragsText(felder.ladung, "ladung", auftrag.ladung, grund) ||
        !auftragsText(felder.karte, "karte", auftrag.karte, grund))
        return false;
    auftrag.masseKg = 0;
    if (felder.masseKg != nullptr) {
        if (!felder.masseKg->is_number()) {
            grund = "Feld \"masseKg\" ist keine Zahl";
            return false;
        }
        auftrag.masseKg = masseAlsGanzzahl(*felder.masseKg);
    }
    return true;
}

// Was von Zeile zu Zeile bleibt: der Kopf behaelt seinen Speicher, statt fuer jede Zeile neu
// anzulegen.
struct Arbeitsstand {
    Zeilenkopf kopf;
    Zeilenfelder felder;
    std::string grund;
    // Die Zeile des offenen Auftrags. Seinen Schluessel baut erst das Ende der Durchsicht: in
    // einem langen Fahrtenbuch waere fast jeder gebaute Schluessel gleich wieder verworfen.
    std::string_view offeneZeile;
    bool offen = false;
};

// Die Zeile hat alle Pruefungen schon bestanden; ein zweites Parsen ergibt denselben Wert.
void offenenAuftragEintragen(Arbeitsstand& stand, Durchsicht& ergebnis) {
    ergebnis.offenerAuftrag.reset();
    if (!stand.offen) return;
    nlohmann::json wert;
    Auftragsfelder auftrag;
    if (zeileLesen(stand.offeneZeile, wert, stand.kopf, stand.felder, stand.grund) &&
        auftragLesen(stand.felder, auftrag, stand.grund)) {
        ergebnis.offenerAuftrag = auftragsSchluesselBilden(
            auftrag.von, auftrag.nach, auftrag.ladung, auftrag.masseKg, auftrag.karte);
    }
}

// Eine vollstaendige, nicht leere Zeile auf den bisherigen Strom anwenden.
bool zeileAnwenden(std::string_view zeile, Durchsicht& ergebnis, std::string& fehler,
                   const ZeilenBeobachter& beobachter, std::size_t nummer, std::size_t versatz,
                   Arbeitsstand& stand) {
    // Der Wert lebt nur fuer diese Zeile: frei, bevor die naechste geparst wird.
    nlohmann::json wert;
    const Zeilenkopf& kopf = stand.kopf;
    if (!zeileLesen(zeile, wert, stand.kopf, stand.felder, stand.grund)) {
        fehler = unbrauchbar(stand.grund);
        return false;
    }
    if (ergebnis.stromkennung.empty()) {
        ergebnis.stromkennung = kopf.sid;
    } else if (kopf.sid != ergebnis.stromkennung) {
        fehler = "Die Datei enthaelt zwei verschiedene Stromkennungen (\"" + ergebnis.stromkennung +
                 "\" und \"" + kopf.sid + "\").";
        return false;
    }
    if (ergebnis.letzteNummer != 0 && kopf.seq <= ergebnis.letzteNummer) {
        fehler = "Die laufende Nummer faellt zurueck (" + ganzzahlText(kopf.seq) + " nach " +
                 ganzzahlText(ergebnis.letzteNummer) + ").";
        return false;
    }
    if (kopf.art == artAuftrag) {
        Auftragsfelder auftrag;
        if (!auftragLesen(stand.felder, auftrag, stand.grund)) {
            fehler = unbrauchbar(stand.grund);
            return false;
        }
        stand.offeneZeile = zeile;
        stand.offen = true;
    } else if (kopf.art == artAbgeliefert || kopf.art == artAbgebrochen) {
        stand.offen = false;
    }
    ergebnis.letzteNummer = kopf.seq;
    ++ergebnis.datensaetze;
    if (beobachter) beobachter(GeleseneZeile{kopf, wert, nummer, versatz});
    return true;
}

}  // namespace

bool durchsehen(std::string_view inhalt, Durchsicht& ergebnis, std::string& fehler,
                const ZeilenBeobachter& beobachter) {
    ergebnis = Durchsicht{};
    std::size_t anfang = 0;
    std::size_t nummer = 0;
    Arbeitsstand stand;
    while (anfang < inhalt.size()) {
        const std::size_t ende = inhalt.find('\n', anfang);
        if (ende == std::string_view::npos) break;
        ++nummer;
        const std::string_view zeile = inhalt.substr(anfang, ende - anfang);
        if (!istLeerzeile(zeile) &&
            !zeileAnwenden(zeile, ergebnis, fehler, beobachter, nummer, anfang, stand)) {
            ergebnis.fehlerZeile = nummer;
            ergebnis.fehlerVersatz = anfang;
            ergebnis.vollstaendigeLaenge = anfang;
            offenenAuftragEintragen(stand, ergebnis);
            return false;
        }
        anfang = ende + 1;
    }
    ergebnis.vollstaendigeLaenge = anfang;
    offenenAuftragEintragen(stand, ergebnis);
    return true;
}

}  // namespace fuhrlog
