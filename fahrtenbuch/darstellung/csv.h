// Eine Zeile je Fahrt als CSV nach RFC 4180: Komma, CRLF, Felder mit Komma, Anfuehrungszeichen
// oder Zeilenumbruch in Anfuehrungszeichen. Texte bleiben Byte fuer Byte, wie sie im
// Fahrtenbuch stehen (UTF-8).
#pragma once

#include <string>
#include <string_view>

#include "fahrtenbuch/kern/fahrten.h"

namespace fuhrlog {

std::string csvKopf();
void csvZeileAnhaengen(std::string& ziel, const Fahrt& fahrt);
// Ein Feld, wenn noetig in Anfuehrungszeichen.
std::string csvFeld(std::string_view text);

}  // namespace fuhrlog
