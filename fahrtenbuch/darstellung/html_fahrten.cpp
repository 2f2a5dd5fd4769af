#include "fahrtenbuch/darstellung/html_fahrten.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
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

// Ohne Formatierer: to_chars schreibt die kuerzeste Form, die genau zurueckgelesen wird.
template <typename Zahl>
void zahlSchreiben(std::string& ziel, Zahl wert) {
    char puffer[32];
    const auto ergebnis = std::to_chars(puffer, puffer + sizeof puffer, wert);
    ziel.append(puffer, ergebnis.ptr);
}

// Strecke und Schaden haben fast immer eine Nachkommastelle; dann ist der Dezimaltext mit einer
// Stelle genau die kuerzeste Form und ohne die allgemeine Suche geschrieben.
void kommazahlSchreiben(std::string& ziel, double wert) {
    const double zehntel = std::round(wert * 10);
    if (std::fabs(wert) >= 1e15 || zehntel / 10 != wert) return zahlSchreiben(ziel, wert);
    const auto ganz = static_cast<std::int64_t>(zehntel);
    if (ganz < 0) ziel += '-';
    const std::uint64_t betrag =
        ganz < 0 ? 0 - static_cast<std::uint64_t>(ganz) : static_cast<std::uint64_t>(ganz);
    zahlSchreiben(ziel, betrag / 10);
    if (betrag % 10 != 0) {
        ziel += '.';
        ziel += static_cast<char>('0' + betrag % 10);
    }
}

template <typename Zahl>
void zahlAnhaengen(std::string& ziel, const std::optional<Zahl>& wert) {
    kommaAnhaengen(ziel);
    // JSON kennt weder unendlich noch NaN.
    if constexpr (std::is_floating_point_v<Zahl>) {
        if (wert && std::isfinite(*wert)) return kommazahlSchreiben(ziel, *wert);
    } else if (wert) {
        return zahlSchreiben(ziel, *wert);
    }
    ziel += "null";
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

void FahrtenDaten::zeitAnhaengen(std::string_view zeit) {
    const std::optional<std::int64_t> sekunden = zeitLesen(zeit);
    if (!sekunden) {
        jsonTextAnhaengen(zeilen_, zeit);
        return;
    }
    if (*sekunden < sicherVon_ || *sekunden >= sicherBis_) fensterSetzen(*sekunden);
    zahlSchreiben(zeilen_, abgerundetGeteilt(*sekunden + versatzSekunden_, 60));
}

void FahrtenDaten::nameAnhaengen(std::string_view name) {
    kommaAnhaengen(zeilen_);
    auto stelle = nummern_.find(name);
    if (stelle == nummern_.end()) {
        stelle =
            nummern_.emplace(std::string(name), static_cast<std::uint32_t>(namen_.size())).first;
        namen_.emplace_back(name);
    }
    zahlSchreiben(zeilen_, stelle->second);
}

void FahrtenDaten::aufnehmen(const Fahrt& fahrt) {
    if (anzahl_ > 0) kommaAnhaengen(zeilen_);
    ++anzahl_;
    zeilen_ += '[';
    zeitAnhaengen(fahrt.mitAuftrag ? fahrt.angenommen : fahrt.beendet);
    if (fahrt.mitAuftrag) {
        nameAnhaengen(fahrt.von);
        nameAnhaengen(fahrt.nach);
        nameAnhaengen(fahrt.ladung);
        zahlAnhaengen(zeilen_, std::optional<std::int64_t>(fahrt.masseKg));
    } else {
        zeilen_ += ",null,null,null,null";
    }
    const Ablieferung& w = fahrt.werte;
    zahlAnhaengen(zeilen_, w.streckeKm);
    zahlAnhaengen(zeilen_, w.fahrzeitMinuten);
    zahlAnhaengen(zeilen_, w.erloesCents);
    zahlAnhaengen(zeilen_, w.schadenProzent);
    kommaAnhaengen(zeilen_);
    zahlSchreiben(zeilen_, ergebnisNummer(fahrt));
    zeilen_ += ']';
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
