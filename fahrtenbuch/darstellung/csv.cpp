#include "fahrtenbuch/darstellung/csv.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "fahrtenbuch/darstellung/zahlen.h"
#include "fahrtenbuch/kern/statistik.h"

namespace fuhrlog {

namespace {

// Eine Million Zeilen: jede Zeile entsteht ohne Zwischenzeichenkette und ohne Formatstring in
// einem Platz, der fuer jeden Inhalt reicht (meist auf dem Stapel), und kommt mit einem Mal ans
// Ziel.
class Zeilenschreiber {
  public:
    Zeilenschreiber(std::string& ziel, std::size_t hoechstens) : ziel_(ziel) {
        if (hoechstens > sizeof stapel_) {
            gross_.resize(hoechstens);
            anfang_ = gross_.data();
        }
        stelle_ = anfang_;
    }
    ~Zeilenschreiber() { ziel_.append(anfang_, stelle_); }
    Zeilenschreiber(const Zeilenschreiber&) = delete;
    Zeilenschreiber& operator=(const Zeilenschreiber&) = delete;

    void zeichen(char c) { *stelle_++ = c; }
    void text(std::string_view t) {
        std::memcpy(stelle_, t.data(), t.size());
        stelle_ += t.size();
    }
    void zweiStellen(int wert) {
        stelle_[0] = static_cast<char>('0' + wert / 10 % 10);
        stelle_[1] = static_cast<char>('0' + wert % 10);
        stelle_ += 2;
    }
    template <typename Ganzzahl>
    void ganzzahl(Ganzzahl wert) {
        stelle_ = std::to_chars(stelle_, stelle_ + 24, wert).ptr;
    }
    // Wie {fmt} mit "{}": die kuerzeste Form, die genau zurueckliest.
    void bruch(double wert) { stelle_ = kurzerBruch(stelle_, wert); }
    // Dasselbe mit Dezimalkomma.
    void kommaBruch(double wert) {
        char* anfang = stelle_;
        bruch(wert);
        std::replace(anfang, stelle_, '.', ',');
    }
    // Nach RFC 4180 in Anfuehrungszeichen, wenn trenner, ein Anfuehrungszeichen oder ein
    // Zeilenende darin steht; mit formelSchutz ein Apostroph vor einem Formelanfang.
    void feld(std::string_view roh, char trenner, bool formelSchutz);

