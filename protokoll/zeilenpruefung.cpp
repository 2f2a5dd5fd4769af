/*
 * Reads one line into Zeilenfelder and decides whether its header is usable. zeileLesen first
 * tries Schreiberleser, which walks forward once and gives up at the first byte that differs from
 * the writer's shape. That is no verdict: the same line then goes from its start through the SAX
 * parser, and only when this fails too does the line count as broken. Both ways fill the same
 * felder, so kopfPruefen need not know which one succeeded; it checks types and format version and
 * copies sid, seq and art into kopf.
 */
#include "protokoll/zeilenpruefung.h"

#include <cstring>

#include "protokoll/felder_sax.h"
#include "protokoll/jsontext.h"
#include "protokoll/zeilenformat.h"
#include "protokoll/zeilenwege.h"

namespace fuhrlog {

namespace {

// Die Laenge ist schon verglichen; memcmp fester Laenge setzt der Compiler ohne Aufruf um.
template <std::size_t N>
bool heisst(std::string_view schluessel, const char (&name)[N]) {
    // The case labels in platzFuer must equal the length of the names below them; with a longer
    // name this would read past the key.
    return std::memcmp(schluessel.data(), name, N - 1) == 0;
}

bool istZiffer(char zeichen) {
    return zeichen >= '0' && zeichen <= '9';
}

// Liest genau die Gestalt, die der Schreiber erzeugt: feste Reihenfolge, kein Leerraum, Zahlen
// ohne fuehrende Nullen, Texte nur mit den Maskierungen von maskieren. Alles andere gibt false,
// ohne zu urteilen.
class Schreiberleser {
  public:
    // Keeps only pointers into zeile, so the bytes must outlive the reader.
    explicit Schreiberleser(std::string_view zeile)
        : p_(zeile.data()), ende_(zeile.data() + zeile.size()) {}

    bool fertig() const { return p_ == ende_; }

    template <std::size_t N>
    bool wort(const char (&text)[N]) {
        // N counts the terminating zero, which is not in the line. p_ moves only on a match, and
        // the length is compared first so that memcmp stays within the line.
        constexpr std::size_t laenge = N - 1;
        if (static_cast<std::size_t>(ende_ - p_) < laenge || std::memcmp(p_, text, laenge) != 0)
            return false;
        p_ += laenge;
        return true;
    }

    // Ab dem ersten Byte hinter dem oeffnenden Anfuehrungszeichen bis hinter das schliessende.
    bool text(Feldwert& ziel) {
        // Clears the target first, because the loop below only appends. After a failure a part of
        // the text may remain in it.
        ziel.setzen(Feldwert::Typ::text);
        for (;;) {
            const char* lauf = p_;
            while (lauf < ende_ && einfach(*lauf)) ++lauf;
            // Takes a whole run of plain bytes at once; the byte that ended the run then decides:
            // closing quote, escape, UTF-8 sequence or rejection.
            ziel.text.append(p_, lauf);
            p_ = lauf;
            // The line ended before the closing quote.
            if (p_ == ende_) return false;
            const auto byte = static_cast<unsigned char>(*p_);
            if (byte == '"') {
                ++p_;
                return true;
            }
            if (byte == '\\') {
                if (!maskierung(ziel.text)) return false;
            } else if (byte >= 0x80) {
                const std::size_t laenge =
                    utf8Folge(std::string_view(p_, static_cast<std::size_t>(ende_ - p_)), 0);
                if (laenge == 0) return false;
                ziel.text.append(p_, laenge);
                p_ += laenge;
            } else {
                return false;  // Steuerzeichen, auch NUL
            }
        }
    }

    // Ziffern ohne fuehrende Null, im Bereich von std::uint64_t.
    bool ohneVorzeichen(Feldwert& ziel) {
        std::uint64_t wert = 0;
        // ziel is touched only once the digits are accepted.
        if (!ziffern(wert)) return false;
        ziel.setzen(Feldwert::Typ::ohneVorzeichen);
        ziel.ohneVorzeichen = wert;
        return true;
    }

