/*
 * Turns the text of a session script into typed steps, or stops at the first bad line with a
 * reason. skriptLesen cuts the text into lines, parses each as JSON and lets schrittLesen pick the
 * reader for that kind of step; the reader fetches its fields through Felder, which checks
 * presence, type and range. They share one reason string per line, and if it is still empty at the
 * end, the line is good. A flag carried from line to line tracks whether the plug-in is loaded, so
 * steps in an impossible order are refused as well.
 */
#include "wirt/skript.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

namespace fuhrlog::wirt {

namespace {

using nlohmann::json;

// Liest die Felder eines Schritts; jede Methode setzt bei false den Grund.
class Felder {
  public:
    // Holds references only: the JSON object and the reason string must outlive the reader.
    Felder(const json& objekt, std::string& grund) : objekt_(objekt), grund_(grund) {}

    // An unknown key is an error because a misspelt optional field would otherwise go unnoticed
    // and keep its default: "pausems" would leave pauseMs at 0.
    bool nurErlaubte(std::initializer_list<std::string_view> erlaubt) {
        for (const auto& [schluessel, wert] : objekt_.items()) {
            bool bekannt = false;
            for (std::string_view name : erlaubt) bekannt = bekannt || name == schluessel;
            if (!bekannt) return scheitern("unbekanntes Feld \"" + schluessel + "\"");
        }
        return true;
    }

    bool hat(const char* name) const { return objekt_.contains(name); }

    bool text(const char* name, std::string& wert) {
        const json* feld = holen(name);
        if (feld == nullptr) return false;
        if (!feld->is_string()) return scheitern(feldname(name) + " muss ein Text sein");
        wert = feld->get_ref<const std::string&>();
        return true;
    }

    bool wahrheit(const char* name, bool& wert) {
        const json* feld = holen(name);
        if (feld == nullptr) return false;
        if (!feld->is_boolean()) return scheitern(feldname(name) + " muss true oder false sein");
        wert = feld->get<bool>();
        return true;
    }

    bool ganzzahl(const char* name, std::int64_t min, std::uint64_t max, std::int64_t& wert) {
        const json* feld = holen(name);
        if (feld == nullptr) return false;
        return ganzzahlAus(*feld, feldname(name), min, max, wert);
    }

    // Takes a text such as "1.18" or the packed number itself: 65554 is 1 * 65536 + 18, which
    // fassungText prints as 1.18. A text that fassungLesen refuses falls through to the shared
    // message at the end.
    bool fassung(const char* name, std::uint32_t& wert) {
        const json* feld = holen(name);
        if (feld == nullptr) return false;
        if (feld->is_string() && fassungLesen(feld->get_ref<const std::string&>(), wert)) {
            return true;
        }
        std::int64_t zahl = 0;
        if (feld->is_number_unsigned() &&
            ganzzahlAus(*feld, feldname(name), 0, 0xFFFFFFFFu, zahl)) {
            wert = static_cast<std::uint32_t>(zahl);
            return true;
        }
        return scheitern(feldname(name) +
                         " muss eine Fassung wie \"1.18\" oder eine Zahl bis 4294967295 sein");
    }

    // The pointer leads into the JSON object and stays valid only as long as that does. On nullptr
    // the reason is already set, so callers just return false.
    const json* holen(const char* name) {
        auto stelle = objekt_.find(name);
        if (stelle == objekt_.end()) {
            scheitern(feldname(name) + " fehlt");
            return nullptr;
        }
        return &*stelle;
    }

