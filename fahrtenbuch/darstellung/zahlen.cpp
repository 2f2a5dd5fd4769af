#include "fahrtenbuch/darstellung/zahlen.h"

#include <fmt/format.h>

#include <cmath>

#include "protokoll/meldetext.h"

namespace fuhrlog {

namespace {

// Setzt Punkte zwischen je drei Ziffern eines Textes aus optionalem Minus und Ziffern.
std::string gruppieren(std::string_view ziffern) {
    const bool negativ = !ziffern.empty() && ziffern.front() == '-';
    if (negativ) ziffern.remove_prefix(1);
    std::string ergebnis = negativ ? "-" : "";
    for (std::size_t i = 0; i < ziffern.size(); ++i) {
        if (i > 0 && (ziffern.size() - i) % 3 == 0) ergebnis += '.';
        ergebnis += ziffern[i];
    }
    return ergebnis;
}

std::string mitNachkomma(std::string_view vorn, std::string_view hinten) {
    std::string ergebnis = gruppieren(vorn);
    if (!hinten.empty()) ergebnis.append(",").append(hinten);
    return ergebnis;
}

}  // namespace

std::string ganzzahlDeutsch(std::int64_t wert) {
    return gruppieren(fmt::format("{}", wert));
}

std::string ganzzahlDeutsch(std::uint64_t wert) {
    return gruppieren(fmt::format("{}", wert));
}

std::string kommazahlDeutsch(double wert, int stellen) {
    if (!std::isfinite(wert)) return "-";
    std::string text = fmt::format("{:.{}f}", wert, stellen);
    // -0,0 liest sich wie ein Fehler.
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
    const auto punkt = text.find('.');
    if (punkt == std::string::npos) return gruppieren(text);
    return mitNachkomma(std::string_view(text).substr(0, punkt),
                        std::string_view(text).substr(punkt + 1));
}

std::string betragDeutsch(std::int64_t cents) {
    const bool negativ = cents < 0;
    // Betrag ohne Vorzeichen, auch fuer den kleinsten Wert.
    const std::uint64_t betrag =
        negativ ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::string vorn = fmt::format("{}{}", negativ ? "-" : "", betrag / 100);
    return mitNachkomma(vorn, fmt::format("{:02}", betrag % 100));
}

std::string dauerDeutsch(std::int64_t minuten) {
    const bool negativ = minuten < 0;
    const std::uint64_t betrag =
        negativ ? 0 - static_cast<std::uint64_t>(minuten) : static_cast<std::uint64_t>(minuten);
    return fmt::format("{}{} h {:02} min", negativ ? "-" : "", ganzzahlDeutsch(betrag / 60),
                       betrag % 60);
}

std::string konsolenSicher(std::string_view text) {
    return einzeilig(text);
}

}  // namespace fuhrlog
