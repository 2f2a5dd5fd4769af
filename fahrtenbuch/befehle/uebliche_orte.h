// Wo fahrtenbuch sucht, wenn keine Datei genannt ist. Eigener Kopf, damit das Einlesen ihn
// kennt, ohne die Befehlszeile einzubinden.
#pragma once

#include <string>
#include <vector>

namespace fuhrlog {

// Die Fahrtenbuecher beider Spiele unter dem Benutzerordner; leer ohne Benutzerordner.
std::vector<std::string> ueblicheFahrtenbuecher();

// true, wenn pfad eines dieser beiden meint, gleich wie geschrieben.
bool istUeblichesFahrtenbuch(const std::string& pfad);

}  // namespace fuhrlog
