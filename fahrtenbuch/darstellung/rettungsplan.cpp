/*
 * Turns a finished rescue plan into lines for the terminal and touches no file itself.
 * rettungsplanText branches on plan.ergebnis: two outcomes end after a single result line, while a
 * rescuable file goes on to its encoding, dropped lines, remaining and moved records and totals.
 * The helpers turn the enum values into sentences, and zeile sets every entry in two columns.
 * Paths, stream identifiers and content taken from the file pass through konsolenSicher before
 * they are printed.
 */
#include "fahrtenbuch/darstellung/rettungsplan.h"

#include <fmt/format.h>

#include "fahrtenbuch/darstellung/zahlen.h"
#include "fahrtenbuch/kern/statistik.h"

namespace fuhrlog {

namespace {

// Width of the label column; values begin after 2 + 16 + 1 = 19 characters.
constexpr std::size_t kSpalte = 16;

void zeile(std::string& text, std::string_view name, std::string_view wert) {
    text += fmt::format("  {:<{}} {}\n", name, kSpalte, wert);
}

std::string datensaetze(std::size_t anzahl) {
    return mitZahl(anzahl, "Datensatz", "Datensaetze");
}

// Returns an empty text for a file that needs no recoding; the caller leaves the line out in that
// case.
std::string kodierungText(const Rettungsplan& plan) {
    switch (plan.umkodierung) {
        case Umkodierung::keine:
            return {};
        case Umkodierung::windows1252:
            return "Die Datei ist in Windows-1252 (ANSI) gespeichert; sie wird genau in UTF-8 "
                   "umgeschrieben.";
        case Umkodierung::utf16le:
        case Umkodierung::utf16be:
            return fmt::format(
                "Die Datei ist in UTF-16 ({}, {}) gespeichert; sie wird genau in UTF-8 "
                "umgeschrieben.",
                plan.umkodierung == Umkodierung::utf16le ? "Little Endian" : "Big Endian",
                plan.bom ? "mit Byte-Order-Mark" : "ohne Byte-Order-Mark");
    }
    // The switch has no default, so a compiler can report an enumerator that was added but not
    // handled; this return covers values outside the list.
    return {};
}

// Which fields count depends on the reason: pruefung is read only for unbrauchbar, erstesVorkommen
// only for doppelt.
std::string wegfallText(const EntfalleneZeile& e) {
    switch (e.grund) {
        case Wegfall::unbrauchbar:
            return "unbrauchbare Zeile (" + e.pruefung + ")";
        case Wegfall::doppelt:
            return fmt::format("Doppel von Zeile {}", e.erstesVorkommen);
        case Wegfall::nummerFaellt:
            return "die Nummer steigt nicht";
        case Wegfall::rest:
            return "unvollstaendiger Rest ohne Zeilenvorschub (das Plug-in schnitte ihn ab)";
    }
    return {};
}

// Number, kind and route are added only if the line yielded them, since a broken line may have
// none. With the number alone it reads "Zeile 12, Nummer 7: die Nummer steigt nicht".
std::string entfallenText(const EntfalleneZeile& e) {
    std::string text = fmt::format("Zeile {}", e.zeile);
    if (e.nummer) text += fmt::format(", Nummer {}", *e.nummer);
    if (!e.art.empty()) text += ", " + e.art;
    if (!e.von.empty() || !e.nach.empty()) {
        text += fmt::format(" ({}{}{})", e.von, kStreckenTrenner, e.nach);
    }
    return text + ": " + wegfallText(e);
}

}  // namespace

// orte is read only for a rescuable plan; the other two outcomes return before it is needed.
std::string rettungsplanText(std::string_view pfad, const Rettungsplan& plan,
                             const Rettungsorte& orte) {
    std::string text = fmt::format("Fahrtenbuch \"{}\"\n", konsolenSicher(pfad));
    switch (plan.ergebnis) {
        case Rettungsplan::Ergebnis::brauchbar:
            zeile(text,
                  "Ergebnis:", "brauchbar; das Plug-in setzt es fort, es gibt nichts zu retten");
            return text;
        case Rettungsplan::Ergebnis::nichtRettbar:
            zeile(text, "Ergebnis:",
                  "abgelehnt, und retten findet keinen Weg: " + konsolenSicher(plan.grund));
            return text;
        case Rettungsplan::Ergebnis::rettbar:
            break;
    }
    zeile(text, "Ergebnis:", "abgelehnt; so laesst es sich retten:");
    if (plan.umkodierung != Umkodierung::keine) zeile(text, "Kodierung:", kodierungText(plan));
    if (plan.zeilenvorschubErgaenzt) {
        zeile(text, "Zeilenende:",
              "Dem letzten Datensatz fehlt nur der Zeilenvorschub; er wird ergaenzt.");
    }
    for (const EntfalleneZeile& e : plan.entfallen) {
        zeile(text, "Entfaellt:", konsolenSicher(entfallenText(e)));
    }
    zeile(text, "Bleibt:",
          fmt::format("{} mit Stromkennung {}, letzte Nummer {}",
                      datensaetze(plan.amPfad.datensaetze), konsolenSicher(plan.amPfad.kennung),
                      plan.amPfad.letzteNummer));
    // Stream and target belong together by index, so orte.stroeme must have the order and length
    // of plan.weitere. The bounds check keeps a shorter list from being read past its end; the
    // name is then empty.
    for (std::size_t i = 0; i < plan.weitere.size(); ++i) {
        const GeretteterStrom& s = plan.weitere[i];
        zeile(text, "Zieht um:",
              fmt::format("{} mit Stromkennung {} nach \"{}\"", datensaetze(s.datensaetze),
                          konsolenSicher(s.kennung),
                          i < orte.stroeme.size() ? konsolenSicher(orte.stroeme[i]) : ""));
    }
    // The three counts take their verbs separately, as in "1 Datensatz bleibt, 2 ziehen um, 1
    // entfaellt". The last one equals the number of "Entfaellt:" lines above.
    zeile(text, "Zusammen:",
          fmt::format("{} {}, {} {} um, {} {}", datensaetze(plan.amPfad.datensaetze),
                      plan.amPfad.datensaetze == 1 ? "bleibt" : "bleiben", plan.ziehenUm(),
                      plan.ziehenUm() == 1 ? "zieht" : "ziehen", plan.entfallen.size(),
                      plan.entfallen.size() == 1 ? "entfaellt" : "entfallen"));
    zeile(text,
          "Original:", fmt::format("bleibt Byte fuer Byte als \"{}\"", konsolenSicher(orte.kopie)));
    return text;
}

}  // namespace fuhrlog
