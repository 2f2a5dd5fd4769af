// Was eine Plattform nicht umsetzen muss: das Plug-in und die meisten Testplattformen brauchen
// die Aufrufe des Rettens nicht.
#include "protokoll/plattform.h"

namespace fuhrlog {

namespace {

bool nichtUnterstuetzt(std::error_code& fehler) noexcept {
    fehler = std::make_error_code(std::errc::function_not_supported);
    return false;
}

}  // namespace

bool Plattform::neueDatei(const std::string&, std::FILE*& datei, std::error_code& fehler) noexcept {
    datei = nullptr;
    return nichtUnterstuetzt(fehler);
}

bool Plattform::umbenennen(const std::string&, const std::string&,
                           std::error_code& fehler) noexcept {
    return nichtUnterstuetzt(fehler);
}

bool Plattform::entfernen(const std::string&, std::error_code& fehler) noexcept {
    return nichtUnterstuetzt(fehler);
}

}  // namespace fuhrlog
