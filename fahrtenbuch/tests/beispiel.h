// Fahrtenbuecher aus dem Schreiber des Plug-ins, fuer Tests, Benchmark und README.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuhrlog {

class Protokoll;

namespace beispiel {

enum class Art { auftrag, abgeliefert, abgebrochen };

struct Schritt {
    Art art = Art::auftrag;
    std::int64_t sekunden = 0;
    std::string von, nach, ladung, karte;
    std::int64_t masseKg = 0;
    double streckeKm = 0;
    std::int64_t fahrzeitMinuten = 0;
    std::int64_t erloesCents = 0;
    double schadenProzent = 0;
};

Schritt auftrag(std::int64_t sekunden, std::string von, std::string nach, std::string ladung,
                std::int64_t masseKg, std::string karte = "eut2/1.49");
Schritt ablieferung(std::int64_t sekunden, double streckeKm, std::int64_t fahrzeitMinuten,
                    std::int64_t erloesCents, double schadenProzent);
Schritt abbruch(std::int64_t sekunden);

// Oeffnet pfad wie das Plug-in und haengt die Schritte an.
bool dateiSchreiben(const std::string& pfad, const std::vector<Schritt>& schritte,
                    std::string& fehler);

// Dieselben Zeilen ohne Datei, fuer grosse Mengen.
std::string imSpeicher(const std::vector<Schritt>& schritte);

// Ein halbes Jahr Fahrten mit allen Ausgaengen; mitBoesenTexten fuegt Namen mit HTML,
// Anfuehrungszeichen, Kommas und Zeilenumbruechen hinzu.
std::vector<Schritt> halbesJahr(bool mitBoesenTexten);

// 200 Auftraege von Februar bis Oktober 2026 mit allen Ausgaengen, Umlauten und beiden
// Wechseln der Sommerzeit; die letzte Fahrt bleibt offen.
std::vector<Schritt> neunMonate(const std::string& karte = "eut2/1.53");

// Etwa 40 Auftraege von November 2025 bis 2027 mit allen Ausgaengen, Ablieferungen am Jahres-
// und Monatswechsel in Berliner Zeit und um beide Wechsel der Sommerzeit; die letzte bleibt offen.
std::vector<Schritt> laufbahn(const std::string& karte);

// Etwa datensaetze Datensaetze, abwechselnd Auftrag und Abschluss.
std::vector<Schritt> vieleFahrten(std::size_t datensaetze);

// Etwa 10.000 Auftraege (mehr, als der Bericht als Tabelle zeigt) und zuletzt Namen, die im
// HTML etwas beenden oder beginnen wollen: "</script>", "<!--", U+2028, 5.000 Zeichen ohne
// Leerzeichen.
std::vector<Schritt> grenzfaelle();

}  // namespace beispiel
}  // namespace fuhrlog
