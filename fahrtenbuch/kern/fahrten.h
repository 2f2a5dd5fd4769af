// Aus den Datensaetzen eines Fahrtenbuchs werden Fahrten: ein "auftrag" mit dem "abgeliefert"
// oder "abgebrochen", das ihm folgt. Gelesen wird ausschliesslich mit durchsehen, damit das
// Programm eine Datei genau dann fuer brauchbar haelt, wenn das Plug-in es tut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protokoll/durchsicht.h"

namespace fuhrlog {

enum class Ausgang {
    abgeliefert,
    abgebrochen,
    // Der letzte Auftrag der Datei, noch ohne Abschluss.
    offen,
    // Ein spaeterer Auftrag kam, bevor dieser abgeschlossen wurde.
    ohneAbschluss,
};

// Die Zahlen einer Ablieferung; fehlt ein Feld oder ist es keine Zahl, bleibt es leer. Das
// Plug-in prueft diese Felder beim Zuruecklesen nicht.
struct Ablieferung {
    std::optional<double> streckeKm;
    std::optional<std::int64_t> fahrzeitMinuten;
    std::optional<std::int64_t> erloesCents;
    std::optional<double> schadenProzent;

    bool vollstaendig() const {
        return streckeKm && fahrzeitMinuten && erloesCents && schadenProzent;
    }
};

struct Fahrt {
    // false: ein Abschluss ohne Auftrag davor; die Auftragsfelder sind dann leer.
    bool mitAuftrag = true;
    std::string angenommen;
    std::string von;
    std::string nach;
    std::string ladung;
    std::int64_t masseKg = 0;
    std::string karte;
    std::size_t auftragZeile = 0;

    Ausgang ausgang = Ausgang::offen;
    // Zeit und Zeile des Abschlusses; leer bzw. 0 ohne Abschluss.
    std::string beendet;
    std::size_t abschlussZeile = 0;
    // Nur bei Ausgang::abgeliefert gefuellt.
    Ablieferung werte;
};

// Bekommt jede Fahrt, sobald sie feststeht: abgeschlossene in der Reihenfolge ihres Abschlusses,
// die offene zuletzt.
using FahrtenZiel = std::function<void(const Fahrt&)>;

struct Lesung {
    // Ergebnis von durchsehen: bei einer Ablehnung bis zur ersten unbrauchbaren Zeile.
    Durchsicht durchsicht;
    bool brauchbar = false;
    // Die Meldung des Plug-ins bei einer Ablehnung.
    std::string fehler;
    std::size_t groesse = 0;
    // Bytes hinter dem letzten Zeilenvorschub, die das Plug-in beim Oeffnen abschneidet.
    std::size_t restBytes = 0;
    // Datensaetze einer Art, die das Plug-in nicht schreibt; angenommen und sonst ohne Wirkung.
    std::map<std::string, std::size_t> andereArten;
    // Der offene Auftrag, wie ihn das Plug-in fortsetzen wuerde.
    std::optional<Fahrt> offenerAuftrag;
    std::string ersteZeit;
    std::string letzteZeit;
};

// Liest stueckweise mit den Regeln des Plug-ins und gibt jede Fahrt an ziel. Bei einer
// abgelehnten Datei zaehlen die Datensaetze vor der ersten unbrauchbaren Zeile. Scheitert das
// Lesen, ist durchsicht.lesefehler gesetzt.
Lesung fahrtenLesen(const Lesefunktion& lesen, const FahrtenZiel& ziel);
Lesung fahrtenLesen(std::string_view inhalt, const FahrtenZiel& ziel);

std::string_view ausgangText(Ausgang ausgang);

// Die letzten hoechstens plaetze Fahrten in der Reihenfolge, in der fahrtenLesen sie meldet;
// der Speicher bleibt auch bei Millionen von Fahrten beschraenkt.
class LetzteFahrten {
  public:
    explicit LetzteFahrten(std::size_t plaetze) : plaetze_(plaetze) {}
    void aufnehmen(const Fahrt& fahrt);
    // Die zuletzt gemeldete zuerst.
    std::vector<Fahrt> neuesteZuerst() const;
    std::size_t gesamt() const { return gesamt_; }

  private:
    std::size_t plaetze_;
    std::vector<Fahrt> ring_;
    std::size_t naechster_ = 0;
    std::size_t gesamt_ = 0;
};

}  // namespace fuhrlog
