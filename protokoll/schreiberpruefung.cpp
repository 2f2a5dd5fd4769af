// Die Pruefung einer Zeile in der Gestalt des Schreibers, ohne einen Text zu kopieren, Text fuer
// Text: sechzehn Bytes auf einmal, UTF-8 nur dort im Einzelnen, wo ein Byte ab 0x80 steht. Kann
// auch Maskierungen und Zeilen am Ende eines Stuecks.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "protokoll/bytebloecke.h"
#include "protokoll/jsontext.h"
#include "protokoll/schreiberwege.h"
#include "protokoll/zeilenwege.h"

namespace fuhrlog {

namespace {

using namespace schreiber;

constexpr std::uint64_t kNullen = 0x3030303030303030ULL;

bool istZiffer(char zeichen) {
    return zeichen >= '0' && zeichen <= '9';
}

bool einfach(unsigned char byte) {
    return byte >= 0x20 && byte != '"' && byte != '\\';
}

// kWerte: auch die Werte der Zahlen ausrechnen, fuer einen Beobachter; der blosse Blick
// braucht sie nicht.
template <bool kWerte>
class Pruefer {
  public:
    Pruefer(const char* anfang, const char* ende) : p_(anfang), ende_(ende) {}

    const char* stelle() const { return p_; }

    template <std::size_t N>
    bool wort(const char (&text)[N]) {
        constexpr std::size_t laenge = N - 1;
        if (static_cast<std::size_t>(ende_ - p_) < laenge || !gleichFest(p_, text)) return false;
        p_ += laenge;
        return true;
    }

    // Ab dem Byte hinter dem oeffnenden Anfuehrungszeichen bis hinter das schliessende; inhalt
    // erhaelt die rohen Bytes dazwischen. mitMaskierung: die Maskierungen von maskieren sind
    // erlaubt (der Inhalt ist dann nicht der Text); maskiert sagt, ob eine vorkam.
    bool text(std::string_view& inhalt, bool mitMaskierung, bool& maskiert) {
        const char* const anfang = p_;
        Hohe hohe;
        maskiert = false;
        for (;;) {
            if (!bisBesonderem(hohe)) return false;
            const char byte = *p_;
            if (byte == '"') break;
            if (byte != '\\' || !mitMaskierung || !maskierung()) return false;
            maskiert = true;
        }
        inhalt = std::string_view(anfang, static_cast<std::size_t>(p_ - anfang));
        if (hohe.gesehen != 0 && !hohe.zweibytig && !utf8Gueltig(anfang, p_)) return false;
        ++p_;
        return true;
    }

    // Ziffern ohne fuehrende Null, im Bereich von std::uint64_t.
    bool ohneVorzeichen(std::uint64_t& wert) {
        const std::size_t n = ziffernZaehlen();
        if (n == 0 || (n > 1 && *p_ == '0')) return false;
        if (n <= 8 && ende_ - p_ >= 8) {
            wert = achtZiffern(wortLaden(p_) << (8 * (8 - n)));
        } else if (!zahlwert(n, wert)) {
            return false;
        }
        p_ += n;
        return true;
    }

    // Wie der schnelle Leser mit Kopie: -0 und Betraege ueber 2^63 gehen an den Parser. Bis 18
    // Ziffern passt jeder Wert.
    bool ganzzahl(Ganzzahl& zahl) {
        zahl.negativ = p_ != ende_ && *p_ == '-';
        if (zahl.negativ) ++p_;
        const std::size_t n = ziffernZaehlen();
        if (n == 0 || (n > 1 && *p_ == '0') || (zahl.negativ && n == 1 && *p_ == '0')) return false;
        if (n > 18) {
            if (!zahlwert(n, zahl.betrag) ||
                (zahl.negativ && zahl.betrag > (std::uint64_t{1} << 63)))
                return false;
        } else if constexpr (kWerte) {
            betragLesen(n, zahl.betrag);
        }
        p_ += n;
        return true;
    }

    // Feste Schreibweise mit genau einer Nachkommastelle, hoechstens 14 Stellen davor. Der Wert
    // wie beim schnellen Leser mit Kopie: ohne Punkt exakt, dann eine Division durch 10.
    bool kommazahl(double& wert) {
        const bool negativ = p_ != ende_ && *p_ == '-';
        if (negativ) ++p_;
        const std::size_t n = ziffernZaehlen();
        if (n == 0 || n > 14 || (n > 1 && *p_ == '0')) return false;
        std::uint64_t ganz = 0;
        if constexpr (kWerte) betragLesen(n, ganz);
        p_ += n;
        if (ende_ - p_ < 2 || p_[0] != '.' || !istZiffer(p_[1])) return false;
        if constexpr (kWerte) {
            const double betrag =
                static_cast<double>(ganz * 10 + static_cast<std::uint64_t>(p_[1] - '0')) / 10.0;
            wert = negativ ? -betrag : betrag;
        }
        p_ += 2;
        return true;
    }

