// Die Befehlszeile: Befehle, Angaben und Hilfe einrichten, lesen und den gewaehlten Befehl rufen.
#include "fahrtenbuch/befehle/befehle.h"

#include <CLI/CLI.hpp>
#include <ctime>
#include <iostream>
#include <optional>

#include "fahrtenbuch/befehle/aufruftexte.h"
#include "fahrtenbuch/befehle/befehl_retten.h"
#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fassung/fuhrlog_fassung.h"
#include "protokoll/plattform.h"

namespace fuhrlog {

// Passes the workplace of the system to the overload at the end, so both entries share the same
// run and the same final check of the output.
int fahrtenbuchAusfuehren(int argc, const char* const* argv, std::ostream& aus,
                          std::ostream& fehler) {
    return fahrtenbuchAusfuehren(argc, argv, aus, fehler, systemArbeitsplatz());
}

namespace {

// Eine Datei auf fahrtenbuch.exe gezogen (oder "Oeffnen mit") ruft es mit ihrem Pfad als einziger
// Angabe: gemeint ist ihr Bericht, wie ohne Befehl. Ein Befehl oder eine Option geht immer vor.
bool gezogeneDatei(int argc, const char* const* argv, const CLI::App& app) {
    // The count is tested first, since argv[1] may only be read when it exists.
    if (argc != 2 || argv[1][0] == '-') return false;
    const std::string angabe = argv[1];
    // The empty filter makes CLI11 return every subcommand that was added, not just the parsed
    // ones. A file named "csv" in the current folder therefore still means the command csv.
    for (const CLI::App* befehl : app.get_subcommands({})) {
        if (befehl->get_name() == angabe) return false;
    }
    // A path that does not exist, or a folder, goes on to the normal parser and is reported there
    // as a wrong call.
    return systemPlattform().gibtEs(angabe) && !systemPlattform().istOrdner(angabe);
}

// Sets up all commands, lets the parser fill the local variables, then calls the one command that
// was chosen. The options hold references to these locals, so they must be declared before the
// options and live until the parse is over.
int befehlAusfuehren(int argc, const char* const* argv, std::ostream& aus, std::ostream& fehler,
                     Arbeitsplatz& arbeitsplatz) {
    CLI::App app(
        "Liest das Fahrtenbuch von fuhrlog mit den Regeln des Plug-ins; aendert es nur "
        "mit retten, nach Bestaetigung.",
        "fahrtenbuch");
    deutscheHilfe(app);
    // CLI11 copies these defaults into a subcommand when it is added, so the line must stand
    // before the first add_subcommand.
    app.option_defaults()->group("Optionen");
    hilfeEinrichten(app);
    app.set_version_flag("--version", std::string("fahrtenbuch ") + FUHRLOG_FASSUNG,
                         "Fassung zeigen");
    // Zero is allowed on purpose: a call without a command passes the parser and reaches
    // ohneBefehl in the last line.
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

    // One variable serves the DATEI of several commands, which works because at most one command
    // is accepted per call. Left empty, it stands for the usual files.
    std::optional<std::string> datei;
    std::optional<std::string> ausgabe;
    // A plain string is enough here, as html requires its output option. For csv the optional
    // keeps "not given" apart, which means standard output.
    std::string htmlAusgabe;
    Einstellungen einstellungen;
    const auto dateiAngabe = [&datei, &einstellungen](CLI::App* befehl) {
        befehl->group("Befehle");
        hilfeEinrichten(*befehl);
        befehl->add_option("DATEI", datei, "Fahrtenbuch (.jsonl)")->type_name("")->group("Angaben");
        befehl->add_flag("--utc", einstellungen.utc,
                         "Zeiten in UTC statt in der Ortszeit dieses Rechners");
    };
    const auto zeitraumAngabe = [&einstellungen](CLI::App* befehl) {
        befehl->add_option("--von", einstellungen.von, kVonHilfe)->type_name("ZEIT");
        befehl->add_option("--bis", einstellungen.bis, kBisHilfe)->type_name("ZEIT");
        // Replaces the footer the subcommand took over from app, so the return codes have to be
        // added again.
        befehl->footer(std::string(kZeitraumRegel) + "\n" + kRueckgabe);
    };
    CLI::App* pruefen =
        app.add_subcommand("pruefen", "Pruefen, ob das Plug-in die Datei fortsetzen wuerde");
    dateiAngabe(pruefen);
    CLI::App* bericht = app.add_subcommand("bericht", "Zusammenfassung als Text");
    dateiAngabe(bericht);
    zeitraumAngabe(bericht);
    const auto metrischAngabe = [&einstellungen](CLI::App* befehl) {
        befehl->add_flag("--metrisch", einstellungen.metrisch,
                         "Strecken in km und Massen in kg auch fuer American Truck Simulator "
                         "(sonst Meilen und Pfund wie im Spiel)");
    };
    metrischAngabe(bericht);
    CLI::App* csv = app.add_subcommand(
        "csv",
        "Eine Zeile je Auftrag als CSV (UTF-8); fuer Skripte nach RFC 4180, mit --tabelle "
        "fuer Tabellenkalkulationen");
    dateiAngabe(csv);
    zeitraumAngabe(csv);
    // Must follow zeitraumAngabe, which would overwrite this footer. It puts the units in front of
    // the text set there, giving units, period rule and return codes in that order.
    csv->footer(std::string(kCsvEinheiten) + "\n" + csv->get_footer());
    csv->add_option("-o,--ausgabe", ausgabe, "CSV-Datei; ohne: Standardausgabe")
        ->type_name("DATEI");
    csv->add_flag("--tabelle", einstellungen.tabelle,
                  "Fuer Tabellenkalkulationen: UTF-8 mit BOM, Semikolon, Dezimalkomma, Ortszeit "
                  "mit dem Abstand zu UTC in Stunden neben jeder Zeit, feste Spaltentitel, Erloes "
                  "in ganzen Euro bzw. Dollar, Apostroph vor =, +, -, @ am Anfang gegen Formeln; "
                  "ohne: jeder Wert genau");
    csv->add_flag("--teilweise", einstellungen.teilweise,
                  "Auch fuer ein abgelehntes Fahrtenbuch, dann nur bis vor die unbrauchbare "
                  "Zeile (Rueckgabe 1); ohne entsteht keine CSV");
    CLI::App* html = app.add_subcommand("html", "Bericht als eine eigenstaendige HTML-Datei");
    dateiAngabe(html);
    zeitraumAngabe(html);
    metrischAngabe(html);
    html->add_option("-o,--ausgabe", htmlAusgabe, "HTML-Datei")->type_name("DATEI")->required();
    CLI::App* retten = app.add_subcommand(
        "retten",
        "Ein abgelehntes Fahrtenbuch retten: zeigt den Plan, fuehrt ihn nach Bestaetigung aus; "
        "das Original bleibt als .vorher daneben");
    // Group and help are set by hand because dateiAngabe would also add --utc, which this command
    // does not offer.
    retten->group("Befehle");
    hilfeEinrichten(*retten);
    retten->footer(
        "Rueckgabe: 0 brauchbar oder gerettet, 1 nur der Plan (ohne Bestaetigung, --probe) oder "
        "nicht zu retten, 2 nicht lesbar, nicht beschreibbar, das Spiel laeuft noch oder ein "
        "Schritt scheiterte (das Fahrtenbuch bleibt dann, wie es war), 3 Ausgabe nicht "
        "geschrieben.");
    retten->add_option("DATEI", datei, "Fahrtenbuch (.jsonl); ohne: die beider Spiele")
        ->type_name("")
        ->group("Angaben");
    Rettungswahl rettungswahl;
    retten->add_flag("--ja", rettungswahl.ja, "Ohne Frage ausfuehren");
    retten->add_flag("--probe", rettungswahl.probe, "Nur den Plan zeigen, nie fragen");
    CLI::App* hilfe = app.add_subcommand("hilfe", "Diese Hilfe zeigen, mit BEFEHL die des Befehls");
    hilfe->group("Befehle");
    hilfeEinrichten(*hilfe);
    std::string hilfeZu;
    hilfe->add_option("BEFEHL", hilfeZu, "Befehl")->type_name("")->group("Angaben");

    // Stands after the setup, since the check compares with the names of the commands, and before
    // the parse, since app itself has no DATEI and would reject a bare path.
    if (gezogeneDatei(argc, argv, app)) return ohneBefehl(aus, fehler, arbeitsplatz, {argv[1]});
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& hilfeOderFassung) {
        // Help and version arrive here as exceptions. Success derives from ParseError, so this
        // handler must come first, or a request for help would be reported as a wrong call.
        return app.exit(hilfeOderFassung, aus, fehler);
    } catch (const CLI::ParseError& falsch) {
        aufruffehlerMelden(app, falsch, fehler);
        return kNichtLesbar;
    }
    if (*hilfe) return hilfeZeigen(app, hilfeZu, aus, fehler);
    // Needs the parsed values and comes before any command runs, so a bad period ends the call
    // before a file is opened or written.
    if (!zeitraumFestlegen(einstellungen, fehler)) return kNichtLesbar;
    // A CLI::App converts to true when it was named on the command line, so at most one of these
    // branches is taken.
    if (*pruefen) return pruefenBefehl(datei, einstellungen, aus, fehler);
    if (*bericht) return berichtBefehl(datei, einstellungen, aus, fehler);
    if (*csv) return csvBefehl(datei, ausgabe, einstellungen, aus, fehler);
    if (*html) return htmlBefehl(datei, htmlAusgabe, einstellungen, fehler);
    if (*retten) {
        // The clock is read once, so all files of one rescue run work with the same time.
        return rettenBefehl(datei, rettungswahl, aus, fehler, std::cin, eingabeIstTerminal(),
                            systemPlattform(), static_cast<std::int64_t>(std::time(nullptr)));
    }
    return ohneBefehl(aus, fehler, arbeitsplatz);
}

// Eine volle Platte oder ein geschlossener Leser: ohne diese Pruefung endete eine halbe CSV mit
// Rueckgabe 0. Erst das Leeren des Puffers zeigt den Fehler sicher.
int ausgabeAbschliessen(int ergebnis, std::ostream& aus, std::ostream& fehler) {
    // Stream errors stick, so a write that failed long before the flush is noticed here too. The
    // code of the command is then replaced, even if it was a failure itself.
    if (aus.flush()) return ergebnis;
    fehler << "fahrtenbuch: Die Standardausgabe laesst sich nicht schreiben; was dort steht, ist "
              "unvollstaendig.\n";
    return kNichtGeschrieben;
}

}  // namespace

int fahrtenbuchAusfuehren(int argc, const char* const* argv, std::ostream& aus,
                          std::ostream& fehler, Arbeitsplatz& arbeitsplatz) {
    // The command runs while the arguments are evaluated, so the flush comes after its last
    // output.
    return ausgabeAbschliessen(befehlAusfuehren(argc, argv, aus, fehler, arbeitsplatz), aus,
                               fehler);
}

}  // namespace fuhrlog
