// Das Sitzungsskript: eine JSON-Zeile je Schritt, Aufbau in wirt/README.md. Das ganze Skript
// wird vor dem ersten Schritt geprueft, damit eine Sitzung nicht mittendrin an einem Tippfehler
// endet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "schnittstelle/scs.h"

namespace fuhrlog::wirt {

struct Attribut {
    std::string name;
    std::uint32_t index = scs::kKeinIndex;
    std::uint32_t typ = 0;
    scs::WertDaten daten{};
    // Nur fuer Texte; leer heisst Nullzeiger.
    std::optional<std::string> text;
};

// Die Attributliste eines Ereignisses; ohne Liste bekommt das Plug-in einen Nullzeiger.
struct Attributliste {
    bool vorhanden = false;
    std::vector<Attribut> eintraege;
};

struct Init {
    std::uint32_t api = 0;
    std::string spiel;
    std::uint32_t fassung = 0;
    bool mitLog = true;
};
struct Shutdown {};
struct Konfiguration {
    std::string id;
    Attributliste attribute;
};
struct Spielereignis {
    std::string id;
    Attributliste attribute;
};
struct Laden {};
struct Entladen {};
// Die nummer-te Anmeldung von hier an bekommt ergebnis statt 0.
struct AnmeldungAblehnen {
    std::uint32_t nummer = 1;
    scs::Ergebnis ergebnis = scs::kAllgemeinerFehler;
};
// Fuer den Absturztest: anzahl Datensaetze, abwechselnd Auftrag und Ablieferung.
struct Auftraege {
    std::uint64_t anzahl = 0;
    std::uint32_t pauseMs = 0;
};

using Schritt = std::variant<Init, Shutdown, Konfiguration, Spielereignis, Laden, Entladen,
                             AnmeldungAblehnen, Auftraege>;

struct SkriptZeile {
    std::size_t zeile = 0;
    Schritt schritt;
};

// Ganzes Skript aus dem Text; bei einem Fehler "name:zeile: grund" in fehler.
bool skriptLesen(const std::string& inhalt, const std::string& name,
                 std::vector<SkriptZeile>& schritte, std::string& fehler);

// "1.18" oder eine Zahl; oben Haupt-, unten Unterfassung.
bool fassungLesen(const std::string& text, std::uint32_t& fassung);

}  // namespace fuhrlog::wirt