  private:
    // Die Bytes ab 0x80 eines Texts: gesehen, ob es welche gibt; zweibytig, solange alle in
    // den Bloecken je eine ganze zweibytige Folge bilden. Nur sonst wird einzeln geprueft.
    struct Hohe {
        std::uint32_t gesehen = 0;
        bool zweibytig = true;
    };

    // Bis vor das naechste '"', '\\' oder Steuerzeichen; false: das Stueck endet vorher.
    bool bisBesonderem(Hohe& hohe) {
        while (static_cast<std::size_t>(ende_ - p_) >= bloecke::kBlock) {
            const bloecke::Masken m = bloecke::ansehen(p_);
            const std::uint32_t davor =
                m.besondere == 0 ? 0xffffu : (m.besondere & (0 - m.besondere)) - 1;
            const std::uint32_t fuehrend = m.fuehrend & davor;
            const std::uint32_t folge = m.folge & davor;
            const std::uint32_t letztes = davor ^ (davor >> 1);
            hohe.gesehen |= m.hoch & davor;
            hohe.zweibytig = hohe.zweibytig && (m.hoch & davor) == (fuehrend | folge) &&
                             folge == ((fuehrend << 1) & davor) && (fuehrend & letztes) == 0;
            if (m.besondere != 0) {
                p_ += __builtin_ctz(m.besondere);
                return true;
            }
            p_ += bloecke::kBlock;
        }
        while (p_ != ende_ && einfach(static_cast<unsigned char>(*p_))) {
            if (static_cast<unsigned char>(*p_) >= 0x80) {
                hohe.gesehen = 1;
                hohe.zweibytig = false;
            }
            ++p_;
        }
        return p_ != ende_;
    }

    // Wie viele Ziffern ab p_ stehen, acht auf einmal: je Byte obere Haelfte 3 und nach +6
    // noch immer 3 heisst '0' bis '9'. Ein Uebertrag wandert nur ueber einer Nicht-Ziffer
    // aufwaerts, die erste bleibt also genau.
    std::size_t ziffernZaehlen() const {
        std::size_t n = 0;
        while (ende_ - (p_ + n) >= 8) {
            const std::uint64_t wort = wortLaden(p_ + n);
            const std::uint64_t a = (wort & 0xf0f0f0f0f0f0f0f0ULL) ^ kNullen;
            const std::uint64_t b =
                ((wort + 0x0606060606060606ULL) & 0xf0f0f0f0f0f0f0f0ULL) ^ kNullen;
            if ((a | b) != 0) return n + static_cast<std::size_t>(__builtin_ctzll(a | b)) / 8;
            n += 8;
        }
        while (p_ + n != ende_ && istZiffer(p_[n])) ++n;
        return n;
    }

    // Acht Ziffern in Speicherreihenfolge, vorn mit Nullbytes aufgefuellt.
    static std::uint64_t achtZiffern(std::uint64_t wort) {
        wort = (wort & 0x0f0f0f0f0f0f0f0fULL) * 2561 >> 8;
        wort = (wort & 0x00ff00ff00ff00ffULL) * 6553601 >> 16;
        return (wort & 0x0000ffff0000ffffULL) * 42949672960001ULL >> 32;
    }

    // Hoechstens 18 Ziffern ab p_, die schon gezaehlt sind: kein Ueberlauf moeglich.
    void betragLesen(std::size_t n, std::uint64_t& wert) const {
        if (n <= 8 && ende_ - p_ >= 8) {
            wert = achtZiffern(wortLaden(p_) << (8 * (8 - n)));
        } else {
            zahlwert(n, wert);
        }
    }

