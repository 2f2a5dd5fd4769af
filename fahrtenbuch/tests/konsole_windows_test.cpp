// Der Konsolenpuffer an einem nachgestellten WriteConsoleW: was die Konsole als UTF-16 bekaeme,
// auch wenn eine UTF-8-Folge ueber zwei Schreibvorgaenge verteilt ankommt.
#include "fahrtenbuch/befehle/konsole_windows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/befehle.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/tests/beispiel.h"
#include "tests/hilfen/tempordner.h"

namespace fuhrlog {
namespace {

std::vector<std::wstring> aufrufe;
DWORD hoechstensJeAufruf = 0;  // 0: alles
bool scheitern = false;

BOOL WINAPI konsolenProbe(HANDLE, const VOID* text, DWORD anzahl, LPDWORD geschrieben, LPVOID) {
    if (scheitern) return FALSE;
    const DWORD genommen =
        hoechstensJeAufruf != 0 && anzahl > hoechstensJeAufruf ? hoechstensJeAufruf : anzahl;
    aufrufe.emplace_back(static_cast<const wchar_t*>(text), genommen);
    *geschrieben = genommen;
    return TRUE;
}

std::wstring bildschirm() {
    std::wstring alles;
    for (const std::wstring& aufruf : aufrufe) alles += aufruf;
    return alles;
}

class Konsole : public ::testing::Test {
  protected:
    void SetUp() override {
        aufrufe.clear();
        hoechstensJeAufruf = 0;
        scheitern = false;
    }
};

const std::string kStrecke = "M\xc3\xbcnchen \xe2\x86\x92 Rotterdam\n";
const std::wstring kStreckeBreit = L"M\u00fcnchen \u2192 Rotterdam\n";
const std::string kOrdner = "C:\\users\\\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd";
const std::wstring kOrdnerBreit = L"C:\\users\\\u0418\u0432\u0430\u043d";

TEST_F(Konsole, GanzeZeilenGehenAlsUtf16HinausDerRestBeimLeeren) {
    const auto puffer = konsolenPuffer(nullptr, &konsolenProbe);
    std::ostream strom(puffer.get());
    strom << kStrecke << kOrdner;
    EXPECT_EQ(aufrufe, std::vector<std::wstring>{kStreckeBreit});
    strom << std::flush;
    EXPECT_EQ(bildschirm(), kStreckeBreit + kOrdnerBreit);
    EXPECT_TRUE(strom.good());
}

// std::cerr leert nach jeder Ausgabe: jedes Byte einzeln und geleert darf kein Zeichen teilen.
// Dazu ein Zeichen ausserhalb der Grundebene (vier Bytes, zwei UTF-16-Einheiten) und ein
// ungueltiges Byte, das als U+FFFD erscheint, ohne den Strom scheitern zu lassen.
TEST_F(Konsole, ByteFuerByteGeleertBleibtJedesZeichenGanz) {
    const auto puffer = konsolenPuffer(nullptr, &konsolenProbe);
    std::ostream strom(puffer.get());
    const std::string text = kStrecke + kOrdner + " \xf0\x9d\x84\x9e \xff!";
    for (const char byte : text) strom.put(byte).flush();
    EXPECT_EQ(bildschirm(), kStreckeBreit + kOrdnerBreit + L" \U0001D11E \uFFFD!");
    EXPECT_TRUE(strom.good());
}

// Eine Zeile ohne Ende, laenger als der Vorrat, mit Zeichen aus vier Bytes nach einem
// einzelnen: jede Grenze faellt irgendwann in eine Folge. Dazu nimmt die Konsole je Aufruf nur
// wenige Zeichen.
TEST_F(Konsole, LangeZeileKommtGanzAnAuchWennDieKonsoleWenigNimmt) {
    for (const DWORD grenze : {DWORD{0}, DWORD{7}}) {
        SetUp();
        hoechstensJeAufruf = grenze;
        std::string text = "x";
        std::wstring breit = L"x";
        for (int i = 0; i < 5000; ++i) {
            text += "\xf0\x9d\x84\x9e\xc3\xa4";
            breit += L"\U0001D11E\u00e4";
        }
        const auto puffer = konsolenPuffer(nullptr, &konsolenProbe);
        std::ostream strom(puffer.get());
        strom << text;
        EXPECT_FALSE(aufrufe.empty()) << "ein voller Vorrat geht ohne Zeilenende hinaus";
        strom << std::flush;
        EXPECT_EQ(bildschirm(), breit) << grenze;
        EXPECT_EQ(bildschirm().find(L'\uFFFD'), std::wstring::npos) << grenze;
    }
}

// Viele Zeilen in einem Stueck (eine CSV an der Konsole): alles kommt an, und kein Aufruf ist
// groesser, als eine aeltere Konsole nimmt.
TEST_F(Konsole, VieleZeilenInEinemStueckInMaessigenAufrufen) {
    std::string text;
    std::wstring breit;
    for (int i = 0; i < 3000; ++i) {
        text += kStrecke;
        breit += kStreckeBreit;
    }
    const auto puffer = konsolenPuffer(nullptr, &konsolenProbe);
    std::ostream strom(puffer.get());
    strom << text << std::flush;
    EXPECT_EQ(bildschirm(), breit);
    for (const std::wstring& aufruf : aufrufe) EXPECT_LE(aufruf.size(), 8192u);
}

TEST_F(Konsole, ScheiterndesWriteConsoleWLaesstDenStromScheitern) {
    scheitern = true;
    {
        const auto puffer = konsolenPuffer(nullptr, &konsolenProbe);
        std::ostream strom(puffer.get());
        strom << kStrecke;
        EXPECT_TRUE(strom.bad());
    }
    {
        const auto puffer = konsolenPuffer(nullptr, &konsolenProbe);
        std::ostream strom(puffer.get());
        strom << kOrdner;
        EXPECT_TRUE(strom.good()) << "noch nichts geschrieben";
        EXPECT_FALSE(strom.flush());
    }
}

// An der Konsole wie an einer vollen Platte: der Befehl endet mit Rueckgabe 3 und sagt es.
TEST_F(Konsole, BerichtAnEinerScheiterndenKonsoleGibtRueckgabeDrei) {
    const test::TempOrdner ordner;
    const std::string datei = ordner.unter("ets2.jsonl");
    test::dateiSchreiben(datei, beispiel::imSpeicher(beispiel::halbesJahr(false)));
    scheitern = true;
    const auto puffer = konsolenPuffer(nullptr, &konsolenProbe);
    std::ostream aus(puffer.get());
    std::ostringstream fehler;
    const char* argv[] = {"fahrtenbuch", "bericht", datei.c_str()};
    EXPECT_EQ(fahrtenbuchAusfuehren(3, argv, aus, fehler), kNichtGeschrieben);
    EXPECT_NE(fehler.str().find("Standardausgabe"), std::string::npos) << fehler.str();
}

}  // namespace
}  // namespace fuhrlog
