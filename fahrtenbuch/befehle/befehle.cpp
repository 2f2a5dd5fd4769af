#include "fahrtenbuch/befehle/befehle.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

#include "ablage/ablage.h"
#include "fahrtenbuch/befehle/ein_ausgabe.h"
#include "fahrtenbuch/befehle/ortszeit.h"
#include "fahrtenbuch/darstellung/csv.h"
#include "fahrtenbuch/darstellung/html.h"
#include "fahrtenbuch/darstellung/text.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "fahrtenbuch/kern/befund.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/statistik.h"
#include "fuhrlog_fassung.h"
#include "protokoll/pfad_utf8.h"
#include "protokoll/plattform.h"

namespace fuhrlog {

namespace {

constexpr int kBrauchbar = 0;
constexpr int kAbgelehnt = 1;
constexpr int kNichtLesbar = 2;

struct Auswertung {
    std::string pfad;
    Lesung lesung;
    Zusammenfassung zusammenfassung;
};

enum class Lesestand { gelesen, fehlt, unlesbar };

// Was die Befehle ueber ihre Datei hinaus gemeinsam einstellen.
struct Einstellungen {
    bool utc = false;
    bool tabelle = false;
    bool teilweise = false;

    const Zeitzone& zone() const {
        static const UtcZone utcZone;
        return utc ? static_cast<const Zeitzone&>(utcZone) : rechnerZeitzone();
    }
};

// Nur lesen: dieselben Aufrufe, mit denen das Plug-in die Datei beim Oeffnen liest, stueckweise.
Lesestand lesend(const std::string& pfad, const std::function<void(const Lesefunktion&)>& tun) {
    Plattform& plattform = systemPlattform();
    if (!plattform.gibtEs(pfad)) return Lesestand::fehlt;
    std::FILE* datei = nullptr;
    std::error_code code;
    if (plattform.journalOeffnen(pfad, Zugriff::lesen, datei, code) != Oeffnung::geoeffnet) {
        return Lesestand::unlesbar;
    }
    const Dateigriff griff(plattform, datei);
    tun([&plattform, datei](std::uint64_t versatz, char* puffer, std::size_t laenge,
                            std::size_t& gelesen) {
        return plattform.lesen(datei, versatz, puffer, laenge, gelesen);
    });
    return Lesestand::gelesen;
}

Lesestand dateiLesen(const std::string& pfad, const FahrtenZiel& ziel, Lesung& lesung) {
    const Lesestand stand =
        lesend(pfad, [&](const Lesefunktion& lesen) { lesung = fahrtenLesen(lesen, ziel); });
    if (stand != Lesestand::gelesen) return stand;
    return lesung.durchsicht.lesefehler ? Lesestand::unlesbar : Lesestand::gelesen;
}

// Was die Bytes einer abgelehnten Datei verraten; liest sie dazu noch einmal.
Befund befundLesen(const std::string& pfad, const Lesung& lesung) {
    Befund befund;
    lesend(pfad, [&](const Lesefunktion& lesen) { befund = befundErheben(lesen, lesung); });
    return befund;
}

// Das Plug-in folgt einem Verweis ins Leere und legt sein Ziel an, aber nur in einem
// vorhandenen Ordner; sonst scheitert sein Start.
struct VerweisInsLeere {
    std::string ziel;
    bool anlegbar = false;
};

// Folgt der Kette wie open. Kreist sie, oder kennt das System keine Verweise (std::filesystem
// unter Windows), bleibt es beim gewoehnlichen Fehlen.
std::optional<VerweisInsLeere> verweisInsLeere(const std::string& pfad) {
    namespace fs = std::filesystem;
    // So vielen Verweisen hintereinander folgt auch Linux, danach ELOOP.
    constexpr int kHoechstens = 40;
    std::error_code code;
    fs::path ziel = pfadAusUtf8(pfad);
    int schritte = 0;
    fs::file_status art = fs::symlink_status(ziel, code);
    for (; fs::is_symlink(art); art = fs::symlink_status(ziel, code)) {
        if (++schritte > kHoechstens) return std::nullopt;
        const fs::path weiter = fs::read_symlink(ziel, code);
        if (code) return std::nullopt;
        ziel = weiter.is_absolute() ? weiter : ziel.parent_path() / weiter;
    }
    // Steht am Ende etwas, das sich nur nicht lesen liess, ist es kein Verweis ins Leere.
    if (schritte == 0 || art.type() != fs::file_type::not_found) return std::nullopt;
    const fs::path ordner = ziel.has_parent_path() ? ziel.parent_path() : fs::path(".");
    return VerweisInsLeere{utf8AusPfad(ziel), fs::is_directory(ordner, code)};
}

std::string verweisText(const VerweisInsLeere& verweis) {
    std::string text = "Verweis ins Leere auf \"" + konsolenSicher(verweis.ziel) + "\"; ";
    text += verweis.anlegbar ? "das Plug-in legt diese Datei beim ersten Start an"
                             : "dessen Ordner fehlt, deshalb kann das Plug-in die Datei nicht "
                               "anlegen und meldet beim Start, dass sie sich nicht zum "
                               "Anhaengen oeffnen laesst";
    return text;
}

void lesefehlerMelden(Lesestand stand, const std::string& pfad, std::ostream& fehler) {
    const std::optional<VerweisInsLeere> verweis =
        stand == Lesestand::fehlt ? verweisInsLeere(pfad) : std::nullopt;
    if (verweis) {
        fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad) << "\" ist ein "
               << verweisText(*verweis) << ".\n";
    } else if (stand == Lesestand::fehlt) {
        fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad)
               << "\" gibt es nicht; das Plug-in legt sie beim ersten Start an.\n";
    } else {
        fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad) << "\" laesst sich nicht lesen\n";
    }
}

