// Das Fahrtenbuch: Zustand der einen Datei, in die das Plug-in schreibt, und das Anhaengen
// von Datensaetzen. Jede Zeile ist auf dem Geraet, bevor die naechste gebaut wird; nach dem
// ersten Schreibfehler wird bis zum naechsten oeffnen nichts mehr geschrieben.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protokoll/senke.h"

namespace fuhrlog {

class Dateigriff;
class Plattform;

// Der Zustand ist nur lesend zu sehen; aendern koennen ihn allein die Operationen, damit ein
// Leser weiss, was die Nummer, die Stromkennung und den offenen Auftrag bewegt.
class Protokoll {
  public:
    using Uhr = std::int64_t (*)();

    // Ohne Code beim Laden (constinit-faehig), mit der Systemuhr.
    Protokoll() = default;
    // Mit einer festen Uhr, fuer Tests und Messungen.
    explicit Protokoll(Uhr uhr) noexcept : uhr_(uhr) {}

    const std::string& pfad() const noexcept { return pfad_; }
    bool offen() const noexcept { return senke_ != nullptr; }
    const std::string& stromkennung() const noexcept { return stromkennung_; }
    std::uint64_t letzteNummer() const noexcept { return letzteNummer_; }
    // Schluessel des zuletzt angenommenen, noch nicht beendeten Auftrags.
    const std::optional<std::string>& letzterAuftrag() const noexcept { return letzterAuftrag_; }
    bool gestoert() const noexcept { return gestoert_; }

    // Alle Schreiboperationen: true, wenn die Zeile auf dem Geraet ist; sonst false und
    // fehler ersetzt. Bei Erfolg bleibt fehler wie es war.
    //
    // Ein Auftrag wird nur eine Zeile, wenn er nicht der zuletzt angenommene und noch offene
    // ist: das Spiel wiederholt seine Konfiguration, auch nach einem Neuladen. true auch dann,
    // wenn es nichts zu schreiben gab. Kaputtes UTF-8 in den Texten wird vorher U+FFFD.
    bool auftragErfassen(std::string_view von, std::string_view nach, std::string_view ladung,
                         std::int64_t masseKg, std::string_view karte, std::string& fehler);
    // Ohne Vergleich: jeder Aufruf wird eine Zeile.
    bool schreibeAuftrag(std::string_view von, std::string_view nach, std::string_view ladung,
                         std::int64_t masseKg, std::string_view karte, std::string& fehler);
    // Ablieferung und Abbruch beenden den offenen Auftrag.
    bool schreibeAblieferung(double streckeKm, std::int64_t fahrzeitMinuten,
                             std::int64_t erloesCents, double schadenProzent, std::string& fehler);
    bool schreibeAbbruch(std::string& fehler);
    // Kein Auftrag ist mehr aktiv, ohne Zeile: derselbe Auftrag danach ist ein neuer.
    void auftragBeenden() noexcept { letzterAuftrag_.reset(); }

    // Liest die Datei zurueck, prueft sie, schneidet einen abgerissenen Rest ab und oeffnet
    // sie zum Anhaengen. Schlaegt es fehl, ist keine Senke mehr eingesetzt, auch keine alte.
    bool oeffnen(const std::string& pfadNeu, std::string& fehler);
    bool oeffnen(const std::string& pfadNeu, std::string& fehler, Plattform& plattform);
    // Gibt die Senke frei; alles andere bleibt.
    void schliessen() noexcept;

    // Schreibt ab jetzt in senke und setzt den Strom stromkennung hinter letzteNummer fort,
    // ohne Datei: fuer Beispiele, Messungen und Tests des Schreibers. Wie nach oeffnen ist der
    // Schreiber ungestoert; offenerAuftrag ist der Schluessel eines offenen Auftrags.
    void fortsetzen(std::unique_ptr<Senke> senke, std::string stromkennung,
                    std::uint64_t letzteNummer,
                    std::optional<std::string> offenerAuftrag = std::nullopt) noexcept;

  private:
    bool anhaengen(std::string_view art, std::string_view nutzdaten,
                   std::optional<std::string> auftragsSchluessel, bool auftragBeenden,
                   std::string& fehler);
    bool oeffnenOderScheitern(const std::string& pfadNeu, std::string& fehler,
                              Plattform& plattform);
    bool vorbereiten(const std::string& pfadNeu, std::string& fehler, Plattform& plattform,
                     std::vector<std::string>& ordnerZumFestschreiben, Dateigriff& griff);

    std::string pfad_;
    std::unique_ptr<Senke> senke_;
    std::string stromkennung_;
    std::uint64_t letzteNummer_ = 0;
    std::optional<std::string> letzterAuftrag_;
    bool gestoert_ = false;
    // Leer: Systemuhr.
    Uhr uhr_ = nullptr;
};

}  // namespace fuhrlog
