// Die Felder einer Zeile des Schreibers fuer einen Beobachter, aus dem, was der Blick ohne Kopie
// gesehen hat: dieselben Werte wie der schnelle Leser mit Kopie, ohne die Zeile noch einmal zu
// lesen. Als Feldwert gehen Texte mit einer Zuweisung in Felder, die ihren Speicher behalten;
// als Sicht zeigen sie in die Zeile.
#include <string>
#include <string_view>

#include "protokoll/schreiberwege.h"
#include "protokoll/zeilenformat.h"
#include "protokoll/zeilenwege.h"

namespace fuhrlog {

namespace {

using namespace schreiber;

// Expects a lowercase hex digit; the check admits no others in an escape. '7' gives 7, 'b' gives
// 98 - 97 + 10 = 11.
int hexWert(char zeichen) {
    return zeichen <= '9' ? zeichen - '0' : zeichen - 'a' + 10;
}

void textSetzen(Feldwert& feld, std::string_view text) {
    feld.setzen(Feldwert::Typ::text);
    feld.text.assign(text.data(), text.size());
}

void textSetzen(Feldsicht& feld, std::string_view text) {
    feld.setzen(Feldwert::Typ::text);
    feld.text = text;
}

// Ein Text der Zeile in einen Feldwert; Maskierungen werden in seinem Speicher aufgeloest.
struct InsFeld {
    void operator()(Feldwert& feld, const Rohtext& text, std::string Entmaskiert::*) const {
        if (!text.maskiert) return textSetzen(feld, text.roh);
        feld.setzen(Feldwert::Typ::text);
        entmaskieren(text.roh, feld.text);
    }
};

// Ein Text der Zeile als Sicht; Maskierungen werden im Platz des Felds in puffer aufgeloest.
struct AlsSicht {
    // Each text field has its own string here, so several escaped texts in one line do not
    // overwrite one another. The views point into these strings and go stale when puffer is used
    // for another line.
    Entmaskiert& puffer;
    void operator()(Feldsicht& feld, const Rohtext& text, std::string Entmaskiert::*platz) const {
        if (!text.maskiert) return textSetzen(feld, text.roh);
        std::string& ziel = puffer.*platz;
        // entmaskieren only appends, so the text of an earlier line has to go first.
        ziel.clear();
        entmaskieren(text.roh, ziel);
        textSetzen(feld, ziel);
    }
};

// Wie der schnelle Leser mit Kopie: ohne Minus ohne Vorzeichen, sonst mit.
template <class Feld>
void zahlSetzen(Feld& feld, const Ganzzahl& zahl) {
    if (zahl.negativ) {
        feld.setzen(Feldwert::Typ::mitVorzeichen);
        // The subtraction wraps in unsigned arithmetic: amount 5 gives -5, and 2^63, the largest
        // the check admits after a minus, gives -2^63 without a signed overflow.
        feld.mitVorzeichen = static_cast<std::int64_t>(0 - zahl.betrag);
    } else {
        feld.setzen(Feldwert::Typ::ohneVorzeichen);
        feld.ohneVorzeichen = zahl.betrag;
    }
}

template <class Feld>
void bruchSetzen(Feld& feld, double wert) {
    feld.setzen(Feldwert::Typ::bruch);
    feld.bruch = wert;
}

// Jedes Feld wird genau einmal gesetzt oder geleert, wie nach Zeilenfelder::leeren.
template <class Felder, class Text>
void auftragSetzen(const Rohwerte* werte, Felder& felder, const Text& text) {
    // Null means the line is of another kind. A caller may reuse the fields from line to line, so
    // they are emptied or an earlier order would show through.
    if (werte == nullptr) {
        for (auto* feld :
             {&felder.von, &felder.nach, &felder.ladung, &felder.masseKg, &felder.karte})
            feld->leeren();
        return;
    }
    text(felder.von, werte->von, &Entmaskiert::von);
    text(felder.nach, werte->nach, &Entmaskiert::nach);
    text(felder.ladung, werte->ladung, &Entmaskiert::ladung);
    zahlSetzen(felder.masseKg, werte->masseKg);
    text(felder.karte, werte->karte, &Entmaskiert::karte);
}

template <class Felder>
void ablieferungSetzen(const Rohwerte* werte, Felder& felder) {
    if (werte == nullptr) {
        for (auto* feld : {&felder.streckeKm, &felder.fahrzeitMinuten, &felder.erloesCents,
                           &felder.schadenProzent})
            feld->leeren();
        return;
    }
    bruchSetzen(felder.streckeKm, werte->streckeKm);
    zahlSetzen(felder.fahrzeitMinuten, werte->fahrzeitMinuten);
    zahlSetzen(felder.erloesCents, werte->erloesCents);
    bruchSetzen(felder.schadenProzent, werte->schadenProzent);
}

template <class Felder, class Text>
void felderSetzen(const Schreiberkopf& kopf, const Rohwerte& werte, Felder& felder,
                  const Text& text) {
    felder.v.setzen(Feldwert::Typ::ohneVorzeichen);
    felder.v.ohneVorzeichen = formatFassung;
    // The check allows no escapes in the id, so its raw bytes are already the text.
    textSetzen(felder.sid, kopf.sid);
    felder.seq.setzen(Feldwert::Typ::ohneVorzeichen);
    felder.seq.ohneVorzeichen = kopf.seq;
    text(felder.zeit, werte.zeit, &Entmaskiert::zeit);
    textSetzen(felder.art, artText(kopf.art));
    // At most one of these two calls gets values; a cancellation empties both groups.
    auftragSetzen(kopf.art == Schreiberart::auftrag ? &werte : nullptr, felder, text);
    ablieferungSetzen(kopf.art == Schreiberart::abgeliefert ? &werte : nullptr, felder);
}

}  // namespace

// Nur die Maskierungen, die der Blick zulaesst: \" \\ \t \n \r und \u00XX.
void schreiber::entmaskieren(std::string_view roh, std::string& ziel) {
    // Appends to ziel and reads ahead without bounds checks, so roh must have passed the check,
    // which refuses a cut-off escape.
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

// On false, felder and zeilenkopf keep their content, but kopf may be partly overwritten, because
// the check writes into it as it advances. On true, zeilenvorschub points at the line feed itself.
bool schreiberzeileLesen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                         Schreiberkopf& kopf, Zeilenfelder& felder, Zeilenkopf& zeilenkopf,
                         const char*& zeilenvorschub) {
    Rohwerte werte;
    if (!schrittweisePruefen<true>(anfang, ende, bekannterAnfang, kopf, zeilenvorschub, &werte))
        return false;
    felderSetzen(kopf, werte, felder, InsFeld{});
    zeilenkopf.sid.assign(kopf.sid.data(), kopf.sid.size());
    zeilenkopf.seq = kopf.seq;
    // Reads the field that felderSetzen has just filled, so it has to come after that call.
    zeilenkopf.art.assign(felder.art.text);
    return true;
}

// The views hold only while the line, puffer and bekannterAnfang stay unchanged: if the line
// starts with bekannterAnfang, kopf.sid points into that and not into the line.
bool schreiberzeileSehen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                         Schreiberkopf& kopf, Zeilensicht& sicht, Entmaskiert& puffer,
                         const char*& zeilenvorschub) {
    Rohwerte werte;
    if (!schrittweisePruefen<true>(anfang, ende, bekannterAnfang, kopf, zeilenvorschub, &werte))
        return false;
    felderSetzen(kopf, werte, sicht, AlsSicht{puffer});
    return true;
}

