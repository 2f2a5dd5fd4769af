// Ein Fahrtenbuch, das fehlt, kann ein Verweis ins Leere sein: was das Plug-in damit tut.
#pragma once

#include <optional>
#include <string>

namespace fuhrlog {

// Das Plug-in folgt einem Verweis ins Leere und legt sein Ziel an, aber nur in einem
// vorhandenen Ordner; sonst scheitert sein Start.
struct VerweisInsLeere {
    std::string ziel;
    bool anlegbar = false;
};

// Folgt der Kette wie open. Kreist sie, oder kennt das System keine Verweise (std::filesystem
// unter Windows), bleibt es beim gewoehnlichen Fehlen.
std::optional<VerweisInsLeere> verweisInsLeere(const std::string& pfad);

// Der Satz dazu, ohne Punkt am Ende.
std::string verweisText(const VerweisInsLeere& verweis);

}  // namespace fuhrlog
