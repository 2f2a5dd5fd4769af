// Ein Wirt im Testprozess: nimmt Log-Zeilen und Anmeldungen auf, lehnt Anmeldungen auf Befehl
// ab und baut Attributlisten, wie das Spiel sie schickt.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "schnittstelle/scs.h"

namespace fuhrlog::test {

struct LogZeile {
    scs::LogTyp typ;
    std::string text;
    bool operator==(const LogZeile&) const = default;
};

// Lesbar in den Meldungen von GoogleTest.
inline void PrintTo(const LogZeile& zeile, std::ostream* aus) {
    *aus << zeile.typ << " \"" << zeile.text << "\"";
}

// Die Log- und Anmeldefunktionen sind C-Zeiger ohne Kontext; darum gibt es je Test einen Wirt.
class TestWirt {
  public:
    TestWirt();
    ~TestWirt();
    TestWirt(const TestWirt&) = delete;
    TestWirt& operator=(const TestWirt&) = delete;

    // Init-Satz mit Log-, Anmelde- und Abmeldefunktion dieses Wirts.
    scs::InitSatz satz(const char* spielId, std::uint32_t spielFassung) const;

    // Das Spiel nennt nur 0 Erfolg; jedes andere Ergebnis lehnt ab, auch ein positives.
    void anmeldungAblehnen(scs::EreignisId ereignis,
                           scs::Ergebnis ergebnis = scs::kAllgemeinerFehler) {
        abgelehnt_[ereignis] = ergebnis;
    }
    // Ein Wirt, dessen Funktionen C++-Ausnahmen durch das Plug-in werfen (nach dem Eintrag in
    // verlauf): eine Anmeldung fuer dieses Ereignis, jede Abmeldung, jede Log-Zeile.
    void anmeldungWerfen(scs::EreignisId ereignis) { werfend_.insert(ereignis); }
    bool abmeldungWirft = false;
    bool logWirft = false;
    // Das Log wirft std::bad_alloc, wie ein Wirt ohne Speicher.
    bool logWirftSpeicher = false;
    // Wie der Wirt nach scs_telemetry_shutdown: alle Anmeldungen sind weg.
    void vergessen();
    // Der angemeldete Rueckruf, nullptr wenn keiner.
    scs::EreignisRueckruf rueckruf(scs::EreignisId ereignis) const;

    // Alles in der Reihenfolge, in der es geschah: "log <typ> <text>", "anmelden <id>",
    // "abmelden <id>" und dahinter, was beiAbmelden dann sagt.
    std::vector<std::string> verlauf;
    std::vector<LogZeile> zeilen;
    std::function<std::string()> beiAbmelden;

  private:
    static void log(scs::LogTyp typ, const char* text);
    static scs::Ergebnis anmelden(scs::EreignisId ereignis, scs::EreignisRueckruf rueckruf,
                                  void* kontext);
    static scs::Ergebnis abmelden(scs::EreignisId ereignis);

    std::map<scs::EreignisId, scs::Ergebnis> abgelehnt_;
    std::set<scs::EreignisId> werfend_;
    std::map<scs::EreignisId, scs::EreignisRueckruf> angemeldet_;
};

// Attributliste eines Ereignisses, mit dem Endeintrag (name nullptr) dahinter.
class Attribute {
  public:
    static constexpr std::uint32_t skalar = scs::kKeinIndex;

    Attribute& text(const char* name, const char* wert, std::uint32_t index = skalar);
    Attribute& wahr(const char* name, std::uint8_t byte);
    Attribute& s32(const char* name, std::int32_t wert);
    Attribute& u32(const char* name, std::uint32_t wert);
    Attribute& u64(const char* name, std::uint64_t wert);
    Attribute& f32(const char* name, float wert, std::uint32_t index = skalar);
    Attribute& f64(const char* name, double wert);
    Attribute& s64(const char* name, std::int64_t wert);
    // Ein Eintrag beliebigen Typs mit genullten Daten.
    Attribute& roh(const char* name, std::uint32_t typ);

    const scs::BenannterWert* liste();

  private:
    scs::BenannterWert& neu(const char* name, std::uint32_t typ, std::uint32_t index);

    std::deque<std::string> texte_;
    std::vector<scs::BenannterWert> eintraege_;
};

// Ereignisinfo fuer die Rueckrufe.
inline scs::EreignisInfo ereignis(const char* id, const scs::BenannterWert* attribute) {
    return scs::EreignisInfo{id, attribute};
}

}  // namespace fuhrlog::test
