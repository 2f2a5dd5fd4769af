// Der Windows-Arbeitsplatz am Systemaufruf: was an ShellExecuteW und GetConsoleProcessList
// geht und wie ihre Antworten gelesen werden. Laeuft unter wine, ohne einen Browser zu starten.
#include "fahrtenbuch/befehle/arbeitsplatz_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fuhrlog {
namespace {

struct ShellAufruf {
    HWND fenster;
    std::wstring verb, datei;
    bool ohneParameter, ohneOrdner;
    INT zeigen;
};

std::vector<ShellAufruf> aufrufe;
INT_PTR shellAntwort = 0;
DWORD konsolenProzesse = 0;
DWORD konsolenPlatz = 0;
int tasten = 0;

HINSTANCE WINAPI shellProbe(HWND fenster, LPCWSTR verb, LPCWSTR datei, LPCWSTR parameter,
                            LPCWSTR ordner, INT zeigen) {
    aufrufe.push_back({fenster, verb ? verb : L"", datei ? datei : L"", parameter == nullptr,
                       ordner == nullptr, zeigen});
    return reinterpret_cast<HINSTANCE>(shellAntwort);
}

DWORD WINAPI konsolenProbe(LPDWORD liste, DWORD platz) {
    konsolenPlatz = platz;
    for (DWORD i = 0; i < platz && i < konsolenProzesse; ++i) liste[i] = 100 + i;
    return konsolenProzesse;
}

int tastenProbe() {
    return ++tasten;
}

TEST(WindowsArbeitsplatz, ZeigenOeffnetDieDateiMitShellExecuteW) {
    const auto arbeitsplatz = windowsArbeitsplatz(&shellProbe, &konsolenProbe, &tastenProbe);
    // Ergebnisse bis 32 sind Fehlercodes von ShellExecute.
    const struct {
        INT_PTR antwort;
        bool gezeigt;
    } faelle[] = {{33, true}, {42, true}, {32, false}, {SE_ERR_NOASSOC, false}, {0, false}};
    for (const auto& fall : faelle) {
        aufrufe.clear();
        shellAntwort = fall.antwort;
        std::string fehler;
        EXPECT_EQ(arbeitsplatz->zeigen("C:\\Benutzer\\Lea\\.fuhrlog\\bericht.html", fehler),
                  fall.gezeigt);
        ASSERT_EQ(aufrufe.size(), 1u);
        const ShellAufruf& a = aufrufe[0];
        EXPECT_EQ(a.fenster, nullptr);
        EXPECT_EQ(a.verb, L"open");
        EXPECT_EQ(a.datei, L"C:\\Benutzer\\Lea\\.fuhrlog\\bericht.html");
        EXPECT_TRUE(a.ohneParameter);
        EXPECT_TRUE(a.ohneOrdner);
        EXPECT_EQ(a.zeigen, SW_SHOWNORMAL);
        if (fall.gezeigt) {
            EXPECT_EQ(fehler, "");
        } else {
            EXPECT_EQ(fehler, "ShellExecuteW meldet Fehler " + std::to_string(fall.antwort));
        }
    }
}

TEST(WindowsArbeitsplatz, PfadAusUtf8WieBeimSchreibenDesBerichts) {
    // Der Bericht liegt unter dem breit gelesenen Benutzerordner; ShellExecuteW muss denselben
    // Ordner sehen. In der Codeseite des Systems gelesen, wuerde aus dem ue zwei Zeichen.
    EXPECT_EQ(breiterPfad("C:\\Benutzer\\J\xc3\xbcrgen\\bericht.html"),
              L"C:\\Benutzer\\J\u00fcrgen\\bericht.html");
    EXPECT_EQ(breiterPfad("C:\\Users\\\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\\bericht.html"),
              L"C:\\Users\\\u0418\u0432\u0430\u043d\\bericht.html");
    EXPECT_EQ(breiterPfad("C:\\J\xfcrgen\\bericht.html"), L"");
    EXPECT_EQ(breiterPfad(""), L"");
}

TEST(WindowsArbeitsplatz, EigeneKonsoleNurAllein) {
    const auto arbeitsplatz = windowsArbeitsplatz(&shellProbe, &konsolenProbe, &tastenProbe);
    // 1: nach einem Doppelklick; 2 und mehr: aus cmd oder PowerShell; 0: ohne Konsole.
    const struct {
        DWORD prozesse;
        bool eigene;
    } faelle[] = {{1, true}, {2, false}, {3, false}, {0, false}};
    for (const auto& fall : faelle) {
        konsolenProzesse = fall.prozesse;
        EXPECT_EQ(arbeitsplatz->eigeneKonsole(), fall.eigene) << fall.prozesse;
        EXPECT_GE(konsolenPlatz, 2u);
    }
    tasten = 0;
    arbeitsplatz->aufTasteWarten();
    EXPECT_EQ(tasten, 1);
}

TEST(WindowsArbeitsplatz, DieserTestlaufHatKeineEigeneKonsole) {
    // Unter ctest haengt der Prozess an keiner Konsole oder teilt sie: kein Warten auf eine
    // Taste, die nie kommt.
    EXPECT_FALSE(systemArbeitsplatz().eigeneKonsole());
}

}  // namespace
}  // namespace fuhrlog
