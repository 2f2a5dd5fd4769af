// Zuruecklesen eines Fahrtenbuchs aus seinen Bytes, stueckweise, ohne die Datei zu aendern. Das
// Oeffnen baut darauf auf; wer die Datei nur ansehen will, bekommt dieselben Regeln.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "protokoll/plattform.h"
#include "protokoll/zeilenpruefung.h"

namespace fuhrlog {

// Die Felder eines "auftrag", aus denen sein Schluessel entsteht; ein fehlender Text ist leer.
struct Auftragsfelder {
    std::string von, nach, ladung, karte;
    std::int64_t masseKg = 0;
};

struct Durchsicht {
    // Leer, solange kein Datensatz gelesen wurde.
    std::string stromkennung;
    std::uint64_t letzteNummer = 0;
    std::optional<std::string> offenerAuftrag;
    // Woraus offenerAuftrag entstand: gesetzt, wenn er es ist, und bei einem Lesefehler auch
    // ohne ihn, wenn zuletzt ein Auftrag offen war.
    std::optional<Auftragsfelder> offeneFelder;
    std::size_t datensaetze = 0;
    // Laenge aller vollstaendigen Zeilen samt letztem Zeilenvorschub; dahinter liegt der Rest.
    std::size_t vollstaendigeLaenge = 0;
    // Die Zeilen darin, leere mitgezaehlt; nur fuer eine angenommene Datei gesetzt.
    std::size_t zeilen = 0;
    // Alle gelesenen Bytes, bei einer Ablehnung bis dorthin.
    std::size_t gelesen = 0;
    // Bei einer Ablehnung: Zeile (ab 1) und Byteversatz ihres Anfangs.
    std::size_t fehlerZeile = 0;
    std::size_t fehlerVersatz = 0;
    // Bei einer Ablehnung der Byteversatz in der Datei, an dem die Zeile scheitert: bei
    // "kein gueltiges JSON-Objekt" das Byte, an dem der Parser abbricht (ein NUL-Byte, das
    // erste unerwartete Zeichen, das erste Byte hinter einem gueltigen Wert), sonst der
    // Zeilenanfang.
    std::size_t fehlerStelle = 0;
    // Die Quelle liess sich nicht weiterlesen; fehler ist dann unberuehrt.
    bool lesefehler = false;
};

struct GeleseneZeile {
    const Zeilenkopf& kopf;
    // Nur die Mitglieder der obersten Ebene, die das Zuruecklesen kennt.
    const Zeilenfelder& felder;
    std::size_t zeile;
    std::size_t versatz;
};

using ZeilenBeobachter = std::function<void(const GeleseneZeile&)>;

// Wie Zeilenkopf, als Sichten, die nur waehrend des Aufrufs gelten.
struct Kopfsicht {
    std::string_view sid;
    std::uint64_t seq = 0;
    std::string_view art;
};

// Wie GeleseneZeile, ohne eine Kopie der Texte: alle Sichten gelten nur waehrend des Aufrufs;
// wer einen Text behalten will, kopiert ihn.
struct GeseheneZeile {
    const Kopfsicht& kopf;
    const Zeilensicht& felder;
    std::size_t zeile;
    std::size_t versatz;
};

using SichtBeobachter = std::function<void(const GeseheneZeile&)>;

// Von einer Zeile nur Kopf und Zeit (leer, wenn "zeit" kein Text ist), als Sichten, die nur
// waehrend des Aufrufs gelten.
struct GesehenerKopf {
    const Kopfsicht& kopf;
    std::string_view zeit;
    std::size_t zeile;
    std::size_t versatz;
};

using KopfBeobachter = std::function<void(const GesehenerKopf&)>;

// Liest ab versatz hoechstens laenge Bytes nach puffer; gelesen 0 heisst Ende. false: Lesefehler.
using Lesefunktion = std::function<bool(std::uint64_t versatz, char* puffer, std::size_t laenge,
                                        std::size_t& gelesen)>;

// So viel wird auf einmal gelesen; eine Zeile, die laenger ist als ein Stueck, liest der Parser
// im Fluss weiter, ohne sie zusammenzusetzen.
inline constexpr std::size_t kStueckGroesse = std::size_t{1} << 20;

// true: die Bytes sind ein intakter Strom, den das Plug-in fortsetzen kann; ergebnis beschreibt
// ihn. false: fehler ist durch die Meldung der ersten Ablehnung ersetzt (auch die eines Stroms,
// dessen letzte Nummer die groesste ist), oder ergebnis.lesefehler ist gesetzt. Ein Beobachter
// sieht jeden angenommenen Datensatz. Wirft nur std::bad_alloc.
bool stueckweiseDurchsehen(const Lesefunktion& lesen, Durchsicht& ergebnis, std::string& fehler,
                           const ZeilenBeobachter& beobachter = {},
                           std::size_t stueck = kStueckGroesse);
bool durchsehen(std::string_view inhalt, Durchsicht& ergebnis, std::string& fehler,
                const ZeilenBeobachter& beobachter = {}, std::size_t stueck = kStueckGroesse);
// Wie stueckweiseDurchsehen und durchsehen, der Beobachter sieht die Felder aber als Sichten in
// den Lesepuffer: dieselben Werte, dasselbe Urteil, ohne eine Kopie je Text.
bool stueckweiseSichten(const Lesefunktion& lesen, Durchsicht& ergebnis, std::string& fehler,
                        const SichtBeobachter& beobachter, std::size_t stueck = kStueckGroesse);
bool sichten(std::string_view inhalt, Durchsicht& ergebnis, std::string& fehler,
             const SichtBeobachter& beobachter, std::size_t stueck = kStueckGroesse);
// Wie stueckweiseSichten fuer einen, der von jeder Zeile nur Kopf und Zeit braucht: die Zeilen
// des Schreibers kosten dann kaum mehr als ohne Beobachter.
bool stueckweiseKoepfeSehen(const Lesefunktion& lesen, Durchsicht& ergebnis, std::string& fehler,
                            const KopfBeobachter& beobachter, std::size_t stueck = kStueckGroesse);
bool koepfeSehen(std::string_view inhalt, Durchsicht& ergebnis, std::string& fehler,
                 const KopfBeobachter& beobachter, std::size_t stueck = kStueckGroesse);
// Eine offene Datei der Plattform, von Anfang an.
bool dateiDurchsehen(Plattform& plattform, std::FILE* datei, Durchsicht& ergebnis,
                     std::string& fehler, const ZeilenBeobachter& beobachter = {});

// Eine Zahl als std::int64_t, wie masseKg beim Zuruecklesen: zur Null hin abgeschnitten und an
// den Grenzen gesaettigt; 0, wenn es keine Zahl ist.
std::int64_t ganzzahlAus(const Feldwert& zahl);
std::int64_t ganzzahlAus(const Feldsicht& zahl);

}  // namespace fuhrlog
