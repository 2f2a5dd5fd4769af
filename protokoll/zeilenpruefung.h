// Pruefung einer einzelnen vollstaendigen Zeile beim Zuruecklesen.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fuhrlog {

struct Zeilenkopf {
    std::string sid;
    std::uint64_t seq = 0;
    std::string art;
};

// Die Mitglieder einer Zeile, die das Zuruecklesen ansieht; nullptr, wo eines fehlt. Sie
// zeigen in den geparsten Wert und gelten, solange er lebt.
struct Zeilenfelder {
    const nlohmann::json* v = nullptr;
    const nlohmann::json* sid = nullptr;
    const nlohmann::json* seq = nullptr;
    const nlohmann::json* zeit = nullptr;
    const nlohmann::json* art = nullptr;
    const nlohmann::json* von = nullptr;
    const nlohmann::json* nach = nullptr;
    const nlohmann::json* ladung = nullptr;
    const nlohmann::json* masseKg = nullptr;
    const nlohmann::json* karte = nullptr;
};

// true: die Zeile ist ein brauchbarer Datensatz dieser Formatfassung, kopf ist gefuellt.
// false: grund ist durch eine kurze deutsche Begruendung ersetzt. Wirft nur std::bad_alloc.
bool zeilePruefen(std::string_view zeile, Zeilenkopf& kopf, std::string& grund);

// Wie zeilePruefen, gibt aber den geparsten Wert heraus, damit die Nutzdaten nicht ein
// zweites Mal geparst werden muessen.
bool zeileLesen(std::string_view zeile, nlohmann::json& wert, Zeilenkopf& kopf, std::string& grund);
// Dazu die Felder, auch die des Auftrags, in einem Durchgang ueber das Objekt gefunden statt
// mit einer Suche je Schluessel: beim Oeffnen grosser Dateien zaehlt das.
bool zeileLesen(std::string_view zeile, nlohmann::json& wert, Zeilenkopf& kopf,
                Zeilenfelder& felder, std::string& grund);

// Ganze Zahl ohne Vorzeichen, Bruch und Exponent im Bereich von std::uint64_t.
bool ganzzahlFeld(const nlohmann::json& objekt, std::string_view schluessel, std::uint64_t& wert);
// Text, nicht leer. ziel erhaelt jeden Textwert, auch den leeren.
bool textFeld(const nlohmann::json& objekt, std::string_view schluessel, std::string& ziel);

}  // namespace fuhrlog