int stufe(const Lesung& lesung) {
    return lesung.brauchbar ? kBrauchbar : kAbgelehnt;
}

// Die genannte Datei, sonst die vorhandenen Fahrtenbuecher beider Spiele.
bool quellenBestimmen(const std::optional<std::string>& datei, std::vector<std::string>& pfade,
                      std::ostream& fehler) {
    if (datei) {
        pfade.push_back(*datei);
        return true;
    }
    const std::vector<std::string> ueblich = ueblicheFahrtenbuecher();
    if (ueblich.empty()) {
        fehler << "fahrtenbuch: Das Benutzerverzeichnis liess sich nicht bestimmen.\n";
        return false;
    }
    for (const std::string& pfad : ueblich) {
        if (systemPlattform().gibtEs(pfad)) pfade.push_back(pfad);
    }
    if (pfade.empty()) {
        fehler << "fahrtenbuch: Kein Fahrtenbuch gefunden (gesucht: \""
               << konsolenSicher(ueblich[0]) << "\" und \"" << konsolenSicher(ueblich[1])
               << "\").\n";
        return false;
    }
    return true;
}

// Liest und wertet aus; false, wenn eine Datei nicht lesbar ist (schon gemeldet).
bool auswerten(const std::vector<std::string>& pfade, const Zeitzone& zone,
               std::vector<Auswertung>& auswertungen,
               const std::function<void(std::size_t, const Fahrt&)>& jedeFahrt,
               std::ostream& fehler) {
    for (const std::string& pfad : pfade) {
        Statistik statistik(zone);
        const std::size_t index = auswertungen.size();
        Auswertung auswertung;
        auswertung.pfad = pfad;
        const Lesestand stand = dateiLesen(
            pfad,
            [&](const Fahrt& fahrt) {
                statistik.aufnehmen(fahrt);
                if (jedeFahrt) jedeFahrt(index, fahrt);
            },
            auswertung.lesung);
        if (stand != Lesestand::gelesen) {
            lesefehlerMelden(stand, pfad, fehler);
            return false;
        }
        auswertung.zusammenfassung = statistik.ergebnis();
        auswertungen.push_back(std::move(auswertung));
    }
    return true;
}

int ablehnungenMelden(const std::vector<Auswertung>& auswertungen, std::ostream& fehler,
                      std::string_view was = "Bericht") {
    int ergebnis = kBrauchbar;
    for (const Auswertung& a : auswertungen) {
        if (a.lesung.brauchbar) continue;
        fehler << "fahrtenbuch: \"" << konsolenSicher(a.pfad)
               << "\": " << konsolenSicher(ablehnungsHinweis(a.lesung, was)) << "\n";
        ergebnis = kAbgelehnt;
    }
    return ergebnis;
}

bool gleicheDatei(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code fehler;
    return std::filesystem::equivalent(pfadAusUtf8(a), pfadAusUtf8(b), fehler);
}