namespace {

// Ein Text einer Zeile des Schreibers in eine Sicht, deren Feld schon ein Text ist.
void nurTextSetzen(Feldsicht& feld, const Rohtext& text, std::string& puffer) {
    if (!text.maskiert) {
        feld.text = text.roh;
        return;
    }
    puffer.clear();
    schreiber::entmaskieren(text.roh, puffer);
    feld.text = puffer;
}

}  // namespace

// Prepares one view per kind, with its types set and the fields of the other kinds empty, so that
// sehen only has to replace values. The enum value serves as the index, here and there.
Schreibersichten::Schreibersichten() {
    const Rohwerte leer{};
    for (const Schreiberart art :
         {Schreiberart::auftrag, Schreiberart::abgeliefert, Schreiberart::abgebrochen}) {
        Schreiberkopf kopf;
        kopf.art = art;
        Entmaskiert ungenutzt;
        felderSetzen(kopf, leer, sichten_[static_cast<std::size_t>(art)], AlsSicht{ungenutzt});
    }
}

// Returns null if the check refuses the line; the stored views are then unchanged. Otherwise the
// pointer leads into this object, and the next line of the same kind overwrites what it shows.
const Zeilensicht* Schreibersichten::sehen(const char* anfang, const char* ende,
                                           std::string_view bekannterAnfang, Schreiberkopf& kopf,
                                           Entmaskiert& puffer, const char*& zeilenvorschub) {
    Rohwerte werte;
    if (!schrittweisePruefen<true>(anfang, ende, bekannterAnfang, kopf, zeilenvorschub, &werte))
        return nullptr;
    Zeilensicht& s = sichten_[static_cast<std::size_t>(kopf.art)];
    s.sid.text = kopf.sid;
    s.seq.ohneVorzeichen = kopf.seq;
    nurTextSetzen(s.zeit, werte.zeit, puffer.zeit);
    if (kopf.art == Schreiberart::auftrag) {
        nurTextSetzen(s.von, werte.von, puffer.von);
        nurTextSetzen(s.nach, werte.nach, puffer.nach);
        nurTextSetzen(s.ladung, werte.ladung, puffer.ladung);
        // A whole number can change its type between lines, say from 12 to -5, so the type is set
        // again along with the value.
        zahlSetzen(s.masseKg, werte.masseKg);
        nurTextSetzen(s.karte, werte.karte, puffer.karte);
    } else if (kopf.art == Schreiberart::abgeliefert) {
        // Fractions keep the type set in the constructor, so the value alone is enough. A
        // cancellation reaches neither branch and needs nothing more.
        s.streckeKm.bruch = werte.streckeKm;
        zahlSetzen(s.fahrzeitMinuten, werte.fahrzeitMinuten);
        zahlSetzen(s.erloesCents, werte.erloesCents);
        s.schadenProzent.bruch = werte.schadenProzent;
    }
    return &s;
}

}  // namespace fuhrlog
