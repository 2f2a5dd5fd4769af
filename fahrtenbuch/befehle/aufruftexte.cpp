/*
 * Puts CLI11's parse errors and help into German. A failed call enters at aufruffehlerMelden,
 * which finds the command it belongs to and has fehlerSatz pick a sentence by the exception's
 * type. The helpers below cut names out of CLI11's English text or collect the leftover words. An
 * unknown command ends in the same sentence, with suggestion and command list, whether it came
 * from the command line or was given to hilfeZeigen. deutscheHilfe and hilfeEinrichten change
 * settings of the app passed in, so they have to run before help is printed.
 */
#include "fahrtenbuch/befehle/aufruftexte.h"

#include <algorithm>
#include <vector>

#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

namespace {

std::string befehlsListe(const CLI::App& app) {
    std::string liste;
    // With a filter, get_subcommands returns the defined commands that pass it; without one, only
    // those found while parsing. The filter that accepts everything therefore gives the whole
    // list.
    for (const CLI::App* befehl : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (!liste.empty()) liste += ", ";
        liste += befehl->get_name();
    }
    return liste;
}

// Zahl der Aenderungen von einem Wort zum anderen (Levenshtein), fuer einen Vorschlag.
std::size_t abstand(const std::string& a, const std::string& b) {
    // One row replaces the full table. Before round i, zeile[j] is the distance from the first i-1
    // bytes of a to the first j bytes of b; row 0 is j insertions.
    std::vector<std::size_t> zeile(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) zeile[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = zeile[0];
        zeile[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // oben is the old value at j and has to be saved before it is overwritten, as the next
            // column needs it as its diagonal. "cvs" against "csv" gives 2, since a swap counts as
            // two replacements; "htm" against "html" gives 1.
            const std::size_t oben = zeile[j];
            zeile[j] = std::min({oben + 1, zeile[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = oben;
        }
    }
    return zeile[b.size()];
}

// Ein Befehl, der sich nur um einen Tippfehler oder zwei unterscheidet; leer ohne solchen.
std::string vorschlag(const CLI::App& app, const std::string& wort) {
    std::string bester;
    // Starting at 3 with a strict comparison admits distances 0 to 2, and on a tie the command
    // listed first stays.
    std::size_t kleinster = 3;
    for (const CLI::App* befehl : app.get_subcommands([](const CLI::App*) { return true; })) {
        const std::size_t d = abstand(wort, befehl->get_name());
        if (d < kleinster) {
            kleinster = d;
            bester = befehl->get_name();
        }
    }
    return bester;
}

// Was uebrig blieb, in der Reihenfolge der Befehlszeile; die Meldung von CLI11 kehrt sie um.
std::vector<std::string> uebrigeWorte(const CLI::App& app, const CLI::App* befehl) {
    std::vector<std::string> worte =
        befehl == nullptr ? std::vector<std::string>{} : befehl->remaining();
    for (const std::string& wort : app.remaining()) worte.push_back(wort);
    return worte;
}

std::string unbekannterBefehl(const CLI::App& app, const std::string& wort) {
    const std::string gemeint = vorschlag(app, wort);
    return "unbekannter Befehl \"" + konsolenSicher(wort) + "\"." +
           (gemeint.empty() ? "" : " Gemeint ist wohl \"" + gemeint + "\".") +
           " Befehle: " + befehlsListe(app) + ".";
}

std::string unerwartet(const CLI::App& app, const CLI::App* befehl, const std::string& wort) {
    const std::string zitat = "\"" + konsolenSicher(wort) + "\"";
    // A leading dash makes the word an option, whether or not a command was chosen. Other words
    // are a surplus argument after a command, but without one they are taken for a mistyped
    // command.
    if (!wort.empty() && wort[0] == '-') {
        return befehl == nullptr
                   ? "Unbekannte Option " + zitat + "."
                   : "Der Befehl " + befehl->get_name() + " kennt die Option " + zitat + " nicht.";
    }
    if (befehl != nullptr) return "Unerwartete Angabe: " + konsolenSicher(wort) + ".";
    return unbekannterBefehl(app, wort);
}

// "--ausgabe: 1 required DATEI missing": der Name vor dem Doppelpunkt, als -o/--ausgabe.
std::string ohneWert(const CLI::App* befehl, const std::string& text) {
    const std::string name = text.substr(0, text.find(':'));
    // The option is looked up in the chosen command only. Without a command, or if the cut-off
    // text names none of its options, CLI11's own text goes into the general sentence.
    const CLI::Option* option = befehl == nullptr ? nullptr : befehl->get_option_no_throw(name);
    if (option == nullptr) return "Zu einer Angabe fehlt ein Wert (" + text + ").";
    // The second argument asks for all names, joined by commas: "-o,--ausgabe" becomes
    // "-o/--ausgabe".
    std::string namen = option->get_name(false, true);
    std::replace(namen.begin(), namen.end(), ',', '/');
    return "Nach " + namen + " fehlt der Wert " + option->get_type_name() + ".";
}

std::string fehlerSatz(const CLI::App& app, const CLI::App* befehl, const CLI::ParseError& falsch) {
    const std::string text = falsch.what();
    if (dynamic_cast<const CLI::RequiredError*>(&falsch) != nullptr) {
        // From "datei is required" only "datei" is kept. If the marker is absent, find returns
        // npos and substr keeps the whole text.
        return "Es fehlt die Angabe " + text.substr(0, text.find(" is required")) + ".";
    }
    // Only the first leftover word is named. If none was collected, control runs on to the general
    // sentence at the end.
    if (dynamic_cast<const CLI::ExtrasError*>(&falsch) != nullptr) {
        const std::vector<std::string> worte = uebrigeWorte(app, befehl);
        if (!worte.empty()) return unerwartet(app, befehl, worte.front());
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&falsch) != nullptr) {
        return ohneWert(befehl, text);
    }
    return "Aufruf nicht verstanden (" + text + ").";
}

}  // namespace

void deutscheHilfe(CLI::App& app) {
    // The keys must match CLI11's own labels exactly; a label without an entry appears in English.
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

void hilfeEinrichten(CLI::App& app) {
    app.set_help_flag("-h,--help,--hilfe", "Diese Hilfe zeigen");
    app.footer(kRueckgabe);
}

void aufruffehlerMelden(const CLI::App& app, const CLI::ParseError& falsch, std::ostream& fehler) {
    // Called without a filter, this gives the commands found while parsing. The first one decides
    // both the wording and which help the user is sent to.
    const std::vector<CLI::App*> gewaehlt = app.get_subcommands();
    const CLI::App* befehl = gewaehlt.empty() ? nullptr : gewaehlt.front();
    const std::string hilfe =
        befehl == nullptr ? "fahrtenbuch --help" : "fahrtenbuch " + befehl->get_name() + " --help";
    fehler << "fahrtenbuch: " << fehlerSatz(app, befehl, falsch) << " Hilfe: " << hilfe << "\n";
}

int hilfeZeigen(const CLI::App& app, const std::string& befehl, std::ostream& aus,
                std::ostream& fehler) {
    // app.help() zeigte hier die Hilfe von "hilfe" selbst, weil es der gewaehlte Befehl ist.
    if (befehl.empty()) {
        aus << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
        return kBrauchbar;
    }
    for (const CLI::App* b : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (b->get_name() == befehl) {
            // The program name goes in front, so that the usage line shows the command as it is
            // typed.
            aus << b->get_formatter()->make_help(b, app.get_name() + " " + befehl,
                                                 CLI::AppFormatMode::Normal);
            return kBrauchbar;
        }
    }
    fehler << "fahrtenbuch: " << unbekannterBefehl(app, befehl) << "\n";
    return kNichtLesbar;
}

}  // namespace fuhrlog
