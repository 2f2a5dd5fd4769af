// Die Befehle von fahrtenbuch, je einer in seiner Datei (befehl_pruefen.cpp, befehl_bericht.cpp,
// befehl_csv.cpp, befehl_html.cpp, ohne_befehl.cpp); befehle.cpp liest die Befehlszeile und ruft
// einen davon. Jeder gibt zurueck, was rueckgabe.h nennt.
#pragma once

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/arbeitsplatz.h"
#include "fahrtenbuch/befehle/einlesen.h"
#include "fahrtenbuch/befehle/ortszeit.h"
#include "fahrtenbuch/darstellung/html.h"
#include "fahrtenbuch/darstellung/html_fahrten.h"
#include "fahrtenbuch/kern/gemerkte_zone.h"
#include "fahrtenbuch/kern/zeit.h"
#include "fahrtenbuch/kern/zeitraum.h"

namespace fuhrlog {

// Was die Befehle ueber ihre Datei hinaus gemeinsam einstellen.
struct Einstellungen {
    bool utc = false;
    bool tabelle = false;
    bool teilweise = false;
    // --von und --bis wie angegeben; zeitraum daraus in zone(), nach dem Lesen der Befehlszeile.
    std::string von;
    std::string bis;
    Zeitraum zeitraum;
    // km und kg auch fuer ein Spiel, das Meilen und Pfund zeigt.
    bool metrisch = false;

    const Zeitzone& zone() const {
        static const UtcZone utcZone;
        return utc ? static_cast<const Zeitzone&>(utcZone) : ortszeit;
    }
    // Die Zone des Rechners, ohne sie fuer jede Zeit neu zu fragen; fuer alle Threads.
    GemerkteZone ortszeit{rechnerZeitzone()};
};

// Fuer die Hilfe von bericht, csv und html.
inline constexpr const char* kVonHilfe =
    "Nur Fahrten ab dem Anfang dieses Jahres (2026), Monats (2026-03) oder Tages (2026-03-15), "
    "in der Zone der Zeiten";
inline constexpr const char* kBisHilfe =
    "Nur Fahrten bis zum Ende dieses Jahres, Monats oder Tages (eingeschlossen)";
inline constexpr const char* kZeitraumRegel =
    "Mit --von/--bis zaehlt eine Fahrt nach der Zeit ihrer Ablieferung oder ihres Abbruchs, eine "
    "offene oder eine ohne Abschluss nach der Zeit ihrer Annahme.";

inline constexpr const char* kCsvEinheiten =
    "Beide Formen fuehren Strecke und Masse in km und kg wie das Fahrtenbuch, auch fuer ATS: "
    "eine Vorlage fuer beide Spiele, die Einheit steht im Titel.";

// Setzt einstellungen.zeitraum aus von und bis; false mit Meldung in fehler.
bool zeitraumFestlegen(Einstellungen& einstellungen, std::ostream& fehler);
// "Zeitraum: ... (Ortszeit), ..." fuer bericht und html; leer ohne --von und --bis.
std::string zeitraumSatz(const Einstellungen& einstellungen);

int pruefenBefehl(const std::optional<std::string>& datei, const Einstellungen& einstellungen,
                  std::ostream& aus, std::ostream& fehler);

int berichtBefehl(const std::optional<std::string>& datei, const Einstellungen& einstellungen,
                  std::ostream& aus, std::ostream& fehler);

int csvBefehl(const std::optional<std::string>& datei, const std::optional<std::string>& ausgabe,
              const Einstellungen& einstellungen, std::ostream& aus, std::ostream& fehler);

int htmlBefehl(const std::optional<std::string>& datei, const std::string& ausgabe,
               const Einstellungen& einstellungen, std::ostream& fehler);

// Liest die Fahrtenbuecher und schreibt den HTML-Bericht nach ausgabe, die Zeilen der
// Datenbloecke schon beim Lesen. html und der Lauf ohne Befehl (mit den Voreinstellungen) teilen
// es. kBrauchbar, wenn er geschrieben ist (Ablehnungen meldet der Aufrufer), sonst kNichtLesbar
// oder kNichtGeschrieben, schon gemeldet.
int htmlBerichtSchreiben(const std::vector<std::string>& pfade, const Einstellungen& einstellungen,
                         const std::string& ausgabe, std::vector<Auswertung>& auswertungen,
                         std::ostream& fehler);

// Ohne Befehl, meist nach einem Doppelklick: der HTML-Bericht im Browser, das Fenster bleibt
// offen, bis jemand es gelesen hat. Ohne dateien ueber die ueblichen Fahrtenbuecher, sonst ueber
// diese (eine auf das Programm gezogene Datei).
int ohneBefehl(std::ostream& aus, std::ostream& fehler, Arbeitsplatz& arbeitsplatz,
               const std::vector<std::string>& dateien = {});

}  // namespace fuhrlog
