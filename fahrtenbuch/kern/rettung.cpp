/*
 * Plans how a logbook that no longer reads cleanly can be divided into contents that do; the
 * result is a Rettungsplan, and nothing is written here. rettungPlanen leaves usable content
 * alone, otherwise brings the bytes to UTF-8 and hands them line by line to Aufteilung. That sorts
 * the records into streams by kopf.sid and notes each dropped record with its reason. The stream
 * of the last kept record becomes amPfad, the others go to weitere. The plan counts as rettbar
 * only after every new content has passed durchsehen again.
 */
#include "fahrtenbuch/kern/rettung.h"

#include <map>
#include <utility>

#include "fahrtenbuch/kern/befund.h"
#include "protokoll/durchsicht.h"
#include "protokoll/zeilenpruefung.h"

namespace fuhrlog {

namespace {

// char may be signed; without the cast a byte such as 0xff would be negative in the comparisons
// and shifts below.
unsigned char byteAn(std::string_view text, std::size_t stelle) {
    return static_cast<unsigned char>(text[stelle]);
}

// A length of 0 means that no valid sequence starts here. The check also keeps the loop moving,
// since i would otherwise stand still. Empty text counts as UTF-8.
bool istUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t laenge = utf8Laenge(text, i);
        if (laenge == 0) return false;
        i += laenge;
    }
    return true;
}

// Expects a code point up to 0x10ffff that is not a surrogate; ausUtf16 sorts those out before.
// Example: 0x20ac takes the third branch and becomes e2 82 ac.
void utf8Anhaengen(std::string& ziel, char32_t zeichen) {
    if (zeichen < 0x80) {
        ziel += static_cast<char>(zeichen);
    } else if (zeichen < 0x800) {
        ziel += static_cast<char>(0xc0 | (zeichen >> 6));
        ziel += static_cast<char>(0x80 | (zeichen & 0x3f));
    } else if (zeichen < 0x10000) {
        ziel += static_cast<char>(0xe0 | (zeichen >> 12));
        ziel += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3f));
        ziel += static_cast<char>(0x80 | (zeichen & 0x3f));
    } else {
        ziel += static_cast<char>(0xf0 | (zeichen >> 18));
        ziel += static_cast<char>(0x80 | ((zeichen >> 12) & 0x3f));
        ziel += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3f));
        ziel += static_cast<char>(0x80 | (zeichen & 0x3f));
    }
}

// Genau oder gar nicht: ein einzelnes Ersatzzeichen oder eine ungerade Laenge hat keine
// UTF-8-Entsprechung, die Datei ist dann wohl kein UTF-16.
bool ausUtf16(std::string_view roh, bool grossesEnde, std::string& ziel) {
    if (roh.size() % 2 != 0) return false;
    const auto einheit = [&](std::size_t i) -> char32_t {
        const unsigned a = byteAn(roh, i), b = byteAn(roh, i + 1);
        return grossesEnde ? (a << 8 | b) : (b << 8 | a);
    };
    // On failure ziel may hold half a text, so callers use it only after true.
    ziel.clear();
    for (std::size_t i = 0; i < roh.size(); i += 2) {
        char32_t zeichen = einheit(i);
        // The second half of a pair is skipped together with its first, so one met here stands
        // alone.
        if (zeichen >= 0xdc00 && zeichen <= 0xdfff) return false;
        if (zeichen >= 0xd800 && zeichen <= 0xdbff) {
            if (i + 4 > roh.size()) return false;
            const char32_t zweite = einheit(i + 2);
            if (zweite < 0xdc00 || zweite > 0xdfff) return false;
            // Each half carries 10 bits: d83d and de00 give 0x10000 + 0xf400 + 0x200 = 0x1f600.
            // The extra step of 2 below skips the second half.
            zeichen = 0x10000 + ((zeichen - 0xd800) << 10) + (zweite - 0xdc00);
            i += 2;
        }
        utf8Anhaengen(ziel, zeichen);
    }
    return true;
}