    // Expects max to fit into int64_t, because the result is signed. On false, wert may already be
    // overwritten, namely by a number below min.
    bool ganzzahlAus(const json& feld, const std::string& wo, std::int64_t min, std::uint64_t max,
                     std::int64_t& wert) {
        const std::string bereich = " muss eine ganze Zahl von " + std::to_string(min) + " bis " +
                                    std::to_string(max) + " sein";
        if (feld.is_number_unsigned()) {
            const auto zahl = feld.get<std::uint64_t>();
            // Compared while still unsigned: 9223372036854775808 would turn negative after the
            // cast and could slip past the upper limit.
            if (zahl > max) return scheitern(wo + bereich);
            wert = static_cast<std::int64_t>(zahl);
            if (wert < min) return scheitern(wo + bereich);
            return true;
        }
        // Parsed numbers reach this branch only when negative, since the one above has taken the
        // other integers. The test for zahl >= 0 keeps them out of the unsigned comparison, where
        // -5 would become 18446744073709551611 and exceed max.
        if (feld.is_number_integer()) {
            const auto zahl = feld.get<std::int64_t>();
            if (zahl < min || (zahl >= 0 && static_cast<std::uint64_t>(zahl) > max)) {
                return scheitern(wo + bereich);
            }
            wert = zahl;
            return true;
        }
        return scheitern(wo + bereich);
    }

    // Replaces an earlier reason, so a caller can put a better one over that of ganzzahlAus, as
    // the bool case in wertLesen does.
    bool scheitern(std::string grund) {
        grund_ = std::move(grund);
        return false;
    }

  private:
    static std::string feldname(const char* name) { return "Feld \"" + std::string(name) + "\""; }

