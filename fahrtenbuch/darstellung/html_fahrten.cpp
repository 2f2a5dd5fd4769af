#include "fahrtenbuch/darstellung/html_fahrten.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <type_traits>

namespace fuhrlog {

namespace {

constexpr std::int64_t kTag = 86400;
constexpr std::int64_t kWoche = 7 * kTag;

std::int64_t abgerundetGeteilt(std::int64_t zaehler, std::int64_t nenner) {
    const std::int64_t q = zaehler / nenner;
    return (zaehler % nenner != 0 && zaehler < 0) ? q - 1 : q;
}

int ergebnisNummer(const Fahrt& fahrt) {
    int nummer = 0;
    switch (fahrt.ausgang) {
        case Ausgang::abgeliefert:
            nummer = 0;
            break;
        case Ausgang::abgebrochen:
            nummer = 1;
            break;
        case Ausgang::offen:
            nummer = 2;
            break;
        case Ausgang::ohneAbschluss:
            nummer = 3;
            break;
    }
    return fahrt.mitAuftrag ? nummer : nummer + 4;
}

void kommaAnhaengen(std::string& ziel) {
    ziel += ',';
}

// Eine Fahrt entsteht in einem Puffer auf dem Stapel und geht mit einem append in die Zeilen:
// Zeichen fuer Zeichen an den std::string kostete je Fahrt mehr als alles Rechnen. Platz fuer
// die laengste Fahrt aus Zahlen (die Zeit als Text geht eigene Wege).
constexpr std::size_t kFahrtPlatz = 256;

// Ohne Formatierer: to_chars schreibt die kuerzeste Form, die genau zurueckgelesen wird.
template <typename Zahl>
char* zahlSchreiben(char* ziel, Zahl wert) {
    return std::to_chars(ziel, ziel + 32, wert).ptr;
}

template <typename Zahl>
void zahlSchreiben(std::string& ziel, Zahl wert) {
    char puffer[32];
    ziel.append(puffer, zahlSchreiben(puffer, wert));
}

// Strecke und Schaden haben fast immer eine Nachkommastelle; dann ist der Dezimaltext mit einer
// Stelle genau die kuerzeste Form und ohne die allgemeine Suche geschrieben.
char* kommazahlSchreiben(char* ziel, double wert) {
    const double zehntel = std::round(wert * 10);
    if (std::fabs(wert) >= 1e15 || zehntel / 10 != wert) return zahlSchreiben(ziel, wert);
    const auto ganz = static_cast<std::int64_t>(zehntel);
    if (ganz < 0) *ziel++ = '-';
    const std::uint64_t betrag =
        ganz < 0 ? 0 - static_cast<std::uint64_t>(ganz) : static_cast<std::uint64_t>(ganz);
    ziel = zahlSchreiben(ziel, betrag / 10);
    if (betrag % 10 != 0) {
        *ziel++ = '.';
        *ziel++ = static_cast<char>('0' + betrag % 10);
    }
    return ziel;
}

char* nullSchreiben(char* ziel) {
    std::memcpy(ziel, "null", 4);
    return ziel + 4;
}

template <typename Zahl>
char* zahlAnhaengen(char* ziel, const std::optional<Zahl>& wert) {
    *ziel++ = ',';
    // JSON kennt weder unendlich noch NaN.
    if constexpr (std::is_floating_point_v<Zahl>) {
        if (wert && std::isfinite(*wert)) return kommazahlSchreiben(ziel, *wert);
    } else if (wert) {
        return zahlSchreiben(ziel, *wert);
    }
    return nullSchreiben(ziel);
}

// Die Bytes, die in einer JSON-Zeichenkette im HTML nicht woertlich stehen duerfen.
bool mussMaskiert(unsigned char zeichen) {
    return zeichen < 0x20 || zeichen == '"' || zeichen == '\\' || zeichen == '<' ||
           zeichen == '>' || zeichen == '&' || zeichen == 0xe2;
}

}  // namespace

void jsonTextAnhaengen(std::string& ziel, std::string_view text) {
    ziel += '"';
    std::size_t anfang = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto zeichen = static_cast<unsigned char>(text[i]);
        if (!mussMaskiert(zeichen)) continue;
        // U+2028 und U+2029 (E2 80 A8/A9) beenden in aelteren Skripten eine Zeichenkette.
        const bool zeilentrenner = zeichen == 0xe2 && i + 2 < text.size() &&
                                   text[i + 1] == '\x80' &&
                                   (text[i + 2] == '\xa8' || text[i + 2] == '\xa9');
        if (zeichen == 0xe2 && !zeilentrenner) continue;
        ziel.append(text.data() + anfang, i - anfang);
        switch (zeichen) {
            case '"':
                ziel += "\\\"";
                break;
            case '\\':
                ziel += "\\\\";
                break;
            case 0xe2:
                ziel += text[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";
                i += 2;
                break;
            default:
                fmt::format_to(std::back_inserter(ziel), "\\u{:04x}", zeichen);
        }
        anfang = i + 1;
    }
    ziel.append(text.data() + anfang, text.size() - anfang);
    ziel += '"';
}

FahrtenDaten::FahrtenDaten(const Zeitzone& zone) : zone_(zone) {}

void FahrtenDaten::fensterSetzen(std::int64_t sekunden) {
    // Gleich hinter dem Fenster genuegt eine Probe je Woche: Wechsel liegen Monate auseinander,
    // gleicher Versatz an beiden Enden heisst also keiner dazwischen. Die Zone des Rechners
    // rechnet hinter 2037 langsam.
    if (sekunden >= sicherBis_ && sekunden - sicherBis_ < kWoche && sicherBis_ > sicherVon_ + 1) {
        const std::int64_t ende = sicherBis_ + kWoche - 1;
        if (std::int64_t{zone_.zerlegen(ende).versatzMinuten} * 60 == versatzSekunden_) {
            sicherBis_ = ende + 1;
            return;
        }
    }
    const int versatz = zone_.zerlegen(sekunden).versatzMinuten;
    versatzSekunden_ = std::int64_t{versatz} * 60;
    const std::int64_t tag = abgerundetGeteilt(sekunden, kTag) * kTag;
    // Zwei Wechsel an einem Tag, hin und zurueck, kennt keine Zone.
    if (zone_.zerlegen(tag).versatzMinuten == versatz &&
        zone_.zerlegen(tag + kTag - 1).versatzMinuten == versatz) {
        sicherVon_ = tag;
        sicherBis_ = tag + kTag;
    } else {
        sicherVon_ = sekunden;
        sicherBis_ = sekunden + 1;
    }
}

char* FahrtenDaten::zeitAnhaengen(char* anfang, char* ziel, std::string_view zeit) {
    const std::optional<std::int64_t> sekunden = zeitLesen(zeit);
    if (!sekunden) {
        // Ein Text beliebiger Laenge passt nicht in den Puffer: was davor steht, geht voraus.
        zeilen_.append(anfang, ziel);
        jsonTextAnhaengen(zeilen_, zeit);
        return anfang;
    }
    if (*sekunden < sicherVon_ || *sekunden >= sicherBis_) fensterSetzen(*sekunden);
    return zahlSchreiben(ziel, abgerundetGeteilt(*sekunden + versatzSekunden_, 60));
}

namespace {

// FNV-1a: Namen sind kurz, und die Tabelle braucht nur eine gute Streuung der unteren Bits.
std::uint64_t streuwert(std::string_view text) {
    std::uint64_t wert = 14695981039346656037ull;
    for (const char zeichen : text) {
        wert ^= static_cast<unsigned char>(zeichen);
        wert *= 1099511628211ull;
    }
    return wert ^ (wert >> 29);
}

}  // namespace

void FahrtenDaten::tabelleVergroessern() {
    std::vector<std::uint32_t> neu(plaetze_.empty() ? 1024 : plaetze_.size() * 2, 0);
    const std::size_t maske = neu.size() - 1;
    for (std::uint32_t nummer = 0; nummer < streuwerte_.size(); ++nummer) {
        std::size_t i = streuwerte_[nummer] & maske;
        while (neu[i] != 0) i = (i + 1) & maske;
        neu[i] = nummer + 1;
    }
    plaetze_ = std::move(neu);
}

std::uint32_t FahrtenDaten::nummerFuer(std::string_view name) {
    if (2 * (namen_.size() + 1) > plaetze_.size()) tabelleVergroessern();
    const std::uint64_t wert = streuwert(name);
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t i = wert & maske;; i = (i + 1) & maske) {
        const std::uint32_t platz = plaetze_[i];
        if (platz == 0) {
            const auto nummer = static_cast<std::uint32_t>(namen_.size());
            plaetze_[i] = nummer + 1;
            namen_.emplace_back(name);
            streuwerte_.push_back(wert);
            return nummer;
        }
        if (streuwerte_[platz - 1] == wert && namen_[platz - 1] == name) return platz - 1;
    }
}

