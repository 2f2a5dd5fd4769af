/*
 * Takes the command line of the process from Windows as UTF-16, lets the system split it, and
 * converts each piece to UTF-8, stopping at the first piece that cannot be converted exactly.
 */
#include "protokoll/befehlszeile_windows.h"

#include <windows.h>
// Nach windows.h.
#include <shellapi.h>

#include <memory>
#include <utility>

#include "protokoll/breit_windows.h"

namespace fuhrlog {

namespace {

struct SystemSpeicherFreigeber {
    // CommandLineToArgvW returns pointers and strings in one block, so a single LocalFree releases
    // both.
    void operator()(wchar_t** zeiger) const noexcept { ::LocalFree(zeiger); }
};

}  // namespace

bool befehlszeileLesen(int argc, char** argv, std::vector<std::string>& argumente,
                       std::string& unlesbar) {
    int anzahl = 0;
    const std::unique_ptr<wchar_t*, SystemSpeicherFreigeber> breit(
        ::CommandLineToArgvW(::GetCommandLineW(), &anzahl));
    if (!breit) {
        argumente.assign(argv, argv + argc);
        return true;
    }
    argumente.clear();
    for (int i = 0; i < anzahl; ++i) {
        std::string argument;
        if (!alsUtf8(breit.get()[i], argument)) {
            unlesbar = alsLesbaresUtf8(breit.get()[i]);
            return false;
        }
        argumente.push_back(std::move(argument));
    }
    return true;
}

}  // namespace fuhrlog
