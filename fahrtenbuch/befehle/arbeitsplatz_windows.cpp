// Windows: nach einem Doppelklick gehoert das Konsolenfenster dem Programm allein und schliesst
// sich mit seinem Ende; darum wartet es dann auf eine Taste. Der Bericht geht an den Browser,
// den der Benutzer fuer HTML eingestellt hat.
#include "fahrtenbuch/befehle/arbeitsplatz_windows.h"

#include <conio.h>
#include <shellapi.h>

#include <cstdint>
#include <string>

#include "protokoll/breit_windows.h"

namespace fuhrlog {

namespace {

class WindowsArbeitsplatz final : public Arbeitsplatz {
  public:
    WindowsArbeitsplatz(ShellAusfuehren shell, KonsolenProzesse konsole, TasteLesen taste)
        : shell_(shell), konsole_(konsole), taste_(taste) {}

    bool zeigen(const std::string& pfad, std::string& fehler) override {
        const std::wstring breit = breiterPfad(pfad);
        const HINSTANCE ergebnis =
            shell_(nullptr, L"open", breit.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        // Werte bis 32 sind Fehlercodes (SE_ERR_...), alles darueber ist Erfolg.
        const auto code = reinterpret_cast<std::intptr_t>(ergebnis);
        if (code > 32) return true;
        fehler = "ShellExecuteW meldet Fehler " + std::to_string(code);
        return false;
    }

    bool eigeneKonsole() override {
        // Nach einem Doppelklick haengt nur dieser Prozess an der Konsole; aus cmd oder
        // PowerShell gestartet auch die Shell. 0 heisst: keine Konsole.
        DWORD prozesse[2];
        return konsole_(prozesse, 2) == 1;
    }

    void aufTasteWarten() override { taste_(); }

  private:
    ShellAusfuehren shell_;
    KonsolenProzesse konsole_;
    TasteLesen taste_;
};

int tasteLesen() {
    return ::_getch();
}

}  // namespace

std::wstring breiterPfad(const std::string& pfad) {
    std::wstring breit;
    if (!alsUtf16(pfad, breit)) breit.clear();
    return breit;
}

std::unique_ptr<Arbeitsplatz> windowsArbeitsplatz(ShellAusfuehren shell, KonsolenProzesse konsole,
                                                  TasteLesen taste) {
    return std::make_unique<WindowsArbeitsplatz>(shell, konsole, taste);
}

Arbeitsplatz& systemArbeitsplatz() {
    static const std::unique_ptr<Arbeitsplatz> arbeitsplatz =
        windowsArbeitsplatz(&::ShellExecuteW, &::GetConsoleProcessList, &tasteLesen);
    return *arbeitsplatz;
}

}  // namespace fuhrlog
