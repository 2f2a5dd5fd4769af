// Das Fahrtenbuch: Zustand der einen Datei, in die das Plug-in schreibt, und das Anhaengen
// von Datensaetzen. Jede Zeile ist auf dem Geraet, bevor die naechste gebaut wird; nach dem
// ersten Schreibfehler wird bis zum naechsten oeffnen nichts mehr geschrieben.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "protokoll/senke.h"

namespace fuhrlog {

class Dateigriff;
class Plattform;

class Protokoll {
  public:
    using Uhr = std::int64_t (*)();

    // Alle Mitglieder haben ihren Anfangswert ohne Code beim Laden (constinit-faehig).
    std::string pfad;
    std::unique_ptr<Senke> senke;
    std::string stromkennung;
    std::uint64_t letzteNummer = 0;
    // Schluessel des zuletzt angenommenen, noch nicht beendeten Auftrags.
    std::optional<std::string> letzterAuftrag;
    bool gestoert = false;
    // Leer: Systemuhr.
    Uhr uhr = nullptr;

    // Alle Schreiboperationen: true, wenn die Zeile auf dem Geraet ist; sonst false und
    // fehler ersetzt. Bei Erfolg bleibt fehler wie es war.
    bool anhaengen(std::string_view art, std::string_view nutzdaten,
                   std::optional<std::string> auftragsSchluessel, bool auftragBeenden,
                   std::string& fehler);
    bool schreibeAuftrag(std::string_view von, std::string_view nach, std::string_view ladung,
                         std::int64_t masseKg, std::string_view karte, std::string& fehler);
    bool schreibeAblieferung(double streckeKm, std::int64_t fahrzeitMinuten,
                             std::int64_t erloesCents, double schadenProzent, std::string& fehler);
    bool schreibeAbbruch(std::string& fehler);

    // Liest die Datei zurueck, prueft sie, schneidet einen abgerissenen Rest ab und oeffnet
    // sie zum Anhaengen. Schlaegt es fehl, ist keine Senke mehr eingesetzt, auch keine alte.
    bool oeffnen(const std::string& pfadNeu, std::string& fehler);
    bool oeffnen(const std::string& pfadNeu, std::string& fehler, Plattform& plattform);
    // Gibt die Senke frei; alles andere bleibt.
    void schliessen() noexcept;

  private:
    bool oeffnenOderScheitern(const std::string& pfadNeu, std::string& fehler,
                              Plattform& plattform);
    bool vorbereiten(const std::string& pfadNeu, std::string& fehler, Plattform& plattform,
                     std::vector<std::string>& ordnerZumFestschreiben, Dateigriff& griff);
};

}  // namespace fuhrlog