    bool zahlwert(std::size_t n, std::uint64_t& wert) const {
        wert = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (__builtin_mul_overflow(wert, std::uint64_t{10}, &wert) ||
                __builtin_add_overflow(wert, static_cast<std::uint64_t>(p_[i] - '0'), &wert))
                return false;
        }
        return true;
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

template <bool kWerte>
bool auftragsnutzdaten(Pruefer<kWerte>& p, Rohwerte& w) {
    return p.wort(",\"von\":\"") && p.text(w.von.roh, true, w.von.maskiert) &&
           p.wort(",\"nach\":\"") && p.text(w.nach.roh, true, w.nach.maskiert) &&
           p.wort(",\"ladung\":\"") && p.text(w.ladung.roh, true, w.ladung.maskiert) &&
           p.wort(",\"masseKg\":") && p.ganzzahl(w.masseKg) && p.wort(",\"karte\":\"") &&
           p.text(w.karte.roh, true, w.karte.maskiert);
}

template <bool kWerte>
bool ablieferungsnutzdaten(Pruefer<kWerte>& p, Rohwerte& w) {
    return p.wort(",\"streckeKm\":") && p.kommazahl(w.streckeKm) &&
           p.wort(",\"fahrzeitMinuten\":") && p.ganzzahl(w.fahrzeitMinuten) &&
           p.wort(",\"erloesCents\":") && p.ganzzahl(w.erloesCents) &&
           p.wort(",\"schadenProzent\":") && p.kommazahl(w.schadenProzent);
}

template <bool kWerte>
bool artUndNutzdaten(Pruefer<kWerte>& p, Schreiberart& art, Rohwerte& w) {
    if (p.wort("auftrag\"")) {
        art = Schreiberart::auftrag;
        return auftragsnutzdaten(p, w);
    }
    if (p.wort("abgeliefert\"")) {
        art = Schreiberart::abgeliefert;
        return ablieferungsnutzdaten(p, w);
    }
    art = Schreiberart::abgebrochen;
    return p.wort("abgebrochen\"");
}

// Schreibt die Texte nach werte, die Zahlen nur mit kWerte.
template <bool kWerte>
bool pruefenNach(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                 Schreiberkopf& kopf, const char*& zeilenvorschub, Rohwerte& werte) {
    const auto verfuegbar = static_cast<std::size_t>(ende - anfang);
    // Derselbe Anfang wie die Zeile davor: Fassung und Kennung sind damit schon geprueft.
    const bool bekannt = !bekannterAnfang.empty() && verfuegbar >= bekannterAnfang.size() &&
                         gleichLaufend(anfang, bekannterAnfang);
    Pruefer<kWerte> p(bekannt ? anfang + bekannterAnfang.size() : anfang, ende);
    kopf.bekannteKennung = bekannt;
    bool maskiert = false;
    if (bekannt) {
        kopf.sid = bekannterAnfang.substr(
            kVorDerKennung.size(),
            bekannterAnfang.size() - kVorDerKennung.size() - kNachDerKennung.size());
    } else if (!(p.wort("{\"v\":1,\"sid\":\"") && p.text(kopf.sid, false, maskiert) &&
                 !kopf.sid.empty() && p.wort(",\"seq\":"))) {
        return false;
    }
    if (!(p.ohneVorzeichen(kopf.seq) && p.wort(",\"zeit\":\"") &&
          p.text(werte.zeit.roh, true, werte.zeit.maskiert) && !werte.zeit.roh.empty() &&
          p.wort(",\"art\":\"") && artUndNutzdaten(p, kopf.art, werte) && p.wort("}\n")))
        return false;
    zeilenvorschub = p.stelle() - 1;
    return true;
}

}  // namespace

template <bool kWerte>
bool schreiber::schrittweisePruefen(const char* anfang, const char* ende,
                                    std::string_view bekannterAnfang, Schreiberkopf& kopf,
                                    const char*& zeilenvorschub, Rohwerte* ausgabe) {
    // Ohne kWerte gehen die Werte in eine Struktur, die nichts verlaesst: der Compiler laesst
    // sie fallen, und der Blick kostet so viel wie ohne sie.
    Rohwerte ungenutzt;
    return pruefenNach<kWerte>(anfang, ende, bekannterAnfang, kopf, zeilenvorschub,
                               kWerte ? *ausgabe : ungenutzt);
}

bool schreiber::zeitPruefen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                            Schreiberkopf& kopf, const char*& zeilenvorschub, Rohtext& zeit) {
    // Nur die Zeit verlaesst die Struktur; der Rest faellt weg wie beim blossen Blick.
    Rohwerte werte;
    if (!pruefenNach<false>(anfang, ende, bekannterAnfang, kopf, zeilenvorschub, werte))
        return false;
    zeit = werte.zeit;
    return true;
}

template bool schreiber::schrittweisePruefen<false>(const char*, const char*, std::string_view,
                                                    Schreiberkopf&, const char*&, Rohwerte*);
template bool schreiber::schrittweisePruefen<true>(const char*, const char*, std::string_view,
                                                   Schreiberkopf&, const char*&, Rohwerte*);

std::string schreiberAnfang(std::string_view sid) {
    return std::string(schreiber::kVorDerKennung) + std::string(sid) +
           std::string(schreiber::kNachDerKennung);
}

bool schreiberzeilePruefen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                           Schreiberkopf& kopf, const char*& zeilenvorschub) {
    return schreiber::schrittweisePruefen<false>(anfang, ende, bekannterAnfang, kopf,
                                                 zeilenvorschub, nullptr);
}

bool schreiberzeilePruefen(const char* anfang, const char* ende, Schreiberkopf& kopf,
                           const char*& zeilenvorschub) {
    return schreiberzeilePruefen(anfang, ende, {}, kopf, zeilenvorschub);
}

}  // namespace fuhrlog
