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

std::string dateiLesen(const std::string& pfad);
void dateiSchreiben(const std::string& pfad, std::string_view inhalt);

}  // namespace fuhrlog::test
