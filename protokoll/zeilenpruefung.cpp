#include "protokoll/zeilenpruefung.h"

#include "protokoll/jsontext.h"
#include "protokoll/zeilenformat.h"

namespace fuhrlog {

namespace {

// Ein Datensatz ist ein flaches Objekt. Tiefer geschachtelte Zeilen lehnt die Pruefung ab,
// bevor der Parser fuer jede Ebene einen Wert anlegt (rund 70 Byte je Klammer).
constexpr std::size_t kGroessteTiefe = 128;

bool zuTief(std::string_view zeile) {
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

}  // namespace

bool ganzzahlFeld(const nlohmann::json& objekt, std::string_view schluessel,
                  std::uint64_t& wert) {
    const auto eintrag = objekt.find(schluessel);
    if (eintrag == objekt.end() || !eintrag->is_number_unsigned()) return false;
    wert = eintrag->get<std::uint64_t>();
    return true;
}

bool textFeld(const nlohmann::json& objekt, std::string_view schluessel, std::string& ziel) {
    const auto eintrag = objekt.find(schluessel);
    if (eintrag == objekt.end() || !eintrag->is_string()) return false;
    ziel = eintrag->get_ref<const std::string&>();
    return !ziel.empty();
}

bool zeileLesen(std::string_view zeile, nlohmann::json& wert, Zeilenkopf& kopf,
                std::string& grund) {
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
    std::uint64_t fassung = 0;
    if (!ganzzahlFeld(wert, "v", fassung)) {
        grund = "Feld \"v\" fehlt oder ist keine ganze Zahl";
        return false;
    }
    if (fassung != formatFassung) {
        grund = "Formatfassung " + ganzzahlText(fassung) + " ist nicht diese (" +
                ganzzahlText(formatFassung) + ")";
        return false;
    }
    if (!textFeld(wert, "sid", kopf.sid)) {
        grund = "Feld \"sid\" fehlt oder ist leer";
        return false;
    }
    if (!ganzzahlFeld(wert, "seq", kopf.seq)) {
        grund = "Feld \"seq\" fehlt oder ist keine ganze Zahl";
        return false;
    }
    std::string zeit;
    if (!textFeld(wert, "zeit", zeit)) {
        grund = "Feld \"zeit\" fehlt oder ist leer";
        return false;
    }
    if (!textFeld(wert, "art", kopf.art)) {
        grund = "Feld \"art\" fehlt oder ist leer";
        return false;
    }
    return true;
}

bool zeilePruefen(std::string_view zeile, Zeilenkopf& kopf, std::string& grund) {
    nlohmann::json wert;
    return zeileLesen(zeile, wert, kopf, grund);
}

}  // namespace fuhrlog
