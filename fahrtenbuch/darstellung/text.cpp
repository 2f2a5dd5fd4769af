#include "fahrtenbuch/darstellung/text.h"

#include <fmt/format.h>

#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

namespace {

constexpr std::size_t kSpalte = 24;

void zeile(std::string& ziel, std::string_view name, std::string_view wert) {
    ziel += fmt::format("  {:<{}}{}\n", name, kSpalte, wert);
}

std::string anzahl(std::size_t wert) {
    return ganzzahlDeutsch(static_cast<std::uint64_t>(wert));
}

std::string mittlererSchaden(const Summen& summen) {
    const auto schaden = summen.mittlererSchaden();
    return schaden ? kommazahlDeutsch(*schaden, 1) + " %" : "-";
}

void auftraegeAnhaengen(std::string& text, const Summen& s) {
    text += "Auftraege\n";
    zeile(text, "angenommen", anzahl(s.angenommen));
    zeile(text, "abgeliefert", anzahl(s.abgeliefert));
    zeile(text, "abgebrochen", anzahl(s.abgebrochen));
    zeile(text, "noch offen", anzahl(s.offen));
    if (s.ohneAbschluss > 0) {
        zeile(
            text, "ohne Abschluss",
            anzahl(s.ohneAbschluss) + " (ein spaeterer Auftrag kam vor Ablieferung oder Abbruch)");
    }
    if (s.ablieferungenOhneAuftrag > 0 || s.abbruecheOhneAuftrag > 0) {
        zeile(text, "ohne Auftrag davor",
              fmt::format("{} Ablieferungen, {} Abbrueche (oben mitgezaehlt)",
                          anzahl(s.ablieferungenOhneAuftrag), anzahl(s.abbruecheOhneAuftrag)));
    }
}

void summenAnhaengen(std::string& text, const Summen& s) {
    text += "\nAblieferungen\n";
    zeile(text, "Strecke", kommazahlDeutsch(s.streckeKm, 1) + " km");
    zeile(text, "Fahrzeit", dauerDeutsch(s.fahrzeitMinuten));
    zeile(text, "Erloes", betragDeutsch(s.erloesCents));
    zeile(text, "Schaden im Mittel", mittlererSchaden(s));
    if (s.unvollstaendigeAngaben > 0) {
        zeile(text, "unvollstaendig",
              anzahl(s.unvollstaendigeAngaben) + " Ablieferungen ohne alle Zahlen");
    }
}

void monateAnhaengen(std::string& text, const Zusammenfassung& z) {
    if (z.monate.empty()) return;
    text += "\nMonate (UTC)\n";
    text +=
        fmt::format("  {:<10}{:>11}{:>12}{:>12}{:>14}{:>17}{:>16}{:>9}\n", "Monat", "angenommen",
                    "abgeliefert", "abgebrochen", "Strecke km", "Fahrzeit", "Erloes", "Schaden");
    for (const Monatszeile& m : z.monate) {
        const Summen& s = m.summen;
        text += fmt::format("  {:<10}{:>11}{:>12}{:>12}{:>14}{:>17}{:>16}{:>9}\n", m.monat,
                            anzahl(s.angenommen), anzahl(s.abgeliefert), anzahl(s.abgebrochen),
                            kommazahlDeutsch(s.streckeKm, 1), dauerDeutsch(s.fahrzeitMinuten),
                            betragDeutsch(s.erloesCents), mittlererSchaden(s));
    }
}

void ranglisteAnhaengen(std::string& text, std::string_view titel,
                        const std::vector<Rangeintrag>& liste) {
    if (liste.empty()) return;
    text += fmt::format("\n{}\n", titel);
    std::size_t platz = 0;
    for (const Rangeintrag& eintrag : liste) {
        const std::string name = eintrag.name.empty() ? "(ohne Namen)" : eintrag.name;
        text += fmt::format("  {}. {:<40} {:>7}\n", ++platz, konsolenSicher(name),
                            anzahl(eintrag.anzahl));
    }
}

void andereArtenAnhaengen(std::string& text, const Lesung& lesung) {
    if (lesung.andereArten.empty()) return;
    std::string liste;
    for (const auto& [art, zahl] : lesung.andereArten) {
        if (!liste.empty()) liste += ", ";
        liste += fmt::format("\"{}\" {}", konsolenSicher(art), anzahl(zahl));
    }
    text += fmt::format("\nDatensaetze anderer Art (das Plug-in nimmt sie an, ohne Wirkung): {}\n",
                        liste);
}

}  // namespace