// Nur wenn kein Byte ab 0x80 zu einer UTF-8-Folge gehoert: eine Datei mit beidem ist kein
// ANSI-Text, sondern ein UTF-8-Fahrtenbuch mit einzelnen fremden Zeilen.
bool ausWindows1252(std::string_view roh, std::string& ziel) {
    ziel.clear();
    for (std::size_t i = 0; i < roh.size(); ++i) {
        const unsigned char byte = byteAn(roh, i);
        if (byte < 0x80) {
            ziel += static_cast<char>(byte);
            continue;
        }
        if (utf8Laenge(roh, i) > 1) return false;
        // An empty result means that the byte has no character in this encoding, and then the
        // whole text is refused rather than one byte lost.
        const std::string zeichen = windows1252Zeichen(byte);
        if (zeichen.empty()) return false;
        ziel += zeichen;
    }
    return true;
}

bool mitBom(std::string_view roh, unsigned char a, unsigned char b) {
    return roh.size() >= 2 && byteAn(roh, 0) == a && byteAn(roh, 1) == b;
}

// Der Text in UTF-8, wie der Schreiber ihn geschrieben haette; ohne passende Kodierung die
// Bytes, wie sie sind.
std::string umkodieren(std::string_view roh, Rettungsplan& plan) {
    std::string text;
    const bool le = mitBom(roh, 0xff, 0xfe), be = mitBom(roh, 0xfe, 0xff);
    if (le || be || siehtNachUtf16Aus(roh)) {
        // Without a BOM the first byte decides: "{" is 00 7b in big-endian order and 7b 00 in
        // little-endian.
        const bool grossesEnde = be || (!le && roh.size() >= 2 && roh[0] == '\0');
        // The BOM is cut off before converting. plan is changed only on success, so after a
        // failure the attempts below start from the untouched bytes.
        if (ausUtf16(roh.substr(le || be ? 2 : 0), grossesEnde, text)) {
            plan.umkodierung = grossesEnde ? Umkodierung::utf16be : Umkodierung::utf16le;
            plan.bom = le || be;
            return text;
        }
    }
    // Erst nach UTF-16: reines ASCII in UTF-16 ist als Bytes gueltiges UTF-8, mit NUL dazwischen.
    if (istUtf8(roh)) return std::string(roh);
    if (ausWindows1252(roh, text)) {
        plan.umkodierung = Umkodierung::windows1252;
        return text;
    }
    // Mixed content stays as it is, so each line is judged on its own later instead of the whole
    // text being converted wrongly.
    return std::string(roh);
}

// \r counts as blank, so an empty line in a file with CRLF endings is one too.
bool istLeerzeile(std::string_view zeile) {
    return zeile.find_first_not_of(" \t\r") == std::string_view::npos;
}

struct Strom {
    GeretteterStrom ergebnis;
    // Bytes jeder bleibenden Zeile und wo sie zuerst stand.
    std::map<std::string, std::size_t, std::less<>> gesehen;
    // Route of the last order seen in this stream, for dropped lines that do not name one
    // themselves.
    std::string von, nach;
};

struct Zeilenlauf {
    std::string_view text;
    std::size_t zeile = 0;
    Zeilenfelder felder;
    Zeilenkopf kopf;
};

// An order brings its own route and leaves it in the stream, even when the order itself is
// dropped; other lines take the route from there. Without a stream, as for an unreadable line,
// only an order can show a route.
void streckeMerken(const Zeilenfelder& felder, Strom* strom, EntfalleneZeile& eintrag) {
    if (felder.art.typ == Feldwert::Typ::text && felder.art.text == "auftrag") {
        eintrag.von = felder.von.typ == Feldwert::Typ::text ? felder.von.text : "";
        eintrag.nach = felder.nach.typ == Feldwert::Typ::text ? felder.nach.text : "";
        if (strom != nullptr) {
            strom->von = eintrag.von;
            strom->nach = eintrag.nach;
        }
    } else if (strom != nullptr) {
        eintrag.von = strom->von;
        eintrag.nach = strom->nach;
    }
}

// The type checks matter because felder may come from a line that failed to read: what is missing
// or of another type stays at its default.
EntfalleneZeile eintragFuer(std::size_t zeile, Wegfall grund, const Zeilenfelder& felder) {
    EntfalleneZeile eintrag;
    eintrag.zeile = zeile;
    eintrag.grund = grund;
    if (felder.seq.typ == Feldwert::Typ::ohneVorzeichen) eintrag.nummer = felder.seq.ohneVorzeichen;
    if (felder.art.typ == Feldwert::Typ::text) eintrag.art = felder.art.text;
    return eintrag;
}

