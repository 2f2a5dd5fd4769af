#include "fahrtenbuch/darstellung/html_fahrten.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <type_traits>

namespace fuhrlog {

namespace {

constexpr std::int64_t kTag = 86400;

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

template <typename Zahl>
void zahlAnhaengen(std::string& ziel, const std::optional<Zahl>& wert) {
    kommaAnhaengen(ziel);
    if constexpr (std::is_floating_point_v<Zahl>) {
        // JSON kennt weder unendlich noch NaN.
        if (wert && std::isfinite(*wert)) {
            fmt::format_to(std::back_inserter(ziel), "{}", *wert);
            return;
        }
    } else if (wert) {
        fmt::format_to(std::back_inserter(ziel), "{}", *wert);
        return;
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
    fmt::format_to(std::back_inserter(zeilen_), "{}",
                   abgerundetGeteilt(*sekunden + versatzSekunden_, 60));
}

void FahrtenDaten::nameAnhaengen(std::string_view name) {
    kommaAnhaengen(zeilen_);
    auto stelle = nummern_.find(name);
    if (stelle == nummern_.end()) {
        stelle =
            nummern_.emplace(std::string(name), static_cast<std::uint32_t>(namen_.size())).first;
        namen_.emplace_back(name);
    }
    fmt::format_to(std::back_inserter(zeilen_), "{}", stelle->second);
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
    fmt::format_to(std::back_inserter(zeilen_), ",{}]", ergebnisNummer(fahrt));
}

void FahrtenDaten::anhaengen(std::string& ziel, std::string_view waehrung) const {
    ziel.reserve(ziel.size() + zeilen_.size() + 256);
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
