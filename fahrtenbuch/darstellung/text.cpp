/*
 * Builds the terminal text for checking a fahrtenbuch and for its report. Both start from a
 * finished Lesung, and lesung.brauchbar sets the course: pruefungText ends a rejected file with
 * the details of the rejection, while berichtText puts a warning on top and still shows the
 * figures for the records before the error. The helpers append to one string, so the order of the
 * calls is the order of the sections. zeilenAuszug works out the piece of a rejected line and the
 * column of the marker below it.
 */
#include "fahrtenbuch/darstellung/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "fahrtenbuch/darstellung/einheiten.h"
#include "fahrtenbuch/darstellung/ertragstext.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/meldetext.h"

namespace fuhrlog {

namespace {

// zeile puts no space of its own between label and value, so a label must stay shorter than 24
// characters; "Unvollstaendiger Rest:" has 22.
constexpr std::size_t kSpalte = 24;
// So viele Zeichen der abgelehnten Zeile zeigt pruefen; die Zeile passt dann hinter die
// Beschriftung in ein Terminal mit 100 Spalten.
constexpr std::size_t kAuszugBreite = 72;

void zeile(std::string& ziel, std::string_view name, std::string_view wert) {
    ziel += fmt::format("  {:<{}}{}\n", name, kSpalte, wert);
}

std::string anzahl(std::size_t wert) {
    return ganzzahlDeutsch(static_cast<std::uint64_t>(wert));
}

std::string datensaetze(std::size_t wert) {
    return mitZahl(wert, "Datensatz", "Datensaetze");
}

// Without a mean value the result is "-", which keeps "nothing to average" apart from a real 0 %.
std::string mittlererSchaden(const Summen& summen) {
    const auto schaden = summen.mittlererSchaden();
    return schaden ? kommazahlDeutsch(*schaden, 1) + " %" : "-";
}

// The currency follows from the game alone. The result may be empty, and monateAnhaengen then
// leaves it out of the column title.
std::string_view waehrung(const Zusammenfassung& z) {
    return waehrungsKuerzel(waehrungDesSpiels(z.spiel));
}

void auftraegeAnhaengen(std::string& text, const Summen& s) {
    text += "Auftraege\n";
    zeile(text, "angenommen", anzahl(s.angenommen));
    zeile(text, "abgeliefert", anzahl(s.abgeliefert));
    zeile(text, "abgebrochen", anzahl(s.abgebrochen));
    zeile(text, "noch offen", anzahl(s.offen));
    // The irregular counts appear only when there are any, so an ordinary report stays short.
    if (s.ohneAbschluss > 0) {
        zeile(text, "ohne Abschluss",
              fmt::format("{} (ein spaeterer Auftrag kam vor Ablieferung oder Abbruch)",
                          anzahl(s.ohneAbschluss)));
    }
    // One of the two counts is enough to bring the line, which then names both, even if the other
    // is zero.
    if (s.ablieferungenOhneAuftrag > 0 || s.abbruecheOhneAuftrag > 0) {
        zeile(text, "ohne Auftrag davor",
              fmt::format("{}, {} (oben mitgezaehlt)",
                          mitZahl(s.ablieferungenOhneAuftrag, "Ablieferung", "Ablieferungen"),
                          mitZahl(s.abbruecheOhneAuftrag, "Abbruch", "Abbrueche")));
    }
}

void summenAnhaengen(std::string& text, const Zusammenfassung& z, Einheiten einheiten) {
    const Summen& s = z.gesamt;
    text += "\nAblieferungen\n";
    zeile(text, "Strecke", streckeText(s.streckeKm, einheiten));
    zeile(text, "Fahrzeit", gesamtdauerDeutsch(s.fahrzeitMinuten));
    zeile(text, "Erloes", betragMitEinheit(s.erloesCents, waehrung(z)));
    // The label changes with the units too, so it always names the same length as the rate beside
    // it.
    zeile(text, fmt::format("Erloes je {}", streckenEinheit(einheiten)),
          satzText(s.satz, einheiten, waehrung(z)));
    zeile(text, "Schaden im Mittel", mittlererSchaden(s));
    if (s.unvollstaendigeAngaben > 0) {
        zeile(text, "unvollstaendig",
              mitZahl(s.unvollstaendigeAngaben, "Ablieferung", "Ablieferungen") +
                  " ohne alle Zahlen");
    }
}

void monateAnhaengen(std::string& text, const Zusammenfassung& z, std::string_view zone,
                     Einheiten einheiten) {
    // Without months the heading and the explanation go as well, and no empty table is left.
    if (z.monate.empty()) return;
    text += fmt::format("\nMonate ({})\n", zone);
    text +=
        "  Auftraege zaehlen im Monat ihrer Annahme, Ablieferungen und Abbrueche mit Strecke,\n"
        "  Fahrzeit, Erloes und Schaden im Monat ihres Abschlusses.\n";
    const std::string_view kuerzel = waehrung(z);
    const std::string erloesTitel =
        kuerzel.empty() ? std::string("Erloes") : fmt::format("Erloes {}", kuerzel);
    // These widths must match those of the row format in the loop below, or titles and figures
    // drift apart. Together with the indent a line takes 103 columns.
    text += fmt::format("  {:<10}{:>11}{:>12}{:>12}{:>14}{:>17}{:>16}{:>9}\n", "Monat",
                        "angenommen", "abgeliefert", "abgebrochen",
                        fmt::format("Strecke {}", streckenEinheit(einheiten)), "Fahrzeit",
                        erloesTitel, "Schaden");
    for (const Monatszeile& m : z.monate) {
        const Summen& s = m.summen;
        // The amount goes in with an empty unit because the column title already carries the
        // currency.
        text +=
            fmt::format("  {:<10}{:>11}{:>12}{:>12}{:>14}{:>17}{:>16}{:>9}\n", m.monat,
                        anzahl(s.angenommen), anzahl(s.abgeliefert), anzahl(s.abgebrochen),
                        streckeZahl(s.streckeKm, einheiten), gesamtdauerDeutsch(s.fahrzeitMinuten),
                        betragMitEinheit(s.erloesCents, ""), mittlererSchaden(s));
    }
}

// Ranks follow the order of the list; nothing is sorted here, so it has to arrive with the most
// frequent entry first.
void ranglisteAnhaengen(std::string& text, std::string_view titel,
                        const std::vector<Rangeintrag>& liste) {
    if (liste.empty()) return;
    text += fmt::format("\n{}\n", titel);
    std::size_t platz = 0;
    for (const Rangeintrag& eintrag : liste) {
        const std::string name = eintrag.name.empty() ? "(ohne Namen)" : eintrag.name;
        // 40 is a minimum width: a longer name is not cut but pushes its count to the right.
        text += fmt::format("  {}. {:<40} {:>7}\n", ++platz, konsolenSicher(name),
                            anzahl(eintrag.anzahl));
    }
}

void andereArtenAnhaengen(std::string& text, const Lesung& lesung) {
    if (lesung.andereArten.empty()) return;
    std::string liste;
    for (const auto& [art, zahl] : lesung.andereArten) {
        // The comma goes before every entry but the first, so none is left over at the end.
        if (!liste.empty()) liste += ", ";
        liste += fmt::format("\"{}\" {}", konsolenSicher(art), anzahl(zahl));
    }
    text += fmt::format("\nDatensaetze anderer Art (das Plug-in nimmt sie an, ohne Wirkung): {}\n",
                        liste);
}

// One character of the excerpt, measured in two ways: anfang is its byte offset in the line,
// breite the columns it takes on the terminal. zeilenAuszug finds the error by the first and fills
// the width by the second.
struct Zeichen {
    std::string anzeige;
    std::size_t anfang = 0;
    std::size_t breite = 1;
};

// Steuerzeichen und Bytes, die kein UTF-8 sind (\xNN, wie der Hinweis sie nennt), wie in jeder
// Meldung (einzeilig).
std::vector<Zeichen> zeichenZerlegen(std::string_view zeile) {
    std::vector<Zeichen> zeichen;
    for (std::size_t i = 0; i < zeile.size();) {
        // A length of 0 stands for a byte that starts no valid character. It is raised to 1 so
        // that the loop always moves on and the byte is shown by itself.
        const std::size_t laenge = std::max<std::size_t>(utf8Laenge(zeile, i), 1);
        Zeichen z;
        z.anfang = i;
        // An "ä" is two bytes in the line but one column wide, while a stray byte 0xE4 becomes the
        // four columns of \xE4.
        z.anzeige = einzeilig(zeile.substr(i, laenge));
        // Ein Escape ist so breit wie sein Text, ein Zeichen eine Spalte.
        if (z.anzeige.size() > 1 && z.anzeige[0] == '\\') z.breite = z.anzeige.size();
        i += laenge;
        zeichen.push_back(std::move(z));
    }
    return zeichen;
}

// UTF-16 is explained by bom alone; the other two kinds give the number of offending bytes and the
// first of them. Only for Windows-1252 can the text also name the character that was meant, such
// as "ä" for 0xE4.
void kodierungAnhaengen(std::string& text, const KodierungsHinweis& k) {
    switch (k.art) {
        case Kodierung::utf16:
            zeile(text, "Hinweis:",
                  fmt::format("Die Datei sieht nach UTF-16 aus ({}); das Plug-in schreibt und "
                              "liest nur UTF-8. Vermutlich hat ein Editor sie als \"Unicode\" "
                              "gespeichert.",
                              k.bom ? "Byte-Order-Mark am Anfang" : "jedes zweite Byte ist NUL"));
            return;
        case Kodierung::windows1252:
            zeile(text, "Hinweis:",
                  fmt::format("{} der Datei {} kein UTF-8, aber gueltiges Windows-1252 (ANSI), "
                              "zuerst Byte {} (0x{:02X}, in Windows-1252 \"{}\"). Vermutlich hat "
                              "ein Editor sie im ANSI-Zeichensatz gespeichert; das Plug-in "
                              "schreibt UTF-8.",
                              mitZahl(k.anzahl, "Byte", "Bytes"), k.anzahl == 1 ? "ist" : "sind",
                              k.versatz, k.byte, k.alsWindows1252));
            return;
        case Kodierung::keinUtf8:
            zeile(text, "Hinweis:",
                  fmt::format("{} der Datei {} kein UTF-8, zuerst Byte {} (0x{:02X}).",
                              mitZahl(k.anzahl, "Byte", "Bytes"), k.anzahl == 1 ? "ist" : "sind",
                              k.versatz, k.byte));
            return;
    }
}

void zweiterStromAnhaengen(std::string& text, const ZweiterStrom& s) {
    // If the second stream is not usable itself, its count is only a lower bound, hence
    // "mindestens".
    const std::string zweiter = s.zweiterBrauchbar
                                    ? datensaetze(s.zweiteDatensaetze)
                                    : "mindestens " + datensaetze(s.zweiteDatensaetze);
    // Different identifiers point to two files joined together. With equal ones the same stream
    // starts over, so the text gives the number it restarts with instead of the identifiers.
    if (s.ersteKennung != s.zweiteKennung) {
        zeile(
            text, "Hinweis:",
            fmt::format("Ab Zeile {} (Byte {}) beginnt ein zweites Fahrtenbuch: davor {} mit "
                        "Stromkennung {}, ab dort {} mit Stromkennung {}. Vermutlich wurden "
                        "zwei Dateien aneinandergehaengt.",
                        s.zeile, s.versatz, datensaetze(s.ersteDatensaetze),
                        konsolenSicher(s.ersteKennung), zweiter, konsolenSicher(s.zweiteKennung)));
        return;
    }
    zeile(text, "Hinweis:",
          fmt::format("Ab Zeile {} (Byte {}) beginnt derselbe Strom noch einmal mit Nummer {}: "
                      "davor {}, ab dort {}. Vermutlich steht die Datei zweimal hintereinander.",
                      s.zeile, s.versatz, s.zweiteErsteNummer, datensaetze(s.ersteDatensaetze),
                      zweiter));
}

// Der Weg zurueck, in jeder Ablehnung derselbe Satz.
constexpr std::string_view kRettenHinweis =
    "Mit \"fahrtenbuch retten\" laesst sich die Datei retten; das Original bleibt erhalten.";

// Goes from the verdict over the place to the likely cause: the excerpt and its marker come first,
// then the hints that befund may hold, and last what is usable and how to rescue the file.
void ablehnungAnhaengen(std::string& text, const Lesung& lesung, const Befund& befund) {
    const Durchsicht& d = lesung.durchsicht;
    zeile(text, "Ergebnis:", "abgelehnt; das Plug-in schreibt nichts und aendert nichts");
    zeile(text, "Meldung:", konsolenSicher(lesung.fehler));
    const std::size_t stelle = fehlerByte(lesung);
    // The start of the line is mentioned only when the error lies further in; otherwise both
    // numbers would be the same.
    zeile(text, "Stelle:",
          stelle == d.fehlerVersatz
              ? fmt::format("Zeile {}, Byte {}", d.fehlerZeile, stelle)
              : fmt::format("Zeile {}, Byte {} (die Zeile beginnt bei Byte {})", d.fehlerZeile,
                            stelle, d.fehlerVersatz));
    // befund.zeile may already be a piece of a very long line. The two flags pass that on, so the
    // dots appear even where this cut removes nothing.
    const Zeilenauszug auszug = zeilenAuszug(befund.zeile, befund.stelleInZeile, kAuszugBreite,
                                             befund.vornGekuerzt, befund.hintenGekuerzt);
    zeile(text, "Zeile:", auszug.text);
    // Pads an empty text up to the marked column. With spalte 10 the marker follows 2 + 24 + 10
    // blanks and stands under the eleventh column of the excerpt, so this line must come straight
    // after it.
    text += fmt::format("  {:<{}}^\n", "", kSpalte + auszug.spalte);
    if (befund.kodierung) kodierungAnhaengen(text, *befund.kodierung);
    if (befund.zweiterStrom) zweiterStromAnhaengen(text, *befund.zweiterStrom);
    zeile(text, "Davor brauchbar:", datensaetze(d.datensaetze));
    zeile(text, "Retten:", kRettenHinweis);
}

}  // namespace

// The larger value wins, so the reported place never lies before the start of its line: with
// fehlerStelle 0 and a line that begins at byte 120 the result is 120.
std::size_t fehlerByte(const Lesung& lesung) {
    return std::max(lesung.durchsicht.fehlerStelle, lesung.durchsicht.fehlerVersatz);
}

// stelle is a byte offset within zeile, breite a number of columns that does not include the dots.
// The window grows from the marked character outwards, and spalte is counted while the text is put
// together, so both always fit each other.
Zeilenauszug zeilenAuszug(std::string_view zeile, std::size_t stelle, std::size_t breite,
                          bool vornGekuerzt, bool hintenGekuerzt) {
    const std::vector<Zeichen> zeichen = zeichenZerlegen(zeile);
    // Das Zeichen, in dem stelle liegt; hinter dem Ende der Zeile steht die Marke hinter ihr.
    std::size_t mitte = 0;
    while (mitte + 1 < zeichen.size() && zeichen[mitte + 1].anfang <= stelle) ++mitte;
    // Behind the last character there is nothing to point at, so mitte goes one past the end. This
    // also covers an empty line.
    if (stelle >= zeile.size()) mitte = zeichen.size();
    // Zwei Drittel der Breite vor der Stelle, der Rest dahinter; was hinten frei bleibt, geht
    // an den Anfang.
    std::size_t von = mitte, belegt = 0;
    // With a width of 72 up to 72 * 2 / 3 = 48 columns go before the place. In a line of 100 plain
    // characters with stelle 50, von moves back to 2.
    while (von > 0 && belegt + zeichen[von - 1].breite <= breite * 2 / 3) {
        belegt += zeichen[--von].breite;
    }
    std::size_t bis = mitte;
    // The marked character is the first one taken here. In the example the remaining 24 columns
    // reach from character 50 up to 73.
    while (bis < zeichen.size() && belegt + zeichen[bis].breite <= breite) {
        belegt += zeichen[bis++].breite;
    }
    while (von > 0 && belegt + zeichen[von - 1].breite <= breite) belegt += zeichen[--von].breite;
    Zeilenauszug auszug;
    if (von > 0 || vornGekuerzt) auszug.text = "...";
    // The leading dots shift everything behind them and count towards the column: 3 + 48 = 51 in
    // the example.
    auszug.spalte = auszug.text.size();
    for (std::size_t i = von; i < bis; ++i) {
        // Adds columns, not bytes, so neither an umlaut nor an escape before the place moves the
        // marker off its character.
        if (i < mitte) auszug.spalte += zeichen[i].breite;
        auszug.text += zeichen[i].anzeige;
    }
    if (bis < zeichen.size() || hintenGekuerzt) auszug.text += "...";
    return auszug;
}

// An empty result means there is nothing to warn about. The error text goes in as it is;
// berichtText passes the whole sentence through konsolenSicher before printing it.
std::string ablehnungsHinweis(const Lesung& lesung, std::string_view was) {
    if (lesung.brauchbar) return {};
    const std::size_t davor = lesung.durchsicht.datensaetze;
    return fmt::format(
        "{} unvollstaendig: Das Plug-in lehnt diese Datei ab (Zeile {}, Byte {}): {} {} {}", was,
        lesung.durchsicht.fehlerZeile, fehlerByte(lesung), lesung.fehler,
        davor == 0   ? std::string("Davor steht kein brauchbarer Datensatz.")
        : davor == 1 ? std::string("Ausgewertet ist nur der eine Datensatz davor.")
                     : fmt::format("Ausgewertet sind nur die {} davor.", datensaetze(davor)),
        kRettenHinweis);
}

// The rest begins where the last complete record ends, so vollstaendigeLaenge is also its first
// byte: 17 bytes left after 4096 read "17 Bytes ab Byte 4096 sind".
std::string restHinweis(const Lesung& lesung) {
    if (lesung.restBytes == 0) return {};
    return fmt::format(
        "{} ab Byte {} {} kein vollstaendiger Datensatz (kein Zeilenvorschub am Ende) und nicht "
        "ausgewertet; das Plug-in schneidet sie beim naechsten Start ab.",
        mitZahl(lesung.restBytes, "Byte", "Bytes"), lesung.durchsicht.vollstaendigeLaenge,
        lesung.restBytes == 1 ? "ist" : "sind");
}

// An empty zonenText also drops the blank before it. Names come out as they are in the file, so
// both callers here send the result through konsolenSicher.
std::string auftragBeschreibung(const Fahrt& fahrt, const Zeitzone& zone,
                                std::string_view zonenText, Einheiten einheiten) {
    return fmt::format("{}{}{}, {}, {}, {}, angenommen {}{}{} (Zeile {})", fahrt.von,
                       kStreckenTrenner, fahrt.nach, fahrt.ladung,
                       masseText(fahrt.masseKg, einheiten), fahrt.karte,
                       zeitDeutsch(fahrt.angenommen, zone), zonenText.empty() ? "" : " ", zonenText,
                       fahrt.auftragZeile);
}

// befund is read only for a rejected file; a usable one is described from lesung alone.
std::string pruefungText(std::string_view pfad, const Lesung& lesung, const Befund& befund,
                         const Zeitzone& zone) {
    std::string text = fmt::format("Fahrtenbuch \"{}\"\n", konsolenSicher(pfad));
    const Durchsicht& d = lesung.durchsicht;
    if (!lesung.brauchbar) {
        ablehnungAnhaengen(text, lesung, befund);
        return text;
    }
    zeile(text, "Ergebnis:", "brauchbar; das Plug-in setzt diese Datei fort");
    // With no records there is neither an identifier nor a last number to show, so those lines are
    // left out.
    if (d.datensaetze == 0) {
        zeile(text, "Datensaetze:", "0 (das Plug-in beginnt einen neuen Strom)");
    } else {
        zeile(text, "Datensaetze:", anzahl(d.datensaetze));
        zeile(text, "Stromkennung:", konsolenSicher(d.stromkennung));
        zeile(text, "Letzte Nummer:", fmt::format("{}", d.letzteNummer));
    }
    if (lesung.offenerAuftrag) {
        const Fahrt& offen = *lesung.offenerAuftrag;
        // The same time goes in as start and end, so the zone text fits that one moment and not
        // the whole period of the file.
        zeile(text, "Offener Auftrag:",
              konsolenSicher(auftragBeschreibung(
                  offen, zone, zoneFuer(offen.angenommen, offen.angenommen, zone))));
    } else {
        zeile(text, "Offener Auftrag:", "keiner");
    }
    zeile(text, "Unvollstaendiger Rest:",
          lesung.restBytes == 0
              ? "keiner"
              : fmt::format("{} ab Byte {}; das Plug-in schneidet sie beim Start ab",
                            mitZahl(lesung.restBytes, "Byte", "Bytes"), d.vollstaendigeLaenge));
    return text;
}

std::string berichtText(std::string_view pfad, const Lesung& lesung,
                        const Zusammenfassung& zusammenfassung, const Zeitzone& zone,
                        bool metrisch) {
    // The units are settled once and handed to every section, so that no two of them count in
    // different ones.
    const Einheiten einheiten = einheitenFuer(zusammenfassung.spiel, metrisch);
    const std::string_view spiel = spielName(zusammenfassung.spiel);
    // If the game yields no name, the heading stays neutral instead of ending in an empty title.
    std::string text = spiel.empty() ? std::string("Bericht zum Fahrtenbuch\n")
                                     : fmt::format("Bericht: {}\n", spiel);
    text += fmt::format("Datei \"{}\"\n", konsolenSicher(pfad));
    // The zone text covers the whole span from first to last time and serves both the period line
    // and the heading of the months.
    const std::string zonenText = zonenBeschreibung(lesung.ersteZeit, lesung.letzteZeit, zone);
    // The warnings stand before all figures, because everything below counts only the records that
    // could be read.
    if (!lesung.brauchbar) {
        text += fmt::format("\n!! {}\n", konsolenSicher(ablehnungsHinweis(lesung)));
    }
    if (lesung.restBytes > 0) text += fmt::format("\nHinweis: {}\n", restHinweis(lesung));
    text += fmt::format("\n{}", datensaetze(lesung.durchsicht.datensaetze));
    // Without a first time there is no period to name, and the line ends after the number of
    // records.
    if (!lesung.ersteZeit.empty()) {
        text +=
            fmt::format(" vom {} bis {} ({})", konsolenSicher(zeitDeutsch(lesung.ersteZeit, zone)),
                        konsolenSicher(zeitDeutsch(lesung.letzteZeit, zone)), zonenText);
    }
    text += "\n\n";
    auftraegeAnhaengen(text, zusammenfassung.gesamt);
    if (lesung.offenerAuftrag) {
        // The zone stays empty here since the period line above has already named it.
        zeile(text, "offener Auftrag",
              konsolenSicher(auftragBeschreibung(*lesung.offenerAuftrag, zone, {}, einheiten)));
    }
    summenAnhaengen(text, zusammenfassung, einheiten);
    monateAnhaengen(text, zusammenfassung, zonenText, einheiten);
    // The remaining sections share this one abbreviation, so yearly figures, yields and top lists
    // name the same currency.
    const std::string_view kuerzel = waehrung(zusammenfassung);
    jahreAnhaengen(text, zusammenfassung.jahre, einheiten, kuerzel);
    ranglisteAnhaengen(text, "Haeufigste Strecken", zusammenfassung.strecken);
    ranglisteAnhaengen(text, "Haeufigste Ladungen", zusammenfassung.ladungen);
    ertraegeAnhaengen(text, "Eintraeglichste Strecken", zusammenfassung.streckenNachErloes,
                      einheiten, kuerzel);
    ertraegeAnhaengen(text, "Eintraeglichste Ladungen", zusammenfassung.ladungenNachErloes,
                      einheiten, kuerzel);
    spitzenAnhaengen(text, "Bestbezahlte Auftraege", zusammenfassung.bestbezahlt, false, einheiten,
                     kuerzel, zone);
    spitzenAnhaengen(text, "Laengste Auftraege", zusammenfassung.laengste, true, einheiten, kuerzel,
                     zone);
    // Comes last, as these records have no part in the figures above.
    andereArtenAnhaengen(text, lesung);
    return text;
}

}  // namespace fuhrlog