// Die Ausgabe darf nie eines der gelesenen Fahrtenbuecher ueberschreiben.
bool ausgabeSchreiben(const std::string& pfad, std::string_view inhalt,
                      const std::vector<std::string>& eingaben, std::ostream& fehler) {
    for (const std::string& eingabe : eingaben) {
        if (gleicheDatei(pfad, eingabe)) {
            fehler << "fahrtenbuch: Die Ausgabe \"" << konsolenSicher(pfad)
                   << "\" ist das Fahrtenbuch selbst; es wird nicht ueberschrieben.\n";
            return false;
        }
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> datei(zumSchreibenOeffnen(pfad), &std::fclose);
    bool geschrieben = datei != nullptr &&
                       std::fwrite(inhalt.data(), 1, inhalt.size(), datei.get()) == inhalt.size();
    if (datei) geschrieben = std::fclose(datei.release()) == 0 && geschrieben;
    if (!geschrieben) {
        fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad)
               << "\" laesst sich nicht schreiben.\n";
    }
    return geschrieben;
}

int pruefenBefehl(const std::optional<std::string>& datei, const Einstellungen& einstellungen,
                  std::ostream& aus, std::ostream& fehler) {
    std::vector<std::string> pfade;
    if (datei) {
        pfade.push_back(*datei);
    } else {
        pfade = ueblicheFahrtenbuecher();
        if (pfade.empty()) {
            fehler << "fahrtenbuch: Das Benutzerverzeichnis liess sich nicht bestimmen.\n";
            return kNichtLesbar;
        }
    }
    int ergebnis = kBrauchbar;
    bool gefunden = false;
    for (std::size_t i = 0; i < pfade.size(); ++i) {
        if (i > 0) aus << "\n";
        Lesung lesung;
        const Lesestand stand = dateiLesen(pfade[i], {}, lesung);
        if (stand == Lesestand::fehlt && !datei) {
            aus << "Fahrtenbuch \"" << konsolenSicher(pfade[i]) << "\"\n  ";
            const std::optional<VerweisInsLeere> verweis = verweisInsLeere(pfade[i]);
            aus << (verweis ? verweisText(*verweis)
                            : "nicht vorhanden; das Plug-in legt es beim ersten Start an")
                << "\n";
            continue;
        }
        if (stand != Lesestand::gelesen) {
            lesefehlerMelden(stand, pfade[i], fehler);
            ergebnis = kNichtLesbar;
            gefunden = true;
            continue;
        }
        gefunden = true;
        const Befund befund = lesung.brauchbar ? Befund{} : befundLesen(pfade[i], lesung);
        aus << pruefungText(pfade[i], lesung, befund, einstellungen.zone());
        ergebnis = std::max(ergebnis, stufe(lesung));
    }
    return gefunden ? ergebnis : kNichtLesbar;
}

int berichtBefehl(const std::optional<std::string>& datei, const Einstellungen& einstellungen,
                  std::ostream& aus, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    const Zeitzone& zone = einstellungen.zone();
    if (!quellenBestimmen(datei, pfade, fehler) ||
        !auswerten(pfade, zone, auswertungen, {}, fehler)) {
        return kNichtLesbar;
    }
    for (std::size_t i = 0; i < auswertungen.size(); ++i) {
        if (i > 0) aus << "\n";
        const Auswertung& a = auswertungen[i];
        aus << berichtText(a.pfad, a.lesung, a.zusammenfassung, zone);
    }
    int ergebnis = kBrauchbar;
    for (const Auswertung& a : auswertungen) ergebnis = std::max(ergebnis, stufe(a.lesung));
    return ergebnis;
}

// Die Zone aller Zeiten der gelesenen Dateien, fuer die Titel der Tabelle.
std::string zoneAllerZeiten(const std::vector<Auswertung>& auswertungen, const Zeitzone& zone) {
    std::string erste, letzte;
    for (const Auswertung& a : auswertungen) {
        if (a.lesung.ersteZeit.empty()) continue;
        if (erste.empty() || a.lesung.ersteZeit < erste) erste = a.lesung.ersteZeit;
        if (letzte.empty() || a.lesung.letzteZeit > letzte) letzte = a.lesung.letzteZeit;
    }
    // Ohne eine Zeit in den Dateien gilt der Versatz von jetzt.
    return erste.empty() ? zonenName({zone.zerlegen(std::time(nullptr)).versatzMinuten})
                         : zoneFuer(erste, letzte, zone);
}

