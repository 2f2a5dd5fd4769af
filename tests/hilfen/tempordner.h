// Ein frischer Ordner je Test, der danach wieder verschwindet.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fuhrlog::test {

class TempOrdner {
  public:
    TempOrdner();
    ~TempOrdner();
    TempOrdner(const TempOrdner&) = delete;
    TempOrdner& operator=(const TempOrdner&) = delete;

    const std::filesystem::path& pfad() const { return pfad_; }
    // Pfad unter dem Ordner als schmaler Text, wie ihn das Fahrtenbuch bekommt.
    std::string unter(std::string_view name) const;

  private:
    std::filesystem::path pfad_;
};

// Pfade als UTF-8, wie das Fahrtenbuch sie innen fuehrt; unter Windows sonst in der
// ANSI-Codepage gedeutet.
std::filesystem::path utf8Pfad(std::string_view pfad);
std::string alsUtf8(const std::filesystem::path& pfad);

std::string dateiLesen(const std::string& pfad);
void dateiSchreiben(const std::string& pfad, std::string_view inhalt);

}  // namespace fuhrlog::test