char* FahrtenDaten::nameAnhaengen(char* ziel, std::string_view name) {
    *ziel++ = ',';
    return zahlSchreiben(ziel, nummerFuer(name));
}

void FahrtenDaten::aufnehmen(const Fahrt& fahrt) {
    char puffer[kFahrtPlatz];
    char* ziel = puffer;
    if (anzahl_ > 0) *ziel++ = ',';
    ++anzahl_;
    *ziel++ = '[';
    ziel = zeitAnhaengen(puffer, ziel, fahrt.mitAuftrag ? fahrt.angenommen : fahrt.beendet);
    if (fahrt.mitAuftrag) {
        ziel = nameAnhaengen(ziel, fahrt.von);
        ziel = nameAnhaengen(ziel, fahrt.nach);
        ziel = nameAnhaengen(ziel, fahrt.ladung);
        ziel = zahlAnhaengen(ziel, std::optional<std::int64_t>(fahrt.masseKg));
    } else {
        constexpr std::string_view leer = ",null,null,null,null";
        ziel = std::copy(leer.begin(), leer.end(), ziel);
    }
    const Ablieferung& w = fahrt.werte;
    ziel = zahlAnhaengen(ziel, w.streckeKm);
    ziel = zahlAnhaengen(ziel, w.fahrzeitMinuten);
    ziel = zahlAnhaengen(ziel, w.erloesCents);
    ziel = zahlAnhaengen(ziel, w.schadenProzent);
    *ziel++ = ',';
    ziel = zahlSchreiben(ziel, ergebnisNummer(fahrt));
    *ziel++ = ']';
    zeilen_.append(puffer, ziel);
}

std::size_t FahrtenDaten::groesse() const {
    std::size_t namen = 0;
    for (const std::string& name : namen_) namen += name.size() + 3;
    return zeilen_.size() + namen + 256;
}

void FahrtenDaten::anhaengen(std::string& ziel, std::string_view waehrung) const {
    ziel += "{\"waehrung\":";
    jsonTextAnhaengen(ziel, waehrung);
    ziel += ",\"ergebnisse\":[";
    const Ausgang ausgaenge[] = {Ausgang::abgeliefert, Ausgang::abgebrochen, Ausgang::offen,
                                 Ausgang::ohneAbschluss};
    for (const Ausgang ausgang : ausgaenge) {
        if (ausgang != ausgaenge[0]) kommaAnhaengen(ziel);
        jsonTextAnhaengen(ziel, ausgangText(ausgang));
    }
    ziel += "],\"namen\":[";
    for (std::size_t i = 0; i < namen_.size(); ++i) {
        if (i > 0) kommaAnhaengen(ziel);
        jsonTextAnhaengen(ziel, namen_[i]);
    }
    ziel += "],\"fahrten\":[";
    ziel += zeilen_;
    ziel += "]}";
}

}  // namespace fuhrlog