// Eine abgelehnte Datei gaebe eine CSV, die vollstaendig aussieht, aber an der kaputten Zeile
// endet: sie entsteht nur, wenn der Aufruf es ausdruecklich verlangt.
bool teilweiseErlaubt(const std::vector<Auswertung>& auswertungen, bool teilweise,
                      std::ostream& fehler) {
    bool abgelehnt = false;
    for (const Auswertung& a : auswertungen) abgelehnt = abgelehnt || !a.lesung.brauchbar;
    if (!abgelehnt || teilweise) return true;
    ablehnungenMelden(auswertungen, fehler, "CSV");
    fehler << "fahrtenbuch: Keine CSV geschrieben. Mit --teilweise entsteht sie aus den "
              "Datensaetzen vor der unbrauchbaren Zeile.\n";
    return false;
}

int csvBefehl(const std::optional<std::string>& datei, const std::optional<std::string>& ausgabe,
              const Einstellungen& einstellungen, std::ostream& aus, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    const Zeitzone& zone = einstellungen.zone();
    std::string zeilen;
    const auto zeile = [&](std::size_t, const Fahrt& fahrt) {
        if (einstellungen.tabelle) {
            tabellenZeileAnhaengen(zeilen, fahrt, zone);
        } else {
            csvZeileAnhaengen(zeilen, fahrt);
        }
    };
    if (!quellenBestimmen(datei, pfade, fehler) ||
        !auswerten(pfade, zone, auswertungen, zeile, fehler)) {
        return kNichtLesbar;
    }
    if (!teilweiseErlaubt(auswertungen, einstellungen.teilweise, fehler)) return kAbgelehnt;
    const std::string csv =
        (einstellungen.tabelle ? tabellenKopf(zoneAllerZeiten(auswertungen, zone)) : csvKopf()) +
        zeilen;
    if (ausgabe) {
        if (!ausgabeSchreiben(*ausgabe, csv, pfade, fehler)) return kNichtLesbar;
    } else {
        aus << csv;
    }
    return ablehnungenMelden(auswertungen, fehler, "CSV");
}

// Liest die Fahrtenbuecher und setzt daraus den HTML-Bericht zusammen; false, wenn eine Datei
// nicht lesbar ist (schon gemeldet).
bool htmlErstellen(const std::vector<std::string>& pfade, const Zeitzone& zone,
                   std::vector<Auswertung>& auswertungen, std::string& html, std::ostream& fehler) {
    std::vector<LetzteFahrten> letzte;
    const auto merken = [&letzte](std::size_t index, const Fahrt& fahrt) {
        while (letzte.size() <= index) letzte.emplace_back(kFahrtenImBericht);
        letzte[index].aufnehmen(fahrt);
    };
    if (!auswerten(pfade, zone, auswertungen, merken, fehler)) return false;
    letzte.resize(auswertungen.size(), LetzteFahrten(kFahrtenImBericht));
    std::vector<std::vector<Fahrt>> listen;
    for (const LetzteFahrten& l : letzte) listen.push_back(l.neuesteZuerst());
    std::vector<BerichtsTeil> teile;
    for (std::size_t i = 0; i < auswertungen.size(); ++i) {
        const Auswertung& a = auswertungen[i];
        teile.push_back({a.pfad, &a.lesung, &a.zusammenfassung, &listen[i], letzte[i].gesamt()});
    }
    html = htmlBericht(teile, zone);
    return true;
}

int htmlBefehl(const std::optional<std::string>& datei, const std::string& ausgabe,
               const Einstellungen& einstellungen, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    std::string html;
    if (!quellenBestimmen(datei, pfade, fehler) ||
        !htmlErstellen(pfade, einstellungen.zone(), auswertungen, html, fehler)) {
        return kNichtLesbar;
    }
    if (!ausgabeSchreiben(ausgabe, html, pfade, fehler)) return kNichtLesbar;
    return ablehnungenMelden(auswertungen, fehler);
}

// Der feste Ort des Berichts ohne Befehl; leer ohne Benutzerordner.
std::string berichtsOrt() {
    std::string benutzer;
    if (!benutzerOrdner(benutzer)) return {};
    return berichtsPfad(benutzer);
}

