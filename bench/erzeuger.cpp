/*
 * Builds logs for measuring by driving the Protokoll writer with randomly drawn jobs, deliveries
 * and cancellations. fahrtenbuchErzeugen seeds one Zufall, resets the shared clock and gives the
 * writer a PufferSenke on the open file; datensaetzeSchreiben then writes the records, and
 * restBauen produces the torn tail in memory. The tail goes straight into the file, past the
 * writer. All draws come from that one generator, so adding, removing or reordering a draw changes
 * what follows for the same seed.
 */
#include "bench/erzeuger.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

#include "bench/senken.h"
#include "protokoll/auftragsschluessel.h"
#include "protokoll/jsontext.h"
#include "protokoll/protokoll.h"
#include "protokoll/stromkennung_zeit.h"
#include "tests/hilfen/speichersenke.h"

namespace fuhrlog::bench {

namespace {

// splitmix64: klein, schnell und auf jeder Plattform dieselbe Folge, anders als die
// Verteilungen der Standardbibliothek.
class Zufall {
  public:
    explicit Zufall(std::uint64_t saat) : zustand_(saat) {}
    // The state moves by a fixed step and only a mixed copy is returned, so a value depends on
    // nothing but the seed and the number of calls before it.
    std::uint64_t naechste() {
        std::uint64_t z = (zustand_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Fuer Messdaten ist der Modulo-Versatz belanglos.
    std::uint64_t bis(std::uint64_t grenze) { return naechste() % grenze; }
    // The list must not be empty, as bis would divide by zero. The returned view points at the
    // text behind the list entry, which has to outlive it.
    template <typename Liste>
    std::string_view aus(const Liste& liste) {
        return liste[static_cast<std::size_t>(bis(liste.size()))];
    }

  private:
    std::uint64_t zustand_;
};

// auftragZiehen redraws until two names differ, so at least two distinct ones are needed. A name
// removed without lowering 40 would leave an empty view at the end that could be drawn.
constexpr std::array<std::string_view, 40> kStaedte = {"München",     "Köln",
                                                       "Düsseldorf",  "Nürnberg",
                                                       "Saarbrücken", "Osnabrück",
                                                       "Lübeck",      "Göteborg",
                                                       "Malmö",       "Jönköping",
                                                       "Linköping",   "Örebro",
                                                       "Västerås",    "Kraków",
                                                       "Wrocław",     "Łódź",
                                                       "Poznań",      "Gdańsk",
                                                       "Plzeň",       "Brno",
                                                       "Ostrava",     "České Budějovice",
                                                       "Győr",        "Pécs",
                                                       "Zürich",      "Genève",
                                                       "Liège",       "Besançon",
                                                       "Tromsø",      "Ålesund",
                                                       "Århus",       "København",
                                                       "Rīga",        "Санкт-Петербург",
                                                       "Hamburg",     "Wien",
                                                       "Berlin",      "Calais",
                                                       "Milano",      "Praha"};

constexpr std::array<std::string_view, 16> kLadungen = {
    "Stahlrohre",    "Tiefkühlkost", "Bagger",         "Holzstämme",
    "Milchprodukte", "Chemikalien",  "Großraumladung", "Äpfel",
    "Würstchen",     "Glasflaschen", "Zement",         "Gefahrgut (Klasse 3)",
    "Bier \"Pils\"", "Schüttgut",    "Elektronik",     "Möbel"};

// Ein paar Jahre Spiel: die Spielfassung steigt ueber die Datei hinweg.
std::string karteFuer(std::uint64_t index, std::uint64_t anzahl) {
    // Integer division gives the steps 0 to 8, as index stays below anzahl: with anzahl 1000,
    // index 500 gives 4500 / 1000 = 4 and so eut2/1.49, and index 999 gives 8 and so eut2/1.53.
    const std::uint64_t stufe = index * 9 / anzahl;
    return "eut2/1." + ganzzahlText(std::uint64_t{45} + stufe);
}

Auftrag auftragZiehen(Zufall& zufall, std::string karte) {
    Auftrag auftrag;
    auftrag.von = zufall.aus(kStaedte);
    do {
        auftrag.nach = zufall.aus(kStaedte);
    } while (auftrag.nach == auftrag.von);
    auftrag.ladung = zufall.aus(kLadungen);
    auftrag.masseKg = 1000 + static_cast<std::int64_t>(zufall.bis(39'000));
    auftrag.karte = std::move(karte);
    return auftrag;
}

bool ablieferungSchreiben(Protokoll& protokoll, Zufall& zufall, std::string& fehler) {
    // Tenths of a kilometre from 50.0 to 2499.9: a draw of 1234 gives 50.0 + 123.4 = 173.4.
    const double streckeKm = 50.0 + static_cast<double>(zufall.bis(24'500)) / 10.0;
    const auto fahrzeitMinuten = static_cast<std::int64_t>(30 + zufall.bis(2'000));
    const auto erloesCents = static_cast<std::int64_t>(100'000 + zufall.bis(5'000'000));
    // About one delivery in three gets a damage value, 0.0 to 14.9 percent; the second draw
    // happens only then.
    const double schadenProzent =
        zufall.bis(3) == 0 ? static_cast<double>(zufall.bis(150)) / 10.0 : 0.0;
    return protokoll.schreibeAblieferung(streckeKm, fahrzeitMinuten, erloesCents, schadenProzent,
                                         fehler);
}

bool auftragSchreiben(Protokoll& protokoll, const Auftrag& auftrag, std::string& fehler) {
    return protokoll.schreibeAuftrag(auftrag.von, auftrag.nach, auftrag.ladung, auftrag.masseKg,
                                     auftrag.karte, fehler);
}

// Die Uhr des Schreibers ist ein blosser Funktionszeiger; der Erzeuger laeuft allein.
std::int64_t erzeugerSekunden = 0;
std::int64_t erzeugerUhr() {
    return erzeugerSekunden;
}

bool datensaetzeSchreiben(Protokoll& protokoll, Zufall& zufall, std::uint64_t anzahl,
                          std::string& fehler) {
    bool offen = false;
    for (std::uint64_t index = 0; index < anzahl; ++index) {
        erzeugerSekunden += 300 + static_cast<std::int64_t>(zufall.bis(1800));
        // The last record is forced to be a job, so the log ends with one open, even when anzahl
        // is 1. Before that, while a job is open, about 4 in 100 records start a new one without
        // ending it; of the rest, about 88 percent deliver and 12 percent cancel.
        const bool letzter = index + 1 == anzahl;
        bool geschrieben = false;
        // Ab und zu ein Auftrag ohne Ende: das Spiel stuerzte ab oder der Spieler lud neu.
        if (!offen || letzter || zufall.bis(100) < 4) {
            geschrieben = auftragSchreiben(protokoll,
                                           auftragZiehen(zufall, karteFuer(index, anzahl)), fehler);
            offen = true;
        } else if (zufall.bis(100) < 88) {
            geschrieben = ablieferungSchreiben(protokoll, zufall, fehler);
            offen = false;
        } else {
            geschrieben = protokoll.schreibeAbbruch(fehler);
            offen = false;
        }
        if (!geschrieben) return false;
    }
    return true;
}

// Der Anfang der naechsten Ablieferung, wie ihn ein Absturz mitten im Schreiben hinterlaesst.
bool restBauen(const Protokoll& vorlage, Zufall& zufall, std::string& rest, std::string& fehler) {
    std::string zeile;
    // Carries on from the stream id and last number of vorlage but writes into zeile, so the file
    // stays untouched. zeile is declared first because the sink refers to it and must not outlive
    // it.
    Protokoll weiter(&erzeugerUhr);
    weiter.fortsetzen(std::make_unique<test::SpeicherSenke>(zeile), vorlage.stromkennung(),
                      vorlage.letzteNummer());
    erzeugerSekunden += 3600;
    if (!ablieferungSchreiben(weiter, zufall, fehler)) return false;
    // Two thirds, rounded down, so the line feed at the end is lost as well: 200 bytes leave 133.
    rest = zeile.substr(0, zeile.size() * 2 / 3);
    return true;
}

}  // namespace

Auftrag typischerAuftrag() {
    return Auftrag{"Düsseldorf", "České Budějovice", "Tiefkühlkost", 18'250, "eut2/1.49"};
}

std::string auftragsZeile(const Auftrag& auftrag, const std::string& stromkennung,
                          std::uint64_t nummer) {
    std::string zeile;
    Protokoll protokoll;
    // The writer counts on from the number given here, so nummer - 1 makes the line carry nummer.
    // nummer must be at least 1, as 0 would wrap around.
    protokoll.fortsetzen(std::make_unique<test::SpeicherSenke>(zeile), stromkennung, nummer - 1);
    std::string fehler;
    auftragSchreiben(protokoll, auftrag, fehler);
    return zeile;
}

bool fahrtenbuchErzeugen(const std::string& pfad, std::uint64_t anzahl, std::uint64_t saat,
                         ErzeugtesFahrtenbuch& ergebnis, std::string& fehler) {
    if (anzahl == 0) {
        fehler = "Ein Fahrtenbuch zum Messen braucht mindestens einen Datensatz.";
        return false;
    }
    std::FILE* datei = std::fopen(pfad.c_str(), "wb");
    if (datei == nullptr) {
        fehler = "Datei \"" + pfad + "\" laesst sich nicht anlegen";
        return false;
    }
    Zufall zufall(saat);
    // Set anew on each call, because an earlier run leaves the global clock at its own end.
    erzeugerSekunden = 1'767'225'600;  // 2026-01-01T00:00:00Z
    Protokoll protokoll(&erzeugerUhr);
    protokoll.fortsetzen(std::make_unique<PufferSenke>(datei),
                         stromkennungAus(static_cast<std::uint32_t>(zufall.naechste()),
                                         static_cast<std::uint32_t>(zufall.naechste())),
                         0);

    std::string rest;
    if (!datensaetzeSchreiben(protokoll, zufall, anzahl, fehler) ||
        !restBauen(protokoll, zufall, rest, fehler)) {
        std::fclose(datei);
        return false;
    }
    // Taken before the tail is written, so that the length covers complete lines only.
    const long laenge = std::ftell(datei);
    const bool geschrieben =
        laenge >= 0 && std::fwrite(rest.data(), 1, rest.size(), datei) == rest.size();
    // fclose stands first so that the file is closed even when the tail failed. It also flushes
    // the buffer, so a full disk may show only here.
    if (std::fclose(datei) != 0 || !geschrieben) {
        fehler = "Datei \"" + pfad + "\" laesst sich nicht schreiben";
        return false;
    }
    ergebnis.datensaetze = protokoll.letzteNummer();
    ergebnis.vollstaendigeLaenge = static_cast<std::uint64_t>(laenge);
    ergebnis.rest = std::move(rest);
    ergebnis.stromkennung = protokoll.stromkennung();
    ergebnis.offenerAuftrag = protokoll.letzterAuftrag().value_or(std::string());
    return true;
}

}  // namespace fuhrlog::bench
