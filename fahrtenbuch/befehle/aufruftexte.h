// Die Befehlszeile spricht Deutsch: Hilfe, Aufruffehler und unbekannte Befehle. CLI11 selbst
// kennt nur Englisch.
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

namespace fuhrlog {

// Die Ueberschriften der Hilfe.
void deutscheHilfe(CLI::App& app);

// -h, --help, --hilfe und die Rueckgaben unter der Hilfe, fuer das Programm und jeden Befehl.
void hilfeEinrichten(CLI::App& app);

// CLI11 meldet auf Englisch: ein deutscher Satz, der das falsche Wort nennt, und der Verweis
// auf die Hilfe des Befehls, in dem es stand.
void aufruffehlerMelden(const CLI::App& app, const CLI::ParseError& falsch, std::ostream& fehler);

// Die Hilfe des ganzen Programms (befehl leer) oder eines Befehls.
int hilfeZeigen(const CLI::App& app, const std::string& befehl, std::ostream& aus,
                std::ostream& fehler);

}  // namespace fuhrlog