    const json& objekt_;
    std::string& grund_;
};

struct TypName {
    std::string_view name;
    std::uint32_t typ;
};
// The type names a script may use. A new row also needs a case in wertLesen, or its value ends in
// "unbekannter Typ", and a place in the list that attributLesen prints.
constexpr TypName kTypen[] = {
    {"bool", scs::kTypBool}, {"s32", scs::kTypS32},     {"u32", scs::kTypU32},
    {"u64", scs::kTypU64},   {"float", scs::kTypFloat}, {"double", scs::kTypDouble},
    {"text", scs::kTypText}, {"s64", scs::kTypS64},
};

// JSON kennt kein NaN und kein Unendlich; als Text geht es.
bool kommazahlAus(const json& wert, double& zahl) {
    if (wert.is_number()) {
        zahl = wert.get<double>();
        return true;
    }
    if (!wert.is_string()) return false;
    const auto& text = wert.get_ref<const std::string&>();
    if (text == "nan")
        zahl = std::numeric_limits<double>::quiet_NaN();
    else if (text == "inf")
        zahl = std::numeric_limits<double>::infinity();
    else if (text == "-inf")
        zahl = -std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

// Needs attribut.typ to be set, as it decides which form the value must have and which member
// receives it.
bool wertLesen(Felder& felder, Attribut& attribut) {
    const json* wert = felder.holen("wert");
    if (wert == nullptr) return false;
    const std::string wo = "Feld \"wert\"";
    std::int64_t ganz = 0;
    switch (attribut.typ) {
        case scs::kTypBool:
            if (wert->is_boolean()) {
                attribut.daten.wahr = wert->get<bool>() ? 1 : 0;
                return true;
            }
            // Ein Byte wie 2 zeigt, ob das Plug-in jedes Nicht-Null als wahr liest.
            if (!felder.ganzzahlAus(*wert, wo, 0, 255, ganz)) {
                return felder.scheitern(wo + " muss true, false oder ein Byte von 0 bis 255 sein");
            }
            attribut.daten.wahr = static_cast<std::uint8_t>(ganz);
            return true;
        case scs::kTypS32:
            if (!felder.ganzzahlAus(*wert, wo, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max(), ganz)) {
                return false;
            }
            attribut.daten.s32 = static_cast<std::int32_t>(ganz);
            return true;
        case scs::kTypU32:
            if (!felder.ganzzahlAus(*wert, wo, 0, std::numeric_limits<std::uint32_t>::max(),
                                    ganz)) {
                return false;
            }
            attribut.daten.u32 = static_cast<std::uint32_t>(ganz);
            return true;
        case scs::kTypU64:
            // Does not use ganzzahlAus, whose signed result ends at 9223372036854775807, while u64
            // reaches 18446744073709551615.
            if (!wert->is_number_unsigned()) {
                return felder.scheitern(wo + " muss eine ganze Zahl von 0 bis " +
                                        std::to_string(std::numeric_limits<std::uint64_t>::max()) +
                                        " sein");
            }
            attribut.daten.u64 = wert->get<std::uint64_t>();
            return true;
        case scs::kTypS64:
            if (!felder.ganzzahlAus(*wert, wo, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max(), ganz)) {
                return false;
            }
            attribut.daten.s64 = ganz;
            return true;
        case scs::kTypFloat:
        case scs::kTypDouble: {
            double zahl = 0.0;
            if (!kommazahlAus(*wert, zahl)) {
                return felder.scheitern(wo +
                                        " muss eine Zahl oder \"nan\", \"inf\", \"-inf\" sein");
            }
            if (attribut.typ == scs::kTypFloat)
                attribut.daten.f = static_cast<float>(zahl);
            else
                attribut.daten.d = zahl;
            return true;
        }
        case scs::kTypText:
            // The key must be there, but null leaves text unset and the plug-in gets a null
            // pointer; "" gives it a pointer to an empty text.
            if (wert->is_null()) return true;
            if (!wert->is_string()) return felder.scheitern(wo + " muss ein Text oder null sein");
            attribut.text = wert->get<std::string>();
            return true;
    }
    return felder.scheitern("unbekannter Typ");
}

bool attributLesen(const json& eintrag, Attribut& attribut, std::string& grund) {
    if (!eintrag.is_object()) {
        grund = "jedes Attribut muss ein JSON-Objekt sein";
        return false;
    }
    Felder felder(eintrag, grund);
    if (!felder.nurErlaubte({"name", "typ", "wert", "index"})) return false;
    if (!felder.text("name", attribut.name)) return false;
    if (felder.hat("index")) {
        std::int64_t index = 0;
        if (!felder.ganzzahl("index", 0, 0xFFFFFFFFu, index)) return false;
        attribut.index = static_cast<std::uint32_t>(index);
    }
    const json* typ = felder.holen("typ");
    if (typ == nullptr) return false;
    if (typ->is_number()) {
        // Roher Typcode ohne Daten: fuer Typen, die das Plug-in nicht lesen soll.
        std::int64_t code = 0;
        if (!felder.ganzzahlAus(*typ, "Feld \"typ\"", 0, 0xFFFFFFFFu, code)) return false;
        // A number always takes this path, even if it equals a code in kTypen. daten keeps its
        // initial value, so a given "wert" would otherwise be lost without notice.
        if (felder.hat("wert")) {
            return felder.scheitern("ein roher Typcode nimmt kein Feld \"wert\"");
        }
        attribut.typ = static_cast<std::uint32_t>(code);
        return true;
    }
    std::string typName;
    if (!felder.text("typ", typName)) return false;
    for (const TypName& bekannt : kTypen) {
        if (bekannt.name == typName) {
            attribut.typ = bekannt.typ;
            return wertLesen(felder, attribut);
        }
    }
    return felder.scheitern("unbekannter Typ \"" + typName +
                            "\" (bool, s32, u32, u64, float, double, text, s64 oder ein Typcode)");
}

bool attributlisteLesen(Felder& felder, const json& objekt, Attributliste& liste,
                        std::string& grund) {
    auto stelle = objekt.find("attribute");
    // Missing and null both leave vorhanden false, which zustellen turns into a null pointer. An
    // empty list [] sets it to true, and the plug-in then gets a list holding just the end marker.
    if (stelle == objekt.end() || stelle->is_null()) return true;
    if (!stelle->is_array()) return felder.scheitern("Feld \"attribute\" muss eine Liste sein");
    liste.vorhanden = true;
    std::size_t nummer = 0;
    for (const json& eintrag : *stelle) {
        ++nummer;
        Attribut attribut;
        if (!attributLesen(eintrag, attribut, grund)) {
            // grund already holds the text from attributLesen; the position put in front counts
            // from 1, as in: Attribut 2: Feld "name" fehlt.
            grund = "Attribut " + std::to_string(nummer) + ": " + grund;
            return false;
        }
        liste.eintraege.push_back(std::move(attribut));
    }
    return true;
}

// Fills a local Init and hands it over only when the fields were good, so a failure leaves schritt
// as it was. Without "log" the default true stays.
bool initLesen(Felder& felder, Schritt& schritt) {
    Init init;
    if (!felder.nurErlaubte({"schritt", "api", "spiel", "fassung", "log"})) return false;
    if (!felder.fassung("api", init.api)) return false;
    if (!felder.text("spiel", init.spiel)) return false;
    if (!felder.fassung("fassung", init.fassung)) return false;
    if (felder.hat("log") && !felder.wahrheit("log", init.mitLog)) return false;
    schritt = std::move(init);
    return true;
}

template <typename Art>
bool ereignisLesen(Felder& felder, const json& objekt, Schritt& schritt, std::string& grund) {
    Art ereignis;
    if (!felder.nurErlaubte({"schritt", "id", "attribute"})) return false;
    if (!felder.text("id", ereignis.id)) return false;
    if (!attributlisteLesen(felder, objekt, ereignis.attribute, grund)) return false;
    schritt = std::move(ereignis);
    return true;
}

bool ablehnenLesen(Felder& felder, Schritt& schritt) {
    AnmeldungAblehnen ablehnen;
    if (!felder.nurErlaubte({"schritt", "nummer", "ergebnis"})) return false;
    std::int64_t zahl = 0;
    if (felder.hat("nummer")) {
        // Starts at 1 because the count is relative: 1 is the next attempt. With 0 the refusal
        // would name an attempt already past and never take effect.
        if (!felder.ganzzahl("nummer", 1, 1000000, zahl)) return false;
        ablehnen.nummer = static_cast<std::uint32_t>(zahl);
    }
    if (felder.hat("ergebnis")) {
        if (!felder.ganzzahl("ergebnis", std::numeric_limits<std::int32_t>::min(), 0x7FFFFFFF,
                             zahl)) {
            return false;
        }
        if (zahl == 0) return felder.scheitern("Feld \"ergebnis\" 0 waere keine Ablehnung");
        ablehnen.ergebnis = static_cast<scs::Ergebnis>(zahl);
    }
    schritt = ablehnen;
    return true;
}

bool auftraegeLesen(Felder& felder, Schritt& schritt) {
    Auftraege auftraege;
    if (!felder.nurErlaubte({"schritt", "anzahl", "pauseMs"})) return false;
    std::int64_t zahl = 0;
    if (!felder.ganzzahl("anzahl", 1, 100000000, zahl)) return false;
    auftraege.anzahl = static_cast<std::uint64_t>(zahl);
    if (felder.hat("pauseMs")) {
        if (!felder.ganzzahl("pauseMs", 0, 60000, zahl)) return false;
        auftraege.pauseMs = static_cast<std::uint32_t>(zahl);
    }
    schritt = auftraege;
    return true;
}

bool ohneFelder(Felder& felder, Schritt& schritt, Schritt leer) {
    if (!felder.nurErlaubte({"schritt"})) return false;
    schritt = leer;
    return true;
}

// Each false must leave a non-empty reason, because skriptLesen looks at grund, not at the return
// value, when it decides whether to keep the line.
bool schrittLesen(const json& objekt, Schritt& schritt, std::string& grund) {
    Felder felder(objekt, grund);
    std::string art;
    if (!felder.text("schritt", art)) return false;
    if (art == "init") return initLesen(felder, schritt);
    if (art == "shutdown") return ohneFelder(felder, schritt, Shutdown{});
    if (art == "konfiguration") {
        return ereignisLesen<Konfiguration>(felder, objekt, schritt, grund);
    }
    if (art == "ereignis") return ereignisLesen<Spielereignis>(felder, objekt, schritt, grund);
    if (art == "laden") return ohneFelder(felder, schritt, Laden{});
    if (art == "entladen") return ohneFelder(felder, schritt, Entladen{});
    if (art == "anmeldung_ablehnen") return ablehnenLesen(felder, schritt);
    if (art == "auftraege") return auftraegeLesen(felder, schritt);
    grund = "unbekannter Schritt \"" + art + "\"";
    return false;
}

// Ein Schritt, der das Plug-in braucht, passt nicht hinter "entladen".
bool passtZumLadezustand(const Schritt& schritt, bool& geladen, std::string& grund) {
    // Expects an empty grund, as the result is read off it. After "entladen" one "laden" is
    // accepted, a second in a row is not.
    if (std::holds_alternative<Laden>(schritt)) {
        if (geladen) grund = "das Plug-in ist schon geladen";
        geladen = true;
        return grund.empty();
    }
    // Allowed without a plug-in because it only changes the host's own list; placed before
    // "laden", it can refuse an attempt made after the reload.
    if (std::holds_alternative<AnmeldungAblehnen>(schritt)) return true;
    // Applies to "entladen" itself as well, so two of them in a row are refused.
    if (!geladen) {
        grund = "das Plug-in ist nicht geladen (erst \"laden\")";
        return false;
    }
    if (std::holds_alternative<Entladen>(schritt)) geladen = false;
    return true;
}

bool leerOderKommentar(std::string_view zeile) {
    // Skipping \r makes a blank line with a Windows line ending count as empty. A # starts a
    // comment only as the first visible character, not behind a JSON object.
    const auto anfang = zeile.find_first_not_of(" \t\r");
    return anfang == std::string_view::npos || zeile[anfang] == '#';
}

}  // namespace

// Both halves are whole numbers, not decimals: "1.8" and "1.08" are the same version, "1.80" is
// another. A text without a dot is refused, and fassung is written only on success.
bool fassungLesen(const std::string& text, std::uint32_t& fassung) {
    const auto punkt = text.find('.');
    if (punkt == std::string::npos) return false;
    auto teil = [](std::string_view ziffern, std::uint32_t& wert) {
        if (ziffern.empty() || ziffern.size() > 5) return false;
        const auto [ende, fehler] =
            std::from_chars(ziffern.data(), ziffern.data() + ziffern.size(), wert);
        // The whole part must be consumed: in "1.2.3" the second part is "2.3", from_chars stops
        // at the dot and the text is refused.
        return fehler == std::errc{} && ende == ziffern.data() + ziffern.size() && wert <= 0xFFFF;
    };
    std::uint32_t haupt = 0;
    std::uint32_t unter = 0;
    const std::string_view ganz(text);
    if (!teil(ganz.substr(0, punkt), haupt) || !teil(ganz.substr(punkt + 1), unter)) return false;
    fassung = scs::fassung(haupt, unter);
    return true;
}

// schritte must come in empty, since the check at the end uses it to spot a script without steps.
// On false it may still hold the steps before the bad line.
bool skriptLesen(const std::string& inhalt, const std::string& name,
                 std::vector<SkriptZeile>& schritte, std::string& fehler) {
    // Wirt::spielen loads the plug-in before the first step, so a script that opens with "laden"
    // is refused.
    bool geladen = true;
    std::size_t nummer = 0;
    std::size_t anfang = 0;
    while (anfang < inhalt.size()) {
        auto ende = inhalt.find('\n', anfang);
        // The last line may lack its newline. anfang then becomes size + 1, which ends the loop.
        if (ende == std::string::npos) ende = inhalt.size();
        const std::string_view zeile(inhalt.data() + anfang, ende - anfang);
        anfang = ende + 1;
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // the file.
        ++nummer;
        if (leerOderKommentar(zeile)) continue;

        std::string grund;
        // With exceptions switched off, bad JSON comes back as a discarded value. Each line is
        // parsed alone, so a step cannot span several lines.
        const json objekt = json::parse(zeile, nullptr, false);
        SkriptZeile eintrag{nummer, Shutdown{}};
        if (objekt.is_discarded() || !objekt.is_object()) {
            grund = "keine JSON-Zeile mit einem Objekt";
        } else if (schrittLesen(objekt, eintrag.schritt, grund)) {
            passtZumLadezustand(eintrag.schritt, geladen, grund);
        }
        if (!grund.empty()) {
            fehler = name + ":" + std::to_string(nummer) + ": " + grund;
            return false;
        }
        schritte.push_back(std::move(eintrag));
    }
    if (schritte.empty()) {
        fehler = name + ": das Skript enthaelt keinen Schritt";
        return false;
    }
    return true;
}

}  // namespace fuhrlog::wirt
