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

FahrtenDaten::FahrtenDaten(const Zeitzone& zone) : fenster_(zone) {}

void FahrtenDaten::Zeitfenster::setzen(std::int64_t sekunden) {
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

namespace {

// Schreibt ab ziel in den Puffer, der bei anfang beginnt; zurueck kommt das neue Ende. Eine Zeit
// anderer Form ist ein Text beliebiger Laenge und passt nicht in den Puffer: was davor steht,
// geht mit ihr voraus nach block.
char* zeitAnhaengen(char* anfang, char* ziel, std::string_view zeit, std::string& block,
                    FahrtenDaten::Zeitfenster& fenster) {
    const std::optional<std::int64_t> sekunden = zeitLesen(zeit);
    if (!sekunden) {
        block.append(anfang, ziel);
        jsonTextAnhaengen(block, zeit);
        return anfang;
    }
    return zahlSchreiben(ziel,
                         abgerundetGeteilt(*sekunden + fenster.versatzSekunden(*sekunden), 60));
}

// Hinter Masse: die Zahlen der Ablieferung und das Ergebnis, dann das Ende der Zeile.
char* restAnhaengen(char* stelle, const Fahrt& fahrt) {
    const Ablieferung& w = fahrt.werte;
    stelle = zahlAnhaengen(stelle, w.streckeKm);
    stelle = zahlAnhaengen(stelle, w.fahrzeitMinuten);
    stelle = zahlAnhaengen(stelle, w.erloesCents);
    stelle = zahlAnhaengen(stelle, w.schadenProzent);
    *stelle++ = ',';
    stelle = zahlSchreiben(stelle, ergebnisNummer(fahrt));
    *stelle++ = ']';
    return stelle;
}

}  // namespace

void FahrtenDaten::zeileSchreiben(std::string& ziel, const Fahrt& fahrt,
                                  const std::uint32_t* nummern, bool komma, Zeitfenster& fenster) {
    char puffer[kFahrtPlatz];
    char* stelle = puffer;
    if (komma) *stelle++ = ',';
    *stelle++ = '[';
    stelle = zeitAnhaengen(puffer, stelle, fahrt.mitAuftrag ? fahrt.angenommen : fahrt.beendet,
                           ziel, fenster);
    if (fahrt.mitAuftrag) {
        for (int i = 0; i < 3; ++i) {
            *stelle++ = ',';
            stelle = zahlSchreiben(stelle, nummern[i]);
        }
        stelle = zahlAnhaengen(stelle, std::optional<std::int64_t>(fahrt.masseKg));
    } else {
        constexpr std::string_view leer = ",null,null,null,null";
        stelle = std::copy(leer.begin(), leer.end(), stelle);
    }
    stelle = restAnhaengen(stelle, fahrt);
    ziel.append(puffer, stelle);
}

void FahrtenDaten::aufnehmen(const Fahrt& fahrt) {
    // Die Nummern vergibt der Zaehler in der Reihenfolge des ersten Auftretens, wie die Liste.
    std::uint32_t nummern[3] = {};
    if (fahrt.mitAuftrag) {
        nummern[0] = static_cast<std::uint32_t>(namen_.zaehlen(fahrt.von).nummer);
        nummern[1] = static_cast<std::uint32_t>(namen_.zaehlen(fahrt.nach).nummer);
        nummern[2] = static_cast<std::uint32_t>(namen_.zaehlen(fahrt.ladung).nummer);
    }
    // Ein Block reicht fuer jede Zeile aus Zahlen; eine Zeit als Text darf ihn vergroessern.
    std::string& block = aktuellerBlock(kFahrtPlatz);
    zeileSchreiben(block, fahrt, nummern, anzahl_ > 0, fenster_);
    ++anzahl_;
}

void FahrtenDaten::leeren(Stapel& stapel) {
    stapel.anzahl = 0;
    stapel.lokal = Namenszaehler();
    stapel.lokaleNummern.clear();
    stapel.roh.clear();
    stapel.luecken.clear();
}

void FahrtenDaten::vormerken(Stapel& stapel, const Fahrt& fahrt, Zeitfenster& fenster) {
    char puffer[kFahrtPlatz];
    char* stelle = puffer;
    *stelle++ = ',';
    *stelle++ = '[';
    stelle = zeitAnhaengen(puffer, stelle, fahrt.mitAuftrag ? fahrt.angenommen : fahrt.beendet,
                           stapel.roh, fenster);
    if (fahrt.mitAuftrag) {
        stapel.roh.append(puffer, stelle);
        stelle = puffer;
        stapel.luecken.push_back(stapel.roh.size());
        for (const std::string* name : {&fahrt.von, &fahrt.nach, &fahrt.ladung}) {
            stapel.lokaleNummern.push_back(
                static_cast<std::uint32_t>(stapel.lokal.zaehlen(*name).nummer));
        }
        stelle = zahlAnhaengen(stelle, std::optional<std::int64_t>(fahrt.masseKg));
    } else {
        constexpr std::string_view leer = ",null,null,null,null";
        stelle = std::copy(leer.begin(), leer.end(), stelle);
    }
    stelle = restAnhaengen(stelle, fahrt);
    stapel.roh.append(puffer, stelle);
    ++stapel.anzahl;
}

void FahrtenDaten::nummernVergeben(Stapel& stapel) {
    // Die Namen des Stapels in der Reihenfolge ihres ersten Auftretens: so kommen neue Namen in
    // derselben Reihenfolge in den Zaehler wie Fahrt fuer Fahrt.
    stapel.nummern.clear();
    for (const std::string& name : stapel.lokal.namen({})) {
        stapel.nummern.push_back(static_cast<std::uint32_t>(namen_.zaehlen(name).nummer));
    }
    stapel.erster = anzahl_ == 0;
    anzahl_ += stapel.anzahl;
    stapel.text = &bloecke_.emplace_back();
}

void FahrtenDaten::zeilenSchreiben(Stapel& stapel) {
    std::string& text = *stapel.text;
    const std::string_view roh = stapel.roh;
    text.reserve(roh.size() + stapel.luecken.size() * 3 * 8);
    // Die erste Zeile des ganzen Blocks steht ohne Komma davor.
    std::size_t bis = stapel.erster && !roh.empty() ? 1 : 0;
    const std::uint32_t* lokal = stapel.lokaleNummern.data();
    for (const std::size_t luecke : stapel.luecken) {
        text.append(roh.data() + bis, luecke - bis);
        char puffer[3 * 12];
        char* stelle = puffer;
        for (int i = 0; i < 3; ++i) {
            *stelle++ = ',';
            stelle = zahlSchreiben(stelle, stapel.nummern[*lokal++]);
        }
        text.append(puffer, stelle);
        bis = luecke;
    }
    text.append(roh.data() + bis, roh.size() - bis);
}

std::string& FahrtenDaten::aktuellerBlock(std::size_t platz) {
    if (bloecke_.empty() || bloecke_.back().size() + platz > kBlockgroesse) {
        bloecke_.emplace_back().reserve(kBlockgroesse);
    }
    return bloecke_.back();
}

std::size_t FahrtenDaten::groesse() const {
    std::size_t namen = 0;
    for (const std::string& name : namen_.namen({})) namen += name.size() + 3;
    std::size_t zeilen = 0;
    for (const std::string& block : bloecke_) zeilen += block.size();
    return zeilen + namen + 256;
}

std::string FahrtenDaten::meta(std::string_view waehrung) const {
    std::string ziel = "{\"waehrung\":";
    jsonTextAnhaengen(ziel, waehrung);
    ziel += ",\"ergebnisse\":[";
    const Ausgang ausgaenge[] = {Ausgang::abgeliefert, Ausgang::abgebrochen, Ausgang::offen,
                                 Ausgang::ohneAbschluss};
    for (const Ausgang ausgang : ausgaenge) {
        if (ausgang != ausgaenge[0]) kommaAnhaengen(ziel);
        jsonTextAnhaengen(ziel, ausgangText(ausgang));
    }
    ziel += "],\"namen\":[";
    const std::vector<std::string> namen = namen_.namen({});
    for (std::size_t i = 0; i < namen.size(); ++i) {
        if (i > 0) kommaAnhaengen(ziel);
        jsonTextAnhaengen(ziel, namen[i]);
    }
    ziel += "]}";
    return ziel;
}

bool FahrtenDaten::zeilenAusgeben(const Schreibziel& schreiben) const {
    if (!schreiben("[")) return false;
    for (const std::string& block : bloecke_) {
        if (!schreiben(block)) return false;
    }
    return schreiben("]");
}

void FahrtenDaten::anhaengen(std::string& ziel, std::string_view waehrung) const {
    std::string kopf = meta(waehrung);
    kopf.pop_back();
    ziel += kopf;
    ziel += ",\"fahrten\":";
    zeilenAusgeben([&ziel](std::string_view stueck) {
        ziel += stueck;
        return true;
    });
    ziel += "}";
}

}  // namespace fuhrlog
