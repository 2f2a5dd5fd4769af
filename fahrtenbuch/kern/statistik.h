// Zusammenfassung der Fahrten: Zaehler, Summen, Monate und die haeufigsten Strecken und Ladungen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fahrtenbuch/kern/ertraege.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/namenszaehler.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

struct Summen {
    std::size_t angenommen = 0;
    std::size_t abgeliefert = 0;
    std::size_t abgebrochen = 0;
    std::size_t offen = 0;
    std::size_t ohneAbschluss = 0;
    // Abschluesse ohne Auftrag davor; ihre Zahlen stecken in den Summen.
    std::size_t ablieferungenOhneAuftrag = 0;
    std::size_t abbruecheOhneAuftrag = 0;
    // Ablieferungen, denen mindestens eine Zahl fehlt.
    std::size_t unvollstaendigeAngaben = 0;

    double streckeKm = 0;
    // An den Grenzen von std::int64_t gesaettigt.
    std::int64_t fahrzeitMinuten = 0;
    std::int64_t erloesCents = 0;
    double schadenSumme = 0;
    std::size_t schadenAnzahl = 0;
    // Fuer den Erloes je km.
    Satz satz;

    // Leer, solange keine Ablieferung einen Schaden nennt.
    std::optional<double> mittlererSchaden() const {
        if (schadenAnzahl == 0) return std::nullopt;
        return schadenSumme / static_cast<double>(schadenAnzahl);
    }
};

struct Monatszeile {
    // "JJJJ-MM" in der Zeitzone der Statistik, "unbekannt" bei einer Zeit anderer Form. Ein
    // Auftrag zaehlt im Monat seiner Annahme, ein Abschluss mit seinen Zahlen im Monat des
    // Abschlusses.
    std::string monat;
    Summen summen;
};

struct Rangeintrag {
    std::string name;
    std::size_t anzahl = 0;
};

struct Zusammenfassung {
    Summen gesamt;
    // Aufsteigend, "unbekannt" zuletzt.
    std::vector<Monatszeile> monate;
    // Dieselben Summen je Jahr ("JJJJ" in monat), aufsteigend, "unbekannt" zuletzt; fuer lange
    // Laufbahnen, in denen Monate unlesbar klein werden.
    std::vector<Monatszeile> jahre;
    // Die haeufigsten zuerst; bei Gleichstand nach Namen.
    std::vector<Rangeintrag> strecken;
    std::vector<Rangeintrag> ladungen;
    // Strecken und Ladungen mit mindestens einer Ablieferung, die eintraeglichsten zuerst; bei
    // Gleichstand nach Namen. Ablieferungen ohne Auftrag davor haben keine Strecke.
    std::vector<Ertragszeile> streckenNachErloes;
    std::vector<Ertragszeile> ladungenNachErloes;
    // Abgelieferte Fahrten mit Auftrag: die mit dem hoechsten Erloes, die mit der laengsten
    // Strecke; bei Gleichstand die fruehere zuerst.
    std::vector<Fahrt> bestbezahlt;
    std::vector<Fahrt> laengste;
    // Die Spielkennung vor dem "/" der "karte", wenn alle Auftraege dasselbe Spiel nennen;
    // sonst leer. Auftraege ohne Karte zaehlen nicht.
    std::string spiel;
};

inline constexpr std::string_view kUnbekannterMonat = "unbekannt";

// Trenner zwischen Start und Ziel im Namen einer Strecke.
inline constexpr std::string_view kStreckenTrenner = " \xe2\x86\x92 ";

class Statistik {
  public:
    // Monate nach UTC.
    Statistik();
    // Monate in zone; zone muss die Statistik ueberleben.
    explicit Statistik(const Zeitzone& zone);
    // Haelt einen Zeiger in die eigene Monatstabelle.
    Statistik(const Statistik&) = delete;
    Statistik& operator=(const Statistik&) = delete;

    void aufnehmen(const Fahrt& fahrt);
    // Hoechstens rangplaetze Eintraege je Liste, die Bestenlisten hoechstens kSpitzenplaetze.
    Zusammenfassung ergebnis(std::size_t rangplaetze = 5) const;

    // Eine Zusammenfassung aus Teilen, die sich die Fahrten teilen: jede Fahrt in genau einem
    // Teil, in jedem in der Reihenfolge des Lesens, alle mit derselben Zone. Gleich dem ergebnis
    // einer Statistik, die alle Fahrten der Reihe nach aufnimmt, wenn die Abschlusszeilen mit dem
    // Lesen wachsen (wie bei fahrtenLesen); Summen mit Komma koennen in den letzten Bits
    // abweichen, gesaettigte Summen, wenn sie an eine Grenze stossen. Die Reihenfolge der Teile
    // zaehlt nicht; kein Teil darf nullptr sein.
    static Zusammenfassung zusammenfassen(const std::vector<const Statistik*>& teile,
                                          std::size_t rangplaetze = 5);

    static constexpr std::size_t kSpitzenplaetze = 10;

  private:
    void ablieferungMitAuftrag(const Fahrt& fahrt, Ertrag& strecke, Ertrag& ladung);
    Summen& monat(std::string_view zeit);
    Summen& monatSuchen(std::string_view zeit);
    bool spielBekannt(std::string_view karte) const;
    void spielMerken(std::string_view karte);
    void monatsgrenzenSetzen(const Ortszeit& ort);
    static std::vector<Monatszeile> monateVereinen(const std::vector<const Statistik*>& teile);
    static std::string spielVereinen(const std::vector<const Statistik*>& teile);

    const Zeitzone& zone_;
    std::unordered_map<std::string, Summen> monate_;
    Namenszaehler strecken_;
    Namenszaehler ladungen_;
    Bestenliste<std::int64_t> bestbezahlt_{kSpitzenplaetze};
    Bestenliste<double> laengste_{kSpitzenplaetze};
    // Die meisten Datensaetze folgen im selben Monat aufeinander: zwischen sicherVon_ und
    // sicherBis_ (UTC) gehoert jeder Zeitpunkt zu letzteSummen_.
    Summen* letzteSummen_ = nullptr;
    std::int64_t sicherVon_ = 0;
    std::int64_t sicherBis_ = 0;
    // Das Datum "JJJJ-MM-TT" eines UTC-Tages, der ganz in diesem Bereich liegt, falls tagSicher_.
    std::array<char, 10> sichererTag_{};
    bool tagSicher_ = false;
    std::string spiel_;
    bool spieleGemischt_ = false;
};

// "JJJJ-MM" eines Zeittexts des Plug-ins in zone, sonst kUnbekannterMonat.
std::string monatAus(std::string_view zeit, const Zeitzone& zone);

// Der Teil einer "karte" vor dem "/": "eut2" oder "ats".
std::string_view spielAusKarte(std::string_view karte);

}  // namespace fuhrlog
