// Lesen nur der Koepfe, wenn niemand die Fahrten braucht. Nur fuer fahrtenbuch/kern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "fahrtenbuch/kern/fahrten.h"

namespace fuhrlog {

// Was die Koepfe bis hierher ueber Auftraege sagen.
struct Kopfstand {
    // Die Art der letzten Zeile, die ein Auftrag oder ein Abschluss war.
    enum class Letzte : std::uint8_t { keine, auftrag, abschluss };
    Letzte letzte = Letzte::keine;
    // Zeile (ab 1), Byteversatz und Zeit des letzten Auftrags.
    std::size_t auftragZeile = 0;
    std::uint64_t auftragVersatz = 0;
    std::string auftragZeit;
    // Die Nummer des ersten Datensatzes.
    std::optional<std::uint64_t> ersteNummer;
};

// Vor jeder angenommenen Zeile, mit dem Stand davor.
using Kopfschnitt = std::function<void(const GesehenerKopf&, const Kopfstand&)>;

// Dieselbe Lesung wie fahrtenLesen ohne Ziel, nur aus Kopf und Zeit jeder Zeile: die Felder
// des offenen Auftrags kennt die Durchsicht. stand: danach der Stand am Ende.
Lesung koepfeLesen(const Lesefunktion& lesen, Kopfstand* stand = nullptr,
                   const Kopfschnitt& vorJederZeile = {});

}  // namespace fuhrlog
