// Die Pruefung einer Zeile in der Gestalt des Schreibers, ohne einen Text zu kopieren: acht
// Bytes auf einmal, UTF-8 nur dort im Einzelnen, wo ein Byte ab 0x80 steht.
#include <cstdint>
#include <cstring>

#include "protokoll/jsontext.h"
#include "protokoll/zeilenwege.h"

namespace fuhrlog {

namespace {

constexpr std::uint64_t kEins = 0x0101010101010101ULL;
constexpr std::uint64_t kHoch = 0x8080808080808080ULL;

std::uint64_t wortLaden(const char* stelle) {
    std::uint64_t wort = 0;
    std::memcpy(&wort, stelle, sizeof wort);
    return wort;
}

// Das hohe Bit jedes Bytes unter 0x20, jedes '"' und jedes '\\'. Ueber einem Treffer kann ein
// Uebertrag falsche setzen, der unterste gesetzte ist immer echt (Bytes ab 0x80 zaehlen nicht).
std::uint64_t besondereBytes(std::uint64_t wort) {
    const std::uint64_t steuer = (wort - kEins * 0x20) & ~wort;
    const std::uint64_t anf = wort ^ (kEins * '"');
    const std::uint64_t rueck = wort ^ (kEins * '\\');
    return (steuer | ((anf - kEins) & ~anf) | ((rueck - kEins) & ~rueck)) & kHoch;
}

// Die Bytes stehen in einem Wort vom niedrigsten an (little-endian auf beiden Systemen).
std::size_t erstesByte(std::uint64_t maske) {
    return static_cast<std::size_t>(__builtin_ctzll(maske)) / 8;
}

bool istZiffer(char zeichen) {
    return zeichen >= '0' && zeichen <= '9';
}

bool einfach(unsigned char byte) {
    return byte >= 0x20 && byte != '"' && byte != '\\';
}

// Wohlgeformtes UTF-8; reine ASCII-Woerter werden nur angesehen.
bool utf8Gueltig(const char* anfang, const char* ende) {
    const std::string_view text(anfang, static_cast<std::size_t>(ende - anfang));
    std::size_t stelle = 0;
    while (stelle < text.size()) {
        if (text.size() - stelle >= 8 && (wortLaden(text.data() + stelle) & kHoch) == 0) {
            stelle += 8;
            continue;
        }
        const std::size_t laenge = utf8Folge(text, stelle);
        if (laenge == 0) return false;
        stelle += laenge;
    }
    return true;
}

class Pruefer {
  public:
    Pruefer(const char* anfang, const char* ende) : p_(anfang), ende_(ende) {}

    const char* stelle() const { return p_; }

    template <std::size_t N>
    bool wort(const char (&text)[N]) {
        constexpr std::size_t laenge = N - 1;
        if (static_cast<std::size_t>(ende_ - p_) < laenge || std::memcmp(p_, text, laenge) != 0)
            return false;
        p_ += laenge;
        return true;
    }

    // Ab dem Byte hinter dem oeffnenden Anfuehrungszeichen bis hinter das schliessende; inhalt
    // erhaelt die rohen Bytes dazwischen. mitMaskierung: die Maskierungen von maskieren sind
    // erlaubt (der Inhalt ist dann nicht der Text).
    bool text(std::string_view& inhalt, bool mitMaskierung) {
        const char* const anfang = p_;
        std::uint64_t hoch = 0;
        for (;;) {
            if (!bisBesonderem(hoch)) return false;
            const char byte = *p_;
            if (byte == '"') break;
            if (byte != '\\' || !mitMaskierung || !maskierung()) return false;
        }
        inhalt = std::string_view(anfang, static_cast<std::size_t>(p_ - anfang));
        if ((hoch & kHoch) != 0 && !utf8Gueltig(anfang, p_)) return false;
        ++p_;
        return true;
    }

    // Ziffern ohne fuehrende Null, im Bereich von std::uint64_t.
    bool ohneVorzeichen(std::uint64_t& wert) {
        const char* anfang = p_;
        wert = 0;
        while (p_ != ende_ && istZiffer(*p_)) {
            const auto ziffer = static_cast<std::uint64_t>(*p_ - '0');
            if (wert > (UINT64_MAX - ziffer) / 10) return false;
            wert = wert * 10 + ziffer;
            ++p_;
        }
        if (p_ == anfang) return false;
        return *anfang != '0' || p_ - anfang == 1;
    }