    // Wie der Parser: ohne Minus ohne Vorzeichen, mit Minus mit Vorzeichen (-0 nicht: das
    // schreibt der Schreiber nie).
    bool ganzzahl(Feldwert& ziel) {
        if (p_ == ende_ || *p_ != '-') return ohneVorzeichen(ziel);
        ++p_;
        std::uint64_t betrag = 0;
        // The magnitude may reach 2^63, one more than the largest positive std::int64_t, because
        // the smallest negative value needs it.
        if (!ziffern(betrag) || betrag == 0 || betrag > (std::uint64_t{1} << 63)) return false;
        ziel.setzen(Feldwert::Typ::mitVorzeichen);
        // Negates while still unsigned, so that 2^63 becomes the smallest std::int64_t without
        // signed overflow; 5 becomes 2^64 - 5 and, converted, -5.
        ziel.mitVorzeichen = static_cast<std::int64_t>(0 - betrag);
        return true;
    }

    // Feste Schreibweise mit genau einer Nachkommastelle, wie kommazahlText sie schreibt. Mit
    // hoechstens 14 Stellen vor dem Punkt ist der Wert ohne Punkt exakt ein double, und eine
    // einzige, richtig gerundete Division durch 10 ergibt denselben Wert wie der Parser.
    bool kommazahl(Feldwert& ziel) {
        // The sign is kept apart from the digits, because the integer part of -0.5 is 0 and could
        // not carry it.
        const bool negativ = p_ != ende_ && *p_ == '-';
        if (negativ) ++p_;
        const char* ganz = p_;
        std::uint64_t wert = 0;
        // 14 digits plus the decimal make at most 15, below 2^53, so the conversion to double is
        // exact.
        if (!ziffern(wert) || p_ - ganz > 14) return false;
        if (ende_ - p_ < 2 || p_[0] != '.' || !istZiffer(p_[1])) return false;
        // For 12.5 the digits give 12, then 12 * 10 + 5 = 125, and the division yields 12.5. A
        // second decimal, as in 1.25, stays unread and makes the next fixed text fail.
        wert = wert * 10 + static_cast<std::uint64_t>(p_[1] - '0');
        p_ += 2;
        const double betrag = static_cast<double>(wert) / 10.0;
        ziel.setzen(Feldwert::Typ::bruch);
        ziel.bruch = negativ ? -betrag : betrag;
        return true;
    }

  private:
    static bool einfach(char zeichen) {
        // char may be signed; without the cast, bytes from 0x80 on would be negative there and the
        // range comparison would no longer mean byte values.
        const auto byte = static_cast<unsigned char>(zeichen);
        return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
    }

    static int hexWert(char zeichen) {
        if (zeichen >= '0' && zeichen <= '9') return zeichen - '0';
        // Capital hex digits are not the writer's form; they give -1, and the line goes to the
        // parser.
        if (zeichen >= 'a' && zeichen <= 'f') return zeichen - 'a' + 10;
        return -1;
    }

    // Nur was maskieren schreibt: \" \\ \t \n \r und \u00XX fuer die uebrigen Steuerzeichen.
    bool maskierung(std::string& ziel) {
        if (ende_ - p_ < 2) return false;
        const char art = p_[1];
        // The zero byte stands for "no short form", which is unambiguous because none of the short
        // escapes produces it.
        const char ersatz = art == '"'    ? '"'
                            : art == '\\' ? '\\'
                            : art == 't'  ? '\t'
                            : art == 'n'  ? '\n'
                            : art == 'r'  ? '\r'
                                          : '\0';
        if (ersatz != '\0') {
            ziel += ersatz;
            p_ += 2;
            return true;
        }
        // All six bytes must be there before p_[4] and p_[5] are read.
        if (art != 'u' || ende_ - p_ < 6 || p_[2] != '0' || p_[3] != '0') return false;
        const int hoch = hexWert(p_[4]);
        const int tief = hexWert(p_[5]);
        if (hoch < 0 || hoch > 1 || tief < 0) return false;
        ziel += static_cast<char>(hoch * 16 + tief);
        p_ += 6;
        return true;
    }

