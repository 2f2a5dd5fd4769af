// Zuruecklesen eines Fahrtenbuchs aus seinen Bytes, ohne die Datei anzufassen. Das Oeffnen
// baut darauf auf; wer die Datei nur ansehen will, bekommt dieselben Regeln.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "protokoll/zeilenpruefung.h"

namespace fuhrlog {

struct Durchsicht {
    // Leer, solange kein Datensatz gelesen wurde.
    std::string stromkennung;
    std::uint64_t letzteNummer = 0;
    std::optional<std::string> offenerAuftrag;
    std::size_t datensaetze = 0;
    // Laenge aller vollstaendigen Zeilen samt letztem Zeilenvorschub; dahinter liegt der Rest.
    std::size_t vollstaendigeLaenge = 0;
    // Bei einer Ablehnung: Zeile (ab 1) und Byteversatz ihres Anfangs.
    std::size_t fehlerZeile = 0;
    std::size_t fehlerVersatz = 0;
};

struct GeleseneZeile {
    const Zeilenkopf& kopf;
    // Der geparste Datensatz; nie kopieren, ein tief geschachtelter Wert wuerde rekursiv kopiert.
    const nlohmann::json& wert;
    std::size_t zeile;
    std::size_t versatz;
};

using ZeilenBeobachter = std::function<void(const GeleseneZeile&)>;

// true: inhalt ist ein intakter Strom; ergebnis beschreibt ihn. false: fehler ist durch die
// Meldung der ersten Ablehnung ersetzt. Ein Beobachter sieht jeden angenommenen Datensatz.
bool durchsehen(std::string_view inhalt, Durchsicht& ergebnis, std::string& fehler,
                const ZeilenBeobachter& beobachter = {});

}  // namespace fuhrlog