    // Wie der schnelle Leser mit Kopie: -0 und Betraege ueber 2^63 gehen an den Parser.
    bool ganzzahl() {
        std::uint64_t betrag = 0;
        if (p_ == ende_ || *p_ != '-') return ohneVorzeichen(betrag);
        ++p_;
        return ohneVorzeichen(betrag) && betrag != 0 && betrag <= (std::uint64_t{1} << 63);
    }

    // Feste Schreibweise mit genau einer Nachkommastelle, hoechstens 14 Stellen davor.
    bool kommazahl() {
        if (p_ != ende_ && *p_ == '-') ++p_;
        const char* ganz = p_;
        std::uint64_t wert = 0;
        if (!ohneVorzeichen(wert) || p_ - ganz > 14) return false;
        if (ende_ - p_ < 2 || p_[0] != '.' || !istZiffer(p_[1])) return false;
        p_ += 2;
        return true;
    }

  private:
    // Bis vor das naechste '"', '\\' oder Steuerzeichen; false: das Stueck endet vorher.
    bool bisBesonderem(std::uint64_t& hoch) {
        while (ende_ - p_ >= 8) {
            const std::uint64_t wort = wortLaden(p_);
            const std::uint64_t treffer = besondereBytes(wort);
            if (treffer != 0) {
                const std::size_t vor = erstesByte(treffer);
                // Nur die Bytes vor dem Treffer zaehlen fuer UTF-8.
                hoch |= wort & ((std::uint64_t{1} << (8 * vor)) - 1);
                p_ += vor;
                return true;
            }
            hoch |= wort;
            p_ += 8;
        }
        while (p_ != ende_ && einfach(static_cast<unsigned char>(*p_))) {
            hoch |= static_cast<unsigned char>(*p_);
            ++p_;
        }
        return p_ != ende_;
    }

    static bool istHex(char zeichen) {
        return (zeichen >= '0' && zeichen <= '9') || (zeichen >= 'a' && zeichen <= 'f');
    }

    // Nur was maskieren schreibt: \" \\ \t \n \r und \u00XX fuer die uebrigen Steuerzeichen.
    bool maskierung() {
        if (ende_ - p_ < 2) return false;
        const char art = p_[1];
        if (art == '"' || art == '\\' || art == 't' || art == 'n' || art == 'r') {
            p_ += 2;
            return true;
        }
        if (art != 'u' || ende_ - p_ < 6 || p_[2] != '0' || p_[3] != '0') return false;
        if ((p_[4] != '0' && p_[4] != '1') || !istHex(p_[5])) return false;
        p_ += 6;
        return true;
    }

    const char* p_;
    const char* ende_;
};

bool auftragsnutzdaten(Pruefer& p) {
    std::string_view text;
    return p.wort(",\"von\":\"") && p.text(text, true) && p.wort(",\"nach\":\"") &&
           p.text(text, true) && p.wort(",\"ladung\":\"") && p.text(text, true) &&
           p.wort(",\"masseKg\":") && p.ganzzahl() && p.wort(",\"karte\":\"") && p.text(text, true);
}

bool ablieferungsnutzdaten(Pruefer& p) {
    return p.wort(",\"streckeKm\":") && p.kommazahl() && p.wort(",\"fahrzeitMinuten\":") &&
           p.ganzzahl() && p.wort(",\"erloesCents\":") && p.ganzzahl() &&
           p.wort(",\"schadenProzent\":") && p.kommazahl();
}

bool artUndNutzdaten(Pruefer& p, Schreiberart& art) {
    if (p.wort("auftrag\"")) {
        art = Schreiberart::auftrag;
        return auftragsnutzdaten(p);
    }
    if (p.wort("abgeliefert\"")) {
        art = Schreiberart::abgeliefert;
        return ablieferungsnutzdaten(p);
    }
    art = Schreiberart::abgebrochen;
    return p.wort("abgebrochen\"");
}

}  // namespace

bool schreiberzeilePruefen(const char* anfang, const char* ende, Schreiberkopf& kopf,
                           const char*& zeilenvorschub) {
    Pruefer p(anfang, ende);
    std::string_view zeit;
    // Die Stromkennung wird verglichen, wie sie dasteht: nur ohne Maskierung ist das ihr Text.
    if (!(p.wort("{\"v\":1,\"sid\":\"") && p.text(kopf.sid, false) && !kopf.sid.empty() &&
          p.wort(",\"seq\":") && p.ohneVorzeichen(kopf.seq) && p.wort(",\"zeit\":\"") &&
          p.text(zeit, true) && !zeit.empty() && p.wort(",\"art\":\"") &&
          artUndNutzdaten(p, kopf.art) && p.wort("}\n")))
        return false;
    zeilenvorschub = p.stelle() - 1;
    return true;
}

}  // namespace fuhrlog
