// Die Felder einer Zeile des Schreibers fuer einen Beobachter, aus dem, was der Blick ohne Kopie
// gesehen hat: dieselben Werte wie der schnelle Leser mit Kopie, ohne die Zeile noch einmal zu
// lesen. Texte gehen mit einer Zuweisung in die Felder, die ihren Speicher behalten.
#include <string>
#include <string_view>

#include "protokoll/schreiberwege.h"
#include "protokoll/zeilenformat.h"
#include "protokoll/zeilenwege.h"

namespace fuhrlog {

namespace {

using namespace schreiber;

int hexWert(char zeichen) {
    return zeichen <= '9' ? zeichen - '0' : zeichen - 'a' + 10;
}

// Nur die Maskierungen, die der Blick zulaesst: \" \\ \t \n \r und \u00XX.
void entmaskieren(std::string_view roh, std::string& ziel) {
    for (std::size_t i = 0; i < roh.size(); ++i) {
        if (roh[i] != '\\') {
            ziel += roh[i];
            continue;
        }
        const char art = roh[++i];
        if (art == 'u') {
            ziel += static_cast<char>(hexWert(roh[i + 3]) * 16 + hexWert(roh[i + 4]));
            i += 4;
        } else {
            ziel += art == 't' ? '\t' : art == 'n' ? '\n' : art == 'r' ? '\r' : art;
        }
    }
}

void textSetzen(Feldwert& feld, std::string_view text) {
    feld.setzen(Feldwert::Typ::text);
    feld.text.assign(text.data(), text.size());
}

void textSetzen(Feldwert& feld, const Rohtext& text) {
    if (!text.maskiert) return textSetzen(feld, text.roh);
    feld.setzen(Feldwert::Typ::text);
    entmaskieren(text.roh, feld.text);
}

// Wie der schnelle Leser mit Kopie: ohne Minus ohne Vorzeichen, sonst mit.
void zahlSetzen(Feldwert& feld, const Ganzzahl& zahl) {
    if (zahl.negativ) {
        feld.setzen(Feldwert::Typ::mitVorzeichen);
        feld.mitVorzeichen = static_cast<std::int64_t>(0 - zahl.betrag);
    } else {
        feld.setzen(Feldwert::Typ::ohneVorzeichen);
        feld.ohneVorzeichen = zahl.betrag;
    }
}

void bruchSetzen(Feldwert& feld, double wert) {
    feld.setzen(Feldwert::Typ::bruch);
    feld.bruch = wert;
}

std::string_view artText(Schreiberart art) {
    switch (art) {
        case Schreiberart::auftrag:
            return artAuftrag;
        case Schreiberart::abgeliefert:
            return artAbgeliefert;
        case Schreiberart::abgebrochen:
            break;
    }
    return artAbgebrochen;
}

// Jedes Feld wird genau einmal gesetzt oder geleert, wie nach Zeilenfelder::leeren.
void auftragSetzen(const Rohwerte* werte, Zeilenfelder& felder) {
    if (werte == nullptr) {
        for (Feldwert* feld :
             {&felder.von, &felder.nach, &felder.ladung, &felder.masseKg, &felder.karte})
            feld->leeren();
        return;
    }
    textSetzen(felder.von, werte->von);
    textSetzen(felder.nach, werte->nach);
    textSetzen(felder.ladung, werte->ladung);
    zahlSetzen(felder.masseKg, werte->masseKg);
    textSetzen(felder.karte, werte->karte);
}

void ablieferungSetzen(const Rohwerte* werte, Zeilenfelder& felder) {
    if (werte == nullptr) {
        for (Feldwert* feld : {&felder.streckeKm, &felder.fahrzeitMinuten, &felder.erloesCents,
                               &felder.schadenProzent})
            feld->leeren();
        return;
    }
    bruchSetzen(felder.streckeKm, werte->streckeKm);
    zahlSetzen(felder.fahrzeitMinuten, werte->fahrzeitMinuten);
    zahlSetzen(felder.erloesCents, werte->erloesCents);
    bruchSetzen(felder.schadenProzent, werte->schadenProzent);
}

}  // namespace

bool schreiberzeileLesen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                         Schreiberkopf& kopf, Zeilenfelder& felder, Zeilenkopf& zeilenkopf,
                         const char*& zeilenvorschub) {
    Rohwerte werte;
    if (!schrittweisePruefen<true>(anfang, ende, bekannterAnfang, kopf, zeilenvorschub, werte))
        return false;
    felder.v.setzen(Feldwert::Typ::ohneVorzeichen);
    felder.v.ohneVorzeichen = formatFassung;
    textSetzen(felder.sid, kopf.sid);
    felder.seq.setzen(Feldwert::Typ::ohneVorzeichen);
    felder.seq.ohneVorzeichen = kopf.seq;
    textSetzen(felder.zeit, werte.zeit);
    textSetzen(felder.art, artText(kopf.art));
    auftragSetzen(kopf.art == Schreiberart::auftrag ? &werte : nullptr, felder);
    ablieferungSetzen(kopf.art == Schreiberart::abgeliefert ? &werte : nullptr, felder);
    zeilenkopf.sid.assign(kopf.sid.data(), kopf.sid.size());
    zeilenkopf.seq = kopf.seq;
    zeilenkopf.art.assign(felder.art.text);
    return true;
}

}  // namespace fuhrlog
