// Bausteine der Tests von fahrtenbuch retten: ein Fahrtenbuch mit Umlauten, seine Bytes in
// anderen Kodierungen, und fahrtenbuch im selben Prozess.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuhrlog::test {

inline constexpr std::string_view kKennung = "5c0e9a17b2d43f68";
inline constexpr std::string_view kAndereKennung = "9a41c07e3b5d8f12";

// Ein Datensatz, wie der Schreiber ihn schreibt, mit Zeilenvorschub. Auftraege mit Strecke.
std::string datensatz(std::string_view kennung, std::uint64_t nummer, std::string_view art,
                      std::string_view von = "", std::string_view nach = "");

// Sechs Datensaetze: Kiel nach Graz abgeliefert, Graz nach Wien abgebrochen, Wien nach
// Muenchen (mit ue) abgeliefert.
std::string fahrtenbuch(std::string_view kennung = kKennung);
// Zwei Stroeme und eine fremde Zeile: beim Retten kommt jeder Dateischritt vor.
std::string zweiStroemeMitFremderZeile();
// Die Zeilen ab 1, ohne Zeilenvorschub.
std::string zeileVon(const std::string& inhalt, std::size_t zeile);
std::string ohneZeilen(const std::string& inhalt, const std::vector<std::size_t>& zeilen);

std::string alsWindows1252(std::string_view utf8);
std::string alsUtf16(std::string_view utf8, bool grossesEnde, bool bom);

struct Lauf {
    int rueckgabe = 0;
    std::string aus;
    std::string fehler;
};
Lauf fahrtenbuchLauf(std::vector<std::string> argumente);

// Die Dateien im Ordner, deren Name auf endung endet.
std::vector<std::string> dateienMitEndung(const std::string& ordner, std::string_view endung);

}  // namespace fuhrlog::test