std::string ablehnungsHinweis(const Lesung& lesung) {
    if (lesung.brauchbar) return {};
    return fmt::format(
        "Bericht unvollstaendig: Das Plug-in lehnt diese Datei ab (Zeile {}, Byte {}): {} "
        "Ausgewertet sind nur die {} Datensaetze davor.",
        lesung.durchsicht.fehlerZeile, lesung.durchsicht.fehlerVersatz, lesung.fehler,
        anzahl(lesung.durchsicht.datensaetze));
}

std::string restHinweis(const Lesung& lesung) {
    if (lesung.restBytes == 0) return {};
    return fmt::format(
        "{} Bytes ab Byte {} sind kein vollstaendiger Datensatz (kein Zeilenvorschub am Ende) und "
        "nicht ausgewertet; das Plug-in schneidet sie beim naechsten Start ab.",
        anzahl(lesung.restBytes), lesung.durchsicht.vollstaendigeLaenge);
}

std::string auftragBeschreibung(const Fahrt& fahrt) {
    return fmt::format("{}{}{}, {}, {} kg, {}, angenommen {} (Zeile {})", fahrt.von,
                       kStreckenTrenner, fahrt.nach, fahrt.ladung, ganzzahlDeutsch(fahrt.masseKg),
                       fahrt.karte, fahrt.angenommen, fahrt.auftragZeile);
}

std::string pruefungText(std::string_view pfad, const Lesung& lesung) {
    std::string text = fmt::format("Fahrtenbuch \"{}\"\n", konsolenSicher(pfad));
    const Durchsicht& d = lesung.durchsicht;
    if (!lesung.brauchbar) {
        zeile(text, "Ergebnis:", "abgelehnt; das Plug-in schreibt nichts und aendert nichts");
        zeile(text, "Meldung:", konsolenSicher(lesung.fehler));
        zeile(text, "Stelle:", fmt::format("Zeile {}, Byte {}", d.fehlerZeile, d.fehlerVersatz));
        zeile(text, "Davor brauchbar:", anzahl(d.datensaetze) + " Datensaetze");
        return text;
    }
    zeile(text, "Ergebnis:", "brauchbar; das Plug-in setzt diese Datei fort");
    if (d.datensaetze == 0) {
        zeile(text, "Datensaetze:", "0 (das Plug-in beginnt einen neuen Strom)");
    } else {
        zeile(text, "Datensaetze:", anzahl(d.datensaetze));
        zeile(text, "Stromkennung:", konsolenSicher(d.stromkennung));
        zeile(text, "Letzte Nummer:", fmt::format("{}", d.letzteNummer));
    }
    zeile(text, "Offener Auftrag:",
          lesung.offenerAuftrag ? konsolenSicher(auftragBeschreibung(*lesung.offenerAuftrag))
                                : "keiner");
    zeile(text, "Unvollstaendiger Rest:",
          lesung.restBytes == 0
              ? "keiner"
              : fmt::format("{} Bytes ab Byte {}; das Plug-in schneidet sie beim Start ab",
                            anzahl(lesung.restBytes), d.vollstaendigeLaenge));
    return text;
}

std::string berichtText(std::string_view pfad, const Lesung& lesung,
                        const Zusammenfassung& zusammenfassung) {
    std::string text = fmt::format("Bericht zum Fahrtenbuch \"{}\"\n", konsolenSicher(pfad));
    if (!lesung.brauchbar) {
        text += fmt::format("\n!! {}\n", konsolenSicher(ablehnungsHinweis(lesung)));
    }
    if (lesung.restBytes > 0) text += fmt::format("\nHinweis: {}\n", restHinweis(lesung));
    text += fmt::format("\n{} Datensaetze", anzahl(lesung.durchsicht.datensaetze));
    if (!lesung.ersteZeit.empty()) {
        text += fmt::format(" von {} bis {}", konsolenSicher(lesung.ersteZeit),
                            konsolenSicher(lesung.letzteZeit));
    }
    text += "\n\n";
    auftraegeAnhaengen(text, zusammenfassung.gesamt);
    if (lesung.offenerAuftrag) {
        zeile(text, "offener Auftrag", konsolenSicher(auftragBeschreibung(*lesung.offenerAuftrag)));
    }
    summenAnhaengen(text, zusammenfassung.gesamt);
    monateAnhaengen(text, zusammenfassung);
    ranglisteAnhaengen(text, "Haeufigste Strecken", zusammenfassung.strecken);
    ranglisteAnhaengen(text, "Haeufigste Ladungen", zusammenfassung.ladungen);
    andereArtenAnhaengen(text, lesung);
    return text;
}

}  // namespace fuhrlog
