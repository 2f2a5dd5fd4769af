// Der Plan, ein abgelehntes Fahrtenbuch zu retten, rein aus seinen Bytes: was bleibt, was in
// ein eigenes Fahrtenbuch umzieht, was entfaellt, und die neuen Inhalte. Geprueft wird jeder
// neue Inhalt mit denselben Regeln, mit denen das Plug-in liest (durchsehen); was sie nicht
// besteht, wird nicht geplant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuhrlog {

enum class Umkodierung { keine, windows1252, utf16le, utf16be };

enum class Wegfall {
    // Die Zeile besteht die Zeilenpruefung nicht.
    unbrauchbar,
    // Dieselben Bytes standen schon weiter oben im selben Strom (eine Datei an sich selbst
    // gehaengt).
    doppelt,
    // Die Nummer steigt nicht ueber die des letzten bleibenden Datensatzes.
    nummerFaellt,
    // Bytes hinter dem letzten Zeilenvorschub, die kein Datensatz sind; das Plug-in schnitte
    // sie ohnehin ab.
    rest,
};

struct EntfalleneZeile {
    // Zeile ab 1 im umkodierten Text (bei UTF-16 dieselbe wie in der Datei).
    std::size_t zeile = 0;
    Wegfall grund = Wegfall::unbrauchbar;
    // Bei unbrauchbar der Grund der Zeilenpruefung.
    std::string pruefung;
    // Bei doppelt die Zeile des ersten Vorkommens.
    std::size_t erstesVorkommen = 0;
    // Soweit die Zeile sie hergibt.
    std::optional<std::uint64_t> nummer;
    std::string art;
    // Die Strecke des Auftrags (bei Ablieferung und Abbruch die des Auftrags davor im Strom).
    std::string von;
    std::string nach;
};

struct GeretteterStrom {
    std::string kennung;
    std::size_t datensaetze = 0;
    std::uint64_t letzteNummer = 0;
    // Der ganze neue Inhalt, jede Zeile mit Zeilenvorschub.
    std::string inhalt;
};

struct Rettungsplan {
    enum class Ergebnis {
        // Das Plug-in setzt die Datei so fort; es gibt nichts zu tun.
        brauchbar,
        rettbar,
        // grund sagt, warum.
        nichtRettbar,
    };
    Ergebnis ergebnis = Ergebnis::brauchbar;
    std::string grund;

    Umkodierung umkodierung = Umkodierung::keine;
    bool bom = false;
    // Dem letzten Datensatz fehlte nur der Zeilenvorschub; er wird ergaenzt.
    bool zeilenvorschubErgaenzt = false;
    std::vector<EntfalleneZeile> entfallen;

    // Der Strom der letzten brauchbaren Zeile; er bleibt am Pfad, mit den Leerzeilen.
    GeretteterStrom amPfad;
    // Jeder andere Strom, in der Reihenfolge seines ersten Datensatzes.
    std::vector<GeretteterStrom> weitere;

    std::size_t ziehenUm() const;
};

// Wirft nur std::bad_alloc.
Rettungsplan rettungPlanen(std::string_view inhalt);

}  // namespace fuhrlog
