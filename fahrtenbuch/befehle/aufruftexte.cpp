#include "fahrtenbuch/befehle/aufruftexte.h"

#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

namespace {

std::string befehlsListe(const CLI::App& app) {
    std::string liste;
    for (const CLI::App* befehl : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (!liste.empty()) liste += ", ";
        liste += befehl->get_name();
    }
    return liste;
}

}  // namespace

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

void hilfeEinrichten(CLI::App& app) {
    app.set_help_flag("-h,--help,--hilfe", "Diese Hilfe zeigen");
    app.footer(kRueckgabe);
}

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

}  // namespace fuhrlog
