// Kuenstliche Fahrtenbuecher fuer die Messungen, gebaut mit dem Schreiber des Fahrtenbuchs
// selbst, damit die Bytes genau die sind, die ein Spieler nach Jahren auf der Platte hat.
#pragma once

#include <cstdint>
#include <string>

namespace fuhrlog::bench {

struct Auftrag {
    std::string von;
    std::string nach;
    std::string ladung;
    std::int64_t masseKg = 0;
    std::string karte;
};

struct ErzeugtesFahrtenbuch {
    std::uint64_t datensaetze = 0;
    // Bytes aller vollstaendigen Zeilen; dahinter steht der abgerissene Rest.
    std::uint64_t vollstaendigeLaenge = 0;
    std::string rest;
    std::string stromkennung;
    // Schluessel des letzten Auftrags, der beim Oeffnen offen sein muss.
    std::string offenerAuftrag;
};

// Ein Auftrag mit Texten, wie das Spiel sie liefert (Umlaute, Sonderzeichen, Laengen).
Auftrag typischerAuftrag();

// Schreibt anzahl Datensaetze (anzahl >= 1) in pfad: Auftraege, Ablieferungen und Abbrueche
// gemischt, als letzter ein offener Auftrag, danach der Anfang eines weiteren Datensatzes
// ohne Zeilenvorschub. Gleiche saat, gleiche Bytes.
bool fahrtenbuchErzeugen(const std::string& pfad, std::uint64_t anzahl, std::uint64_t saat,
                         ErzeugtesFahrtenbuch& ergebnis, std::string& fehler);

// Die Zeile, die der Schreiber fuer diesen Auftrag mit dieser Nummer baut.
std::string auftragsZeile(const Auftrag& auftrag, const std::string& stromkennung,
                          std::uint64_t nummer);

}  // namespace fuhrlog::bench