// Ohne Befehl, meist nach einem Doppelklick: der HTML-Bericht aller gefundenen Fahrtenbuecher
// an einem festen Ort, der Browser zeigt ihn. Der Ordner .fuhrlog besteht schon, denn die
// Fahrtenbuecher liegen darin.
int berichtZeigen(std::ostream& aus, std::ostream& fehler, Arbeitsplatz& arbeitsplatz) {
    const std::vector<std::string> ueblich = ueblicheFahrtenbuecher();
    const std::string ziel = berichtsOrt();
    if (ueblich.empty() || ziel.empty()) {
        fehler << "fahrtenbuch: Das Benutzerverzeichnis liess sich nicht bestimmen.\n";
        return kNichtLesbar;
    }
    std::vector<std::string> pfade;
    for (const std::string& pfad : ueblich) {
        if (systemPlattform().gibtEs(pfad)) pfade.push_back(pfad);
    }
    if (pfade.empty()) {
        aus << "Kein Fahrtenbuch gefunden. Gesucht:\n";
        for (const std::string& pfad : ueblich) aus << "  " << konsolenSicher(pfad) << "\n";
        aus << "Das Plug-in legt das Fahrtenbuch an, sobald das Spiel mit ihm startet. Liegt\n"
               "fuhrlog im Ordner plugins des Spiels (siehe LIESMICH.txt)? Im Log des Spiels\n"
               "steht dann \"fuhrlog: laeuft. Schreibt nach ...\".\n";
        return kNichtLesbar;
    }
    std::vector<Auswertung> auswertungen;
    std::string html;
    if (!htmlErstellen(pfade, rechnerZeitzone(), auswertungen, html, fehler)) return kNichtLesbar;
    if (!ausgabeSchreiben(ziel, html, pfade, fehler)) return kNichtLesbar;
    for (const Auswertung& a : auswertungen) aus << "Gelesen: " << konsolenSicher(a.pfad) << "\n";
    aus << "Bericht: " << konsolenSicher(ziel) << "\n";
    std::string zeigfehler;
    if (arbeitsplatz.zeigen(ziel, zeigfehler)) {
        aus << "Er ist im Browser geoeffnet.\n";
    } else if (zeigfehler.empty()) {
        aus << "Die Datei im Browser oeffnen, um ihn zu sehen.\n";
    } else {
        aus << "Er liess sich nicht im Browser oeffnen (" << konsolenSicher(zeigfehler)
            << "); die Datei von Hand oeffnen.\n";
    }
    return ablehnungenMelden(auswertungen, fehler);
}

// Auch ein Fehler muss nach einem Doppelklick lesbar bleiben: hier gefangen, nicht erst in main.
int berichtOhneAbbruch(std::ostream& aus, std::ostream& fehler, Arbeitsplatz& arbeitsplatz) {
    try {
        return berichtZeigen(aus, fehler, arbeitsplatz);
    } catch (const std::bad_alloc&) {
        fehler << "fahrtenbuch: Zu wenig Speicher fuer diese Datei.\n";
    } catch (const std::exception& unerwartet) {
        fehler << "fahrtenbuch: Unerwarteter Fehler: " << unerwartet.what() << "\n";
    }
    return kNichtLesbar;
}

// Nach einem Doppelklick verschwaende das Fenster mit dem Programm, bevor jemand liest.
int fensterOffenHalten(int ergebnis, std::ostream& aus, Arbeitsplatz& arbeitsplatz) {
    if (!arbeitsplatz.eigeneKonsole()) return ergebnis;
    aus << "\nZum Schliessen eine Taste druecken.\n" << std::flush;
    arbeitsplatz.aufTasteWarten();
    return ergebnis;
}

void deutscheHilfe(CLI::App& app) {
    const auto formatierer = app.get_formatter();
    formatierer->label("Usage", "Aufruf");
    formatierer->label("OPTIONS", "OPTIONEN");
    formatierer->label("SUBCOMMAND", "BEFEHL");
    formatierer->label("SUBCOMMANDS", "BEFEHLE");
    formatierer->label("Options", "Optionen");
    formatierer->label("Positionals", "Angaben");
    formatierer->label("Subcommands", "Befehle");
    formatierer->label("REQUIRED", "PFLICHT");
    formatierer->label("TEXT", "TEXT");
    formatierer->column_width(28);
}