// Jede Zeile, die in ihrem Strom bleiben kann, ohne ein Byte zu aendern, bleibt.
class Aufteilung {
  public:
    // plan must outlive this object. Lines come in file order, then zusammensetzen runs once,
    // since it moves the contents out.
    explicit Aufteilung(Rettungsplan& plan) : plan_(plan) {}

    // zeile ohne Zeilenvorschub; vollstaendig: mit Zeilenvorschub in der Datei.
    void zeileAufnehmen(std::string_view zeile, std::size_t nummer, bool vollstaendig) {
        if (istLeerzeile(zeile)) {
            // Ein Rest aus Leerraum schneidet das Plug-in ab; eine Leerzeile bleibt.
            if (vollstaendig) folge_.push_back({std::string(zeile), nullptr});
            return;
        }
        Zeilenfelder felder;
        Zeilenkopf kopf;
        std::string grund;
        std::size_t stelle = 0;
        if (!zeileLesen(zeile, felder, kopf, grund, stelle)) {
            // A broken line with a line feed is unbrauchbar; without one it can only be the
            // cut-off end of the file, a rest. No stream is passed, because the line has no
            // reliable kopf.sid.
            EntfalleneZeile eintrag =
                eintragFuer(nummer, vollstaendig ? Wegfall::unbrauchbar : Wegfall::rest, felder);
            eintrag.pruefung = grund;
            streckeMerken(felder, nullptr, eintrag);
            plan_.entfallen.push_back(std::move(eintrag));
            return;
        }
        // The record is taken first, whatever the line ending. zusammensetzen puts a line feed
        // behind every line, so a kept last record without one gains it, and the plan says so.
        if (datensatzAufnehmen(zeile, nummer, felder, kopf) && !vollstaendig)
            plan_.zeilenvorschubErgaenzt = true;
    }

    // false: kein Datensatz bleibt.
    bool zusammensetzen() {
        if (letzter_ == nullptr) return false;
        for (const auto& [text, strom] : folge_) {
            // Blank lines have no stream and all go to the content at the path; the loop for the
            // other streams leaves them out.
            if (strom != nullptr && strom != letzter_) continue;
            letzter_->ergebnis.inhalt.append(text).push_back('\n');
        }
        plan_.amPfad = std::move(letzter_->ergebnis);
        // reihenfolge_ gives the order of first appearance, whereas stroeme_ is sorted by key.
        for (const std::string& kennung : reihenfolge_) {
            Strom& strom = stroeme_.at(kennung);
            if (&strom == letzter_) continue;
            for (const auto& [text, besitzer] : folge_) {
                if (besitzer == &strom) strom.ergebnis.inhalt.append(text).push_back('\n');
            }
            plan_.weitere.push_back(std::move(strom.ergebnis));
        }
        return true;
    }

  private:
    // true: der Datensatz bleibt.
    bool datensatzAufnehmen(std::string_view zeile, std::size_t nummer, const Zeilenfelder& felder,
                            const Zeilenkopf& kopf) {
        // Map nodes do not move on insertion, so the Strom pointers in folge_ and letzter_ stay
        // valid when further streams arrive.
        auto [stelle, neu] = stroeme_.try_emplace(kopf.sid);
        Strom& strom = stelle->second;
        if (neu) {
            strom.ergebnis.kennung = kopf.sid;
            reihenfolge_.push_back(kopf.sid);
        }
        std::optional<Wegfall> wegfall;
        const auto frueher = strom.gesehen.find(zeile);
        if (frueher != strom.gesehen.end()) {
            wegfall = Wegfall::doppelt;
        } else if (strom.ergebnis.letzteNummer != 0 && kopf.seq <= strom.ergebnis.letzteNummer) {
            wegfall = Wegfall::nummerFaellt;
        }
        if (wegfall) {
            EntfalleneZeile eintrag = eintragFuer(nummer, *wegfall, felder);
            if (frueher != strom.gesehen.end()) eintrag.erstesVorkommen = frueher->second;
            streckeMerken(felder, &strom, eintrag);
            plan_.entfallen.push_back(std::move(eintrag));
            return false;
        }
        // The entry is thrown away; the call only updates the route in the stream.
        EntfalleneZeile ohne;
        streckeMerken(felder, &strom, ohne);
        // Only kept lines are remembered, so erstesVorkommen points to a line that is still in the
        // new content.
        strom.gesehen.emplace(std::string(zeile), nummer);
        strom.ergebnis.letzteNummer = kopf.seq;
        ++strom.ergebnis.datensaetze;
        folge_.push_back({std::string(zeile), &strom});
        letzter_ = &strom;
        return true;
    }

