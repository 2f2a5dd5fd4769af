#include "protokoll/zeilenpruefung.h"

#include <algorithm>
#include <cstring>

#include "protokoll/jsontext.h"
#include "protokoll/zeilenformat.h"

namespace fuhrlog {

namespace {

// Ein Datensatz ist ein flaches Objekt. Tiefer geschachtelte Zeilen lehnt die Pruefung ab,
// bevor der Parser fuer jede Ebene einen Wert anlegt (rund 70 Byte je Klammer).
constexpr std::size_t kGroessteTiefe = 128;

bool zuTief(std::string_view zeile) {
    // Tiefer als die Grenze geht nur mit mehr oeffnenden Klammern; die meisten Zeilen haben
    // wenige, und das Zaehlen ist billiger als der Gang mit Textzustand.
    const auto klammern =
        std::count(zeile.begin(), zeile.end(), '[') + std::count(zeile.begin(), zeile.end(), '{');
    if (static_cast<std::size_t>(klammern) <= kGroessteTiefe) return false;
    std::size_t tiefe = 0;
    bool imText = false;
    for (std::size_t i = 0; i < zeile.size(); ++i) {
        const char zeichen = zeile[i];
        if (imText) {
            if (zeichen == '\\') {
                ++i;
            } else if (zeichen == '"') {
                imText = false;
            }
        } else if (zeichen == '"') {
            imText = true;
        } else if (zeichen == '[' || zeichen == '{') {
            if (++tiefe > kGroessteTiefe) return true;
        } else if ((zeichen == ']' || zeichen == '}') && tiefe > 0) {
            --tiefe;
        }
    }
    return false;
}

const nlohmann::json* gefunden(const nlohmann::json& objekt, std::string_view schluessel) {
    const auto eintrag = objekt.find(schluessel);
    return eintrag == objekt.end() ? nullptr : &*eintrag;
}

bool ganzzahlWert(const nlohmann::json* eintrag, std::uint64_t& wert) {
    if (eintrag == nullptr || !eintrag->is_number_unsigned()) return false;
    wert = eintrag->get<std::uint64_t>();
    return true;
}

bool textWert(const nlohmann::json* eintrag, std::string& ziel) {
    if (eintrag == nullptr || !eintrag->is_string()) return false;
    ziel = eintrag->get_ref<const std::string&>();
    return !ziel.empty();
}

// Wie textWert, ohne den Text zu kopieren: "zeit" wird nur verlangt, nicht gebraucht.
bool textDa(const nlohmann::json* eintrag) {
    return eintrag != nullptr && eintrag->is_string() &&
           !eintrag->get_ref<const std::string&>().empty();
}

// Die Laenge ist schon verglichen; memcmp fester Laenge setzt der Compiler ohne Aufruf um.
template <std::size_t N>
bool heisst(std::string_view schluessel, const char (&name)[N]) {
    return std::memcmp(schluessel.data(), name, N - 1) == 0;
}

// Schluessel sind im Objekt eindeutig (bei doppelten behaelt der Parser den letzten), also
// trifft der Durchgang dieselben Eintraege wie find.
const nlohmann::json** platzFuer(Zeilenfelder& felder, std::string_view schluessel) {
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
        default:
            break;
    }
    return nullptr;
}

void felderSammeln(const nlohmann::json& objekt, Zeilenfelder& felder) {
    felder = Zeilenfelder{};
    for (const auto& [schluessel, wert] : objekt.get_ref<const nlohmann::json::object_t&>()) {
        if (const nlohmann::json** platz = platzFuer(felder, schluessel)) *platz = &wert;
    }
}

}  // namespace

bool ganzzahlFeld(const nlohmann::json& objekt, std::string_view schluessel, std::uint64_t& wert) {
    return ganzzahlWert(gefunden(objekt, schluessel), wert);
}

bool textFeld(const nlohmann::json& objekt, std::string_view schluessel, std::string& ziel) {
    return textWert(gefunden(objekt, schluessel), ziel);
}

bool zeileLesen(std::string_view zeile, nlohmann::json& wert, Zeilenkopf& kopf,
                Zeilenfelder& felder, std::string& grund) {
    if (zuTief(zeile)) {
        grund = "kein gueltiges JSON-Objekt";
        return false;
    }
    // Ohne Ausnahmen und ohne Kommentare; direkt auf den Bytes der Zeile, ohne Kopie.
    wert = nlohmann::json::parse(zeile.data(), zeile.data() + zeile.size(), nullptr, false, false);
    if (wert.is_discarded() || !wert.is_object()) {
        grund = "kein gueltiges JSON-Objekt";
        return false;
    }
    felderSammeln(wert, felder);
    std::uint64_t fassung = 0;
    if (!ganzzahlWert(felder.v, fassung)) {
        grund = "Feld \"v\" fehlt oder ist keine ganze Zahl";
        return false;
    }
    if (fassung != formatFassung) {
        grund = "Formatfassung " + ganzzahlText(fassung) + " ist nicht diese (" +
                ganzzahlText(formatFassung) + ")";
        return false;
    }
    if (!textWert(felder.sid, kopf.sid)) {
        grund = "Feld \"sid\" fehlt oder ist leer";
        return false;
    }
    if (!ganzzahlWert(felder.seq, kopf.seq)) {
        grund = "Feld \"seq\" fehlt oder ist keine ganze Zahl";
        return false;
    }
    if (!textDa(felder.zeit)) {
        grund = "Feld \"zeit\" fehlt oder ist leer";
        return false;
    }
    if (!textWert(felder.art, kopf.art)) {
        grund = "Feld \"art\" fehlt oder ist leer";
        return false;
    }
    return true;
}

bool zeileLesen(std::string_view zeile, nlohmann::json& wert, Zeilenkopf& kopf,
                std::string& grund) {
    Zeilenfelder felder;
    return zeileLesen(zeile, wert, kopf, felder, grund);
}

bool zeilePruefen(std::string_view zeile, Zeilenkopf& kopf, std::string& grund) {
    nlohmann::json wert;
    return zeileLesen(zeile, wert, kopf, grund);
}

}  // namespace fuhrlog