// CLI11 meldet auf Englisch; die haeufigen Faelle bekommen einen deutschen Satz.
std::string aufruffehlerText(const CLI::ParseError& fehler) {
    const std::string text = fehler.what();
    if (dynamic_cast<const CLI::RequiredError*>(&fehler) != nullptr) {
        const auto ende = text.find(" is required");
        return "Es fehlt die Angabe " + text.substr(0, ende) + ".";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&fehler) != nullptr) {
        const auto doppelpunkt = text.find(": ");
        return "Unerwartete Angabe: " +
               (doppelpunkt == std::string::npos ? text : text.substr(doppelpunkt + 2)) + ".";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&fehler) != nullptr) {
        return "Zu dieser Angabe fehlt ein Wert (" + text + ").";
    }
    return "Aufruf nicht verstanden (" + text + ").";
}

constexpr const char* kRueckgabe =
    "Rueckgabe: 0 brauchbar, 1 vom Plug-in abgelehnt (Bericht nur bis zur ersten "
    "unbrauchbaren Zeile), 2 nicht lesbar, nichts gefunden oder falscher Aufruf.";

void hilfeEinrichten(CLI::App& app) {
    app.set_help_flag("-h,--help,--hilfe", "Diese Hilfe zeigen");
    app.footer(kRueckgabe);
}

std::string befehlsListe(const CLI::App& app) {
    std::string liste;
    for (const CLI::App* befehl : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (!liste.empty()) liste += ", ";
        liste += befehl->get_name();
    }
    return liste;
}

// Ein Wort an der Stelle des Befehls, das keiner ist.
bool unbekannterBefehl(const CLI::App& app, const CLI::ParseError& falsch, std::ostream& fehler) {
    if (dynamic_cast<const CLI::ExtrasError*>(&falsch) == nullptr) return false;
    if (!app.get_subcommands().empty()) return false;
    const std::string text = falsch.what();
    const auto doppelpunkt = text.find(": ");
    if (doppelpunkt == std::string::npos) return false;
    const std::string wort =
        text.substr(doppelpunkt + 2, text.find(' ', doppelpunkt + 2) - (doppelpunkt + 2));
    if (wort.empty() || wort[0] == '-') return false;
    fehler << "fahrtenbuch: unbekannter Befehl \"" << konsolenSicher(wort)
           << "\". Befehle: " << befehlsListe(app) << ". Hilfe: fahrtenbuch --help\n";
    return true;
}

// Die Hilfe des ganzen Programms oder eines Befehls.
int hilfeZeigen(const CLI::App& app, const std::string& befehl, std::ostream& aus,
                std::ostream& fehler) {
    // app.help() zeigte hier die Hilfe von "hilfe" selbst, weil es der gewaehlte Befehl ist.
    if (befehl.empty()) {
        aus << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
        return kBrauchbar;
    }
    for (const CLI::App* b : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (b->get_name() == befehl) {
            aus << b->get_formatter()->make_help(b, app.get_name() + " " + befehl,
                                                 CLI::AppFormatMode::Normal);
            return kBrauchbar;
        }
    }
    fehler << "fahrtenbuch: unbekannter Befehl \"" << konsolenSicher(befehl)
           << "\". Befehle: " << befehlsListe(app) << ".\n";
    return kNichtLesbar;
}

}  // namespace

std::vector<std::string> ueblicheFahrtenbuecher() {
    std::vector<std::string> pfade;
    for (const auto& spiel : bekannteSpiele) {
        std::string pfad = protokollPfad(spiel.dateiName);
        if (pfad.empty()) return {};
        pfade.push_back(std::move(pfad));
    }
    return pfade;
}

int fahrtenbuchAusfuehren(int argc, const char* const* argv, std::ostream& aus,
                          std::ostream& fehler) {
    return fahrtenbuchAusfuehren(argc, argv, aus, fehler, systemArbeitsplatz());
}