    // Leaves p_ behind the last digit and does not look at what follows; that is up to the caller.
    // On overflow p_ stays at the digit that no longer fits.
    bool ziffern(std::uint64_t& wert) {
        const char* anfang = p_;
        wert = 0;
        while (p_ != ende_ && istZiffer(*p_)) {
            const auto ziffer = static_cast<std::uint64_t>(*p_ - '0');
            // Checks before multiplying, since unsigned arithmetic would wrap silently. At
            // 1844674407370955161 a further 5 still fits and gives UINT64_MAX; a 6 lowers the
            // bound to 1844674407370955160 and is rejected.
            if (wert > (UINT64_MAX - ziffer) / 10) return false;
            wert = wert * 10 + ziffer;
            ++p_;
        }
        if (p_ == anfang) return false;
        // A single 0 is valid, 07 is not.
        return *anfang != '0' || p_ - anfang == 1;
    }

    const char* p_;
    const char* ende_;
};

// The fixed texts before strings include the opening quote, and text consumes the closing one, so
// each next fixed text begins at the comma. The chain stops at the first mismatch, and its order
// is the field order in the line.
bool auftragsnutzdaten(Schreiberleser& leser, Zeilenfelder& felder) {
    return leser.wort(",\"von\":\"") && leser.text(felder.von) && leser.wort(",\"nach\":\"") &&
           leser.text(felder.nach) && leser.wort(",\"ladung\":\"") && leser.text(felder.ladung) &&
           leser.wort(",\"masseKg\":") && leser.ganzzahl(felder.masseKg) &&
           leser.wort(",\"karte\":\"") && leser.text(felder.karte);
}

// All four values are numbers without quotes; each ends where the next fixed text, or the closing
// brace in schreiberzeileLesen, has to begin.
bool ablieferungsnutzdaten(Schreiberleser& leser, Zeilenfelder& felder) {
    return leser.wort(",\"streckeKm\":") && leser.kommazahl(felder.streckeKm) &&
           leser.wort(",\"fahrzeitMinuten\":") && leser.ganzzahl(felder.fahrzeitMinuten) &&
           leser.wort(",\"erloesCents\":") && leser.ganzzahl(felder.erloesCents) &&
           leser.wort(",\"schadenProzent\":") && leser.kommazahl(felder.schadenProzent);
}

// Ganze Zahl ohne Vorzeichen, Bruch und Exponent im Bereich von std::uint64_t.
bool ganzzahlFeld(const Feldwert& feld, std::uint64_t& wert) {
    // A negative number has the type mitVorzeichen and a fraction bruch, so the type alone rules
    // both out.
    if (feld.typ != Feldwert::Typ::ohneVorzeichen) return false;
    wert = feld.ohneVorzeichen;
    return true;
}

// Text, nicht leer. ziel erhaelt jeden Textwert, auch den leeren.
bool textFeld(const Feldwert& feld, std::string& ziel) {
    if (feld.typ != Feldwert::Typ::text) return false;
    ziel = feld.text;
    return !ziel.empty();
}

}  // namespace

void Zeilenfelder::leeren() {
    // A new field has to be added here too, otherwise its value from the previous line would
    // survive when felder is reused.
    for (Feldwert* feld : {&v, &sid, &seq, &zeit, &art, &von, &nach, &ladung, &masseKg, &karte,
                           &streckeKm, &fahrzeitMinuten, &erloesCents, &schadenProzent})
        feld->leeren();
}

Feldsicht sichtAuf(const Feldwert& feld) {
    Feldsicht sicht;
    sicht.typ = feld.typ;
    sicht.text = feld.text;
    sicht.ohneVorzeichen = feld.ohneVorzeichen;
    sicht.mitVorzeichen = feld.mitVorzeichen;
    sicht.bruch = feld.bruch;
    return sicht;
}

// sicht must not show the text of ziel itself, because setzen clears it before the copy.
void uebernehmen(const Feldsicht& sicht, Feldwert& ziel) {
    ziel.setzen(sicht.typ);
    ziel.text.assign(sicht.text.data(), sicht.text.size());
    ziel.ohneVorzeichen = sicht.ohneVorzeichen;
    ziel.mitVorzeichen = sicht.mitVorzeichen;
    ziel.bruch = sicht.bruch;
}

void uebernehmen(const Zeilensicht& sicht, Zeilenfelder& ziel) {
    uebernehmen(sicht.v, ziel.v);
    uebernehmen(sicht.sid, ziel.sid);
    uebernehmen(sicht.seq, ziel.seq);
    uebernehmen(sicht.zeit, ziel.zeit);
    uebernehmen(sicht.art, ziel.art);
    uebernehmen(sicht.von, ziel.von);
    uebernehmen(sicht.nach, ziel.nach);
    uebernehmen(sicht.ladung, ziel.ladung);
    uebernehmen(sicht.masseKg, ziel.masseKg);
    uebernehmen(sicht.karte, ziel.karte);
    uebernehmen(sicht.streckeKm, ziel.streckeKm);
    uebernehmen(sicht.fahrzeitMinuten, ziel.fahrzeitMinuten);
    uebernehmen(sicht.erloesCents, ziel.erloesCents);
    uebernehmen(sicht.schadenProzent, ziel.schadenProzent);
}

// The length selects the case, so a key is compared with at most four names and an unknown length
// costs no comparison.
Feldwert* platzFuer(Zeilenfelder& felder, std::string_view schluessel) {
    switch (schluessel.size()) {
        case 1:
            if (heisst(schluessel, "v")) return &felder.v;
            break;
        case 3:
            if (heisst(schluessel, "sid")) return &felder.sid;
            if (heisst(schluessel, "seq")) return &felder.seq;
            if (heisst(schluessel, "art")) return &felder.art;
            if (heisst(schluessel, "von")) return &felder.von;
            break;
        case 4:
            if (heisst(schluessel, "zeit")) return &felder.zeit;
            if (heisst(schluessel, "nach")) return &felder.nach;
            break;
        case 5:
            if (heisst(schluessel, "karte")) return &felder.karte;
            break;
        case 6:
            if (heisst(schluessel, "ladung")) return &felder.ladung;
            break;
        case 7:
            if (heisst(schluessel, "masseKg")) return &felder.masseKg;
            break;
        case 9:
            if (heisst(schluessel, "streckeKm")) return &felder.streckeKm;
            break;
        case 11:
            if (heisst(schluessel, "erloesCents")) return &felder.erloesCents;
            break;
        case 14:
            if (heisst(schluessel, "schadenProzent")) return &felder.schadenProzent;
            break;
        case 15:
            if (heisst(schluessel, "fahrzeitMinuten")) return &felder.fahrzeitMinuten;
            break;
        default:
            break;
    }
    return nullptr;
}

bool schreiberzeileLesen(std::string_view zeile, Zeilenfelder& felder) {
    // Fields that this line does not have must end as fehlt, even if felder still holds an earlier
    // line.
    felder.leeren();
    Schreiberleser leser(zeile);
    if (!(leser.wort("{\"v\":") && leser.ohneVorzeichen(felder.v) && leser.wort(",\"sid\":\"") &&
          leser.text(felder.sid) && leser.wort(",\"seq\":") && leser.ohneVorzeichen(felder.seq) &&
          leser.wort(",\"zeit\":\"") && leser.text(felder.zeit) && leser.wort(",\"art\":\"") &&
          leser.text(felder.art)))
        return false;
    // The kind of line decides which fields have to follow. An unknown kind gives false here but
    // may still pass through the parser, since kopfPruefen only demands a text that is not empty.
    const std::string& art = felder.art.text;
    if (art == artAuftrag) {
        if (!auftragsnutzdaten(leser, felder)) return false;
    } else if (art == artAbgeliefert) {
        if (!ablieferungsnutzdaten(leser, felder)) return false;
    } else if (art != artAbgebrochen) {
        return false;
    }
    // abgebrochen has no fields of its own, so the brace follows its art directly. Anything behind
    // the brace, even a space, leaves the line to the parser.
    return leser.wort("}") && leser.fertig();
}

bool parserzeileLesen(std::string_view zeile, Zeilenfelder& felder, std::size_t& stelle) {
    std::size_t position = 0;
    if (!sax::felderParsen(zeile.data(), zeile.data() + zeile.size(), felder, position)) {
        // Steps back by one, so 5 becomes 4; 0 stays 0 instead of wrapping around to a huge
        // offset.
        stelle = position > 0 ? position - 1 : 0;
        return false;
    }
    // Der Lexer nimmt NUL als Eingabeende und liesse dahinter alles durch.
    if (const void* nul = std::memchr(zeile.data(), '\0', zeile.size())) {
        // felder is already filled at this point, so its contents count only when the function
        // returns true.
        stelle = static_cast<std::size_t>(static_cast<const char*>(nul) - zeile.data());
        return false;
    }
    return true;
}

// The first failing check supplies grund, so the order decides which reason is reported. kopf may
// be partly filled after a rejection, for example with sid when seq is missing.
bool kopfPruefen(const Zeilenfelder& felder, Zeilenkopf& kopf, std::string& grund) {
    std::uint64_t fassung = 0;
    if (!ganzzahlFeld(felder.v, fassung)) {
        grund = "Feld \"v\" fehlt oder ist keine ganze Zahl";
        return false;
    }
    if (fassung != formatFassung) {
        grund = "Formatfassung " + ganzzahlText(fassung) + " ist nicht diese (" +
                ganzzahlText(formatFassung) + ")";
        return false;
    }
    if (!textFeld(felder.sid, kopf.sid)) {
        grund = "Feld \"sid\" fehlt oder ist leer";
        return false;
    }
    if (!ganzzahlFeld(felder.seq, kopf.seq)) {
        grund = "Feld \"seq\" fehlt oder ist keine ganze Zahl";
        return false;
    }
    // "zeit" wird nur verlangt, nicht gebraucht: ohne Kopie.
    if (felder.zeit.typ != Feldwert::Typ::text || felder.zeit.text.empty()) {
        grund = "Feld \"zeit\" fehlt oder ist leer";
        return false;
    }
    if (!textFeld(felder.art, kopf.art)) {
        grund = "Feld \"art\" fehlt oder ist leer";
        return false;
    }
    return true;
}

bool zeileLesen(std::string_view zeile, Zeilenfelder& felder, Zeilenkopf& kopf, std::string& grund,
                std::size_t& stelle) {
    // The parser runs only if the first reader gave up, and it alone sets stelle.
    if (!schreiberzeileLesen(zeile, felder) && !parserzeileLesen(zeile, felder, stelle)) {
        grund = kKeinObjekt;
        return false;
    }
    // From here on the JSON is valid, and a rejection concerns a field, not a byte.
    stelle = 0;
    return kopfPruefen(felder, kopf, grund);
}

bool zeilePruefen(std::string_view zeile, Zeilenkopf& kopf, std::string& grund) {
    // Needs new fields for each call; zeileLesen lets a caller reuse its own and the memory of
    // their texts.
    Zeilenfelder felder;
    std::size_t stelle = 0;
    return zeileLesen(zeile, felder, kopf, grund, stelle);
}

}  // namespace fuhrlog