    Rettungsplan& plan_;
    std::map<std::string, Strom, std::less<>> stroeme_;
    std::vector<std::string> reihenfolge_;
    // Jede bleibende Zeile in der Reihenfolge der Datei; ohne Strom eine Leerzeile.
    std::vector<std::pair<std::string, Strom*>> folge_;
    // Stream of the last kept record, null until there is one. With records from A, A, B the
    // content of B stays at the path and A moves to weitere.
    Strom* letzter_ = nullptr;
};

// Besteht der neue Inhalt die Regeln des Plug-ins, ohne Rest, mit Kennung und Nummer des Stroms?
bool besteht(const GeretteterStrom& strom, std::string& grund) {
    Durchsicht durchsicht;
    if (!durchsehen(strom.inhalt, durchsicht, grund)) return false;
    // durchsehen succeeding is not enough: it may leave a rest at the end, so length, stream, last
    // number and record count must all match the plan.
    if (durchsicht.vollstaendigeLaenge == strom.inhalt.size() &&
        durchsicht.stromkennung == strom.kennung && durchsicht.letzteNummer == strom.letzteNummer &&
        durchsicht.datensaetze == strom.datensaetze)
        return true;
    grund = "Der neue Inhalt liest sich anders als geplant.";
    return false;
}

// Brauchbar heisst hier auch: kein ganzer Datensatz wartet ohne Zeilenvorschub darauf, beim
// naechsten Start abgeschnitten zu werden.
bool schonBrauchbar(std::string_view inhalt) {
    Durchsicht durchsicht;
    std::string fehler;
    if (!durchsehen(inhalt, durchsicht, fehler)) return false;
    const std::string_view rest = inhalt.substr(durchsicht.vollstaendigeLaenge);
    Zeilenkopf kopf;
    // A blank or unreadable rest does not count against the content. A rest that passes as a full
    // record does, so that the plan can add its line feed.
    return rest.empty() || istLeerzeile(rest) || !zeilePruefen(rest, kopf, fehler);
}

}  // namespace

// Counts the records that leave the path for a content of their own; those in amPfad are not
// included.
std::size_t Rettungsplan::ziehenUm() const {
    std::size_t anzahl = 0;
    for (const GeretteterStrom& strom : weitere) anzahl += strom.datensaetze;
    return anzahl;
}

Rettungsplan rettungPlanen(std::string_view inhalt) {
    Rettungsplan plan;
    if (schonBrauchbar(inhalt)) return plan;
    const std::string text = umkodieren(inhalt, plan);
    Aufteilung aufteilung(plan);
    std::size_t anfang = 0, nummer = 0;
    while (anfang < text.size()) {
        const std::size_t ende = text.find('\n', anfang);
        const bool vollstaendig = ende != std::string::npos;
        const std::size_t bis = vollstaendig ? ende : text.size();
        aufteilung.zeileAufnehmen(std::string_view(text).substr(anfang, bis - anfang), ++nummer,
                                  vollstaendig);
        anfang = bis + 1;
    }
    // Set before the checks, so each early return below leaves the plan as nichtRettbar, even when
    // amPfad and weitere are already filled.
    plan.ergebnis = Rettungsplan::Ergebnis::nichtRettbar;
    if (!aufteilung.zusammensetzen()) {
        plan.grund = "Keine Zeile ist ein brauchbarer Datensatz.";
        return plan;
    }
    if (!besteht(plan.amPfad, plan.grund)) return plan;
    for (const GeretteterStrom& strom : plan.weitere) {
        if (!besteht(strom, plan.grund)) return plan;
    }
    plan.ergebnis = Rettungsplan::Ergebnis::rettbar;
    return plan;
}

}  // namespace fuhrlog