int fahrtenbuchAusfuehren(int argc, const char* const* argv, std::ostream& aus,
                          std::ostream& fehler, Arbeitsplatz& arbeitsplatz) {
    CLI::App app("Liest das Fahrtenbuch von fuhrlog mit den Regeln des Plug-ins, aendert es nie.",
                 "fahrtenbuch");
    deutscheHilfe(app);
    app.option_defaults()->group("Optionen");
    hilfeEinrichten(app);
    app.set_version_flag("--version", std::string("fahrtenbuch ") + FUHRLOG_FASSUNG,
                         "Fassung zeigen");
    app.require_subcommand(0, 1);
    app.footer(
        std::string("Ohne Befehl (auch nach einem Doppelklick): der HTML-Bericht aller "
                    "Fahrtenbuecher nach .fuhrlog/bericht.html im Benutzerordner; unter Windows "
                    "oeffnet ihn der Browser.\n"
                    "Ohne DATEI: die Fahrtenbuecher beider Spiele unter USERPROFILE (sonst HOME), "
                    ".fuhrlog/spiel/ets2.jsonl und ats.jsonl.\n"
                    "Zeiten in der Ortszeit dieses Rechners, als Abstand zu UTC genannt; mit --utc "
                    "in UTC.\n") +
        kRueckgabe);

    std::optional<std::string> datei;
    std::optional<std::string> ausgabe;
    std::string htmlAusgabe;
    Einstellungen einstellungen;
    const auto dateiAngabe = [&datei, &einstellungen](CLI::App* befehl) {
        befehl->group("Befehle");
        hilfeEinrichten(*befehl);
        befehl->add_option("DATEI", datei, "Fahrtenbuch (.jsonl)")->type_name("")->group("Angaben");
        befehl->add_flag("--utc", einstellungen.utc,
                         "Zeiten in UTC statt in der Ortszeit dieses Rechners");
    };
    CLI::App* pruefen =
        app.add_subcommand("pruefen", "Pruefen, ob das Plug-in die Datei fortsetzen wuerde");
    dateiAngabe(pruefen);
    CLI::App* bericht = app.add_subcommand("bericht", "Zusammenfassung als Text");
    dateiAngabe(bericht);
    CLI::App* csv = app.add_subcommand(
        "csv",
        "Eine Zeile je Auftrag als CSV (UTF-8); fuer Skripte nach RFC 4180, mit --tabelle "
        "fuer Tabellenkalkulationen");
    dateiAngabe(csv);
    csv->add_option("-o,--ausgabe", ausgabe, "CSV-Datei; ohne: Standardausgabe")
        ->type_name("DATEI");
    csv->add_flag("--tabelle", einstellungen.tabelle,
                  "Fuer Tabellenkalkulationen: UTF-8 mit BOM, Semikolon, Dezimalkomma, Ortszeit, "
                  "Erloes in ganzen Euro bzw. Dollar");
    csv->add_flag("--teilweise", einstellungen.teilweise,
                  "Auch fuer ein abgelehntes Fahrtenbuch, dann nur bis vor die unbrauchbare "
                  "Zeile (Rueckgabe 1); ohne entsteht keine CSV");
    CLI::App* html = app.add_subcommand("html", "Bericht als eine eigenstaendige HTML-Datei");
    dateiAngabe(html);
    html->add_option("-o,--ausgabe", htmlAusgabe, "HTML-Datei")->type_name("DATEI")->required();
    CLI::App* hilfe = app.add_subcommand("hilfe", "Diese Hilfe zeigen, mit BEFEHL die des Befehls");
    hilfe->group("Befehle");
    hilfeEinrichten(*hilfe);
    std::string hilfeZu;
    hilfe->add_option("BEFEHL", hilfeZu, "Befehl")->type_name("")->group("Angaben");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& hilfeOderFassung) {
        return app.exit(hilfeOderFassung, aus, fehler);
    } catch (const CLI::ParseError& falsch) {
        if (unbekannterBefehl(app, falsch, fehler)) return kNichtLesbar;
        fehler << "fahrtenbuch: " << aufruffehlerText(falsch) << " Hilfe: fahrtenbuch --help\n";
        return kNichtLesbar;
    }
    if (*hilfe) return hilfeZeigen(app, hilfeZu, aus, fehler);
    if (*pruefen) return pruefenBefehl(datei, einstellungen, aus, fehler);
    if (*bericht) return berichtBefehl(datei, einstellungen, aus, fehler);
    if (*csv) return csvBefehl(datei, ausgabe, einstellungen, aus, fehler);
    if (*html) return htmlBefehl(datei, htmlAusgabe, einstellungen, fehler);
    return fensterOffenHalten(berichtOhneAbbruch(aus, fehler, arbeitsplatz), aus, arbeitsplatz);
}

}  // namespace fuhrlog