  private:
    std::string& ziel_;
    char stapel_[2048];
    std::string gross_;
    char* anfang_ = stapel_;
    char* stelle_ = stapel_;
};

// Platz fuer ein Feld im schlimmsten Fall: jedes Zeichen verdoppelt, Anfuehrungszeichen und
// Apostroph.
std::size_t feldPlatz(std::string_view text) {
    return 2 * text.size() + 3;
}

// Fuer eine Zeile ohne die Texte: Zahlen, Zeiten, Trenner und Ergebnis.
constexpr std::size_t kFesterPlatz = 400;

std::size_t zeilenPlatz(const Fahrt& fahrt) {
    return kFesterPlatz + feldPlatz(fahrt.angenommen) + feldPlatz(fahrt.von) +
           feldPlatz(fahrt.nach) + feldPlatz(fahrt.ladung) + feldPlatz(fahrt.karte) +
           feldPlatz(fahrt.beendet);
}

// Je Byte, ob es ein Feld in Anfuehrungszeichen zwingt; eine Tafel statt vier Vergleichen.
struct Besondere {
    std::array<unsigned char, 256> ist{};
    explicit constexpr Besondere(char trenner) {
        for (const char zeichen : {trenner, '"', '\r', '\n'}) {
            ist[static_cast<unsigned char>(zeichen)] = 1;
        }
    }
};
constexpr Besondere kImSkript(',');
constexpr Besondere kInTabelle(';');

void Zeilenschreiber::feld(std::string_view roh, char trenner, bool formelSchutz) {
    const auto& tafel = trenner == ';' ? kInTabelle.ist : kImSkript.ist;
    unsigned besonders = 0;
    for (const char c : roh) besonders |= tafel[static_cast<unsigned char>(c)];
    // Eine Tabellenkalkulation fuehrte einen Text, der wie eine Formel beginnt, als Formel aus;
    // der Apostroph davor laesst ihn Text bleiben. Nur fuer Tabellen: ein Skript braucht den Wert
    // genau.
    const bool formelAnfang =
        formelSchutz && !roh.empty() &&
        std::string_view("=+-@\t\r").find(roh.front()) != std::string_view::npos;
    if (besonders) zeichen('"');
    if (formelAnfang) zeichen('\'');
    if (!besonders) {
        text(roh);
        return;
    }
    for (const char c : roh) {
        if (c == '"') zeichen('"');
        zeichen(c);
    }
    zeichen('"');
}

void ergebnisSchreiben(Zeilenschreiber& z, const Fahrt& fahrt) {
    z.text(ausgangText(fahrt.ausgang));
    if (!fahrt.mitAuftrag) z.text(" ohne Auftrag");
}

// "2026-03-14 09:15:30" liest jede Tabellenkalkulation als Datum mit Uhrzeit, gleich in
// welcher Sprache; dahinter der Abstand zu UTC in Stunden, 5,5 fuer eine halbe Stunde. Ein
// Zeittext anderer Form bleibt Text, sein Versatz leer.
void tabellenZeitSchreiben(Zeilenschreiber& z, std::string_view zeit, const Zeitzone& zone) {
    const auto sekunden = zeitLesen(zeit);
    if (!sekunden) {
        z.feld(zeit, ';', true);
        z.zeichen(';');
        return;
    }
    const Ortszeit o = zone.zerlegen(*sekunden);
    if (o.jahr < 0 || o.jahr > 9999) {
        z.ganzzahl(o.jahr);
    } else {
        z.zweiStellen(o.jahr / 100);
        z.zweiStellen(o.jahr % 100);
    }
    z.zeichen('-');
    z.zweiStellen(o.monat);
    z.zeichen('-');
    z.zweiStellen(o.tag);
    z.zeichen(' ');
    z.zweiStellen(o.stunde);
    z.zeichen(':');
    z.zweiStellen(o.minute);
    z.zeichen(':');
    z.zweiStellen(o.sekunde);
    z.zeichen(';');
    if (o.versatzMinuten % 60 == 0) {
        z.ganzzahl(o.versatzMinuten / 60);
    } else {
        z.kommaBruch(o.versatzMinuten / 60.0);
    }
}

void ganzeEinheitenSchreiben(Zeilenschreiber& z, std::int64_t cents) {
    if (cents % 100 == 0) {
        z.ganzzahl(cents / 100);
        return;
    }
    const bool negativ = cents < 0;
    const std::uint64_t betrag =
        negativ ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    if (negativ) z.zeichen('-');
    z.ganzzahl(betrag / 100);
    z.zeichen(',');
    z.zweiStellen(static_cast<int>(betrag % 100));
}

}  // namespace

char* kurzerBruch(char* ziel, double wert) {
    // Die meisten Werte haben hoechstens zwei Nachkommastellen: n / 100 ist dann genau der
    // Wert, und keine kuerzere Dezimalzahl liest als derselbe Wert zurueck. Sonst {fmt}.
    constexpr double kGrenze = 1e13;
    // Eine Null ohne Vorzeichen ist der haeufigste Schaden; -0 schreibt {fmt} als "-0".
    if (wert == 0 && !std::signbit(wert)) {
        *ziel = '0';
        return ziel + 1;
    }
    if (wert > -kGrenze && wert < kGrenze && wert != 0) {
        const auto hundertstel = static_cast<std::int64_t>(std::llround(wert * 100));
        if (static_cast<double>(hundertstel) / 100 == wert) {
            const bool negativ = hundertstel < 0;
            const std::uint64_t betrag = negativ ? 0 - static_cast<std::uint64_t>(hundertstel)
                                                 : static_cast<std::uint64_t>(hundertstel);
            if (negativ) *ziel++ = '-';
            ziel = std::to_chars(ziel, ziel + 24, betrag / 100).ptr;
            const auto rest = static_cast<int>(betrag % 100);
            if (rest != 0) {
                *ziel++ = '.';
                *ziel++ = static_cast<char>('0' + rest / 10);
                if (rest % 10 != 0) *ziel++ = static_cast<char>('0' + rest % 10);
            }
            return ziel;
        }
    }
    return fmt::format_to(ziel, "{}", wert);
}

std::string csvFeld(std::string_view text) {
    std::string feld;
    Zeilenschreiber(feld, feldPlatz(text)).feld(text, ',', false);
    return feld;
}

std::string tabellenFeld(std::string_view text) {
    std::string feld;
    Zeilenschreiber(feld, feldPlatz(text)).feld(text, ';', true);
    return feld;
}

std::string tabellenKopf() {
    return "\xef\xbb\xbf"
           "Angenommen;Angenommen UTC-Versatz h;Von;Nach;Ladung;Masse kg;Spielfassung;Ergebnis;"
           "Beendet;Beendet UTC-Versatz h;Strecke km;Fahrzeit min;Erl\u00f6s;W\u00e4hrung;"
           "Schaden %\r\n";
}

void tabellenZeileAnhaengen(std::string& ziel, const Fahrt& fahrt, const Zeitzone& zone) {
    const Ablieferung& w = fahrt.werte;
    Zeilenschreiber z(ziel, zeilenPlatz(fahrt));
    tabellenZeitSchreiben(z, fahrt.angenommen, zone);
    z.zeichen(';');
    z.feld(fahrt.von, ';', true);
    z.zeichen(';');
    z.feld(fahrt.nach, ';', true);
    z.zeichen(';');
    z.feld(fahrt.ladung, ';', true);
    z.zeichen(';');
    if (fahrt.mitAuftrag) z.ganzzahl(fahrt.masseKg);
    z.zeichen(';');
    z.feld(fahrt.karte, ';', true);
    z.zeichen(';');
    ergebnisSchreiben(z, fahrt);
    z.zeichen(';');
    tabellenZeitSchreiben(z, fahrt.beendet, zone);
    z.zeichen(';');
    if (w.streckeKm) z.kommaBruch(*w.streckeKm);
    z.zeichen(';');
    if (w.fahrzeitMinuten) z.ganzzahl(*w.fahrzeitMinuten);
    z.zeichen(';');
    if (w.erloesCents) ganzeEinheitenSchreiben(z, *w.erloesCents);
    z.zeichen(';');
    if (w.erloesCents) z.text(waehrungsKuerzel(waehrungDesSpiels(spielAusKarte(fahrt.karte))));
    z.zeichen(';');
    if (w.schadenProzent) z.kommaBruch(*w.schadenProzent);
    z.text("\r\n");
}

std::string csvKopf() {
    return "angenommen,von,nach,ladung,masseKg,karte,ergebnis,beendet,streckeKm,"
           "fahrzeitMinuten,erloesCents,schadenProzent\r\n";
}

void csvZeileAnhaengen(std::string& ziel, const Fahrt& fahrt) {
    const Ablieferung& w = fahrt.werte;
    Zeilenschreiber z(ziel, zeilenPlatz(fahrt));
    z.feld(fahrt.angenommen, ',', false);
    z.zeichen(',');
    z.feld(fahrt.von, ',', false);
    z.zeichen(',');
    z.feld(fahrt.nach, ',', false);
    z.zeichen(',');
    z.feld(fahrt.ladung, ',', false);
    z.zeichen(',');
    if (fahrt.mitAuftrag) z.ganzzahl(fahrt.masseKg);
    z.zeichen(',');
    z.feld(fahrt.karte, ',', false);
    z.zeichen(',');
    ergebnisSchreiben(z, fahrt);
    z.zeichen(',');
    z.feld(fahrt.beendet, ',', false);
    z.zeichen(',');
    if (w.streckeKm) z.bruch(*w.streckeKm);
    z.zeichen(',');
    if (w.fahrzeitMinuten) z.ganzzahl(*w.fahrzeitMinuten);
    z.zeichen(',');
    if (w.erloesCents) z.ganzzahl(*w.erloesCents);
    z.zeichen(',');
    if (w.schadenProzent) z.bruch(*w.schadenProzent);
    z.text("\r\n");
}

}  // namespace fuhrlog
