// Die beiden Wege von einer Zeile zu ihren Feldern, einzeln: zeileLesen nimmt den ersten, wo er
// annimmt, sonst den zweiten. Einzeln sieht sie nur, wer sie gegeneinander haelt (Tests und der
// Fuzzer der Zeilenwege); das Zuruecklesen geht immer ueber zeileLesen.
#pragma once

#include <cstddef>
#include <string_view>

#include "protokoll/zeilenpruefung.h"

namespace fuhrlog {

// Nur fuer Zeilen genau in der Gestalt, die der Schreiber erzeugt: dann true und dieselben
// Felder wie der Parser. false sagt nichts ueber die Zeile; der Parser entscheidet.
bool schreiberzeileLesen(std::string_view zeile, Zeilenfelder& felder);
// Der strenge Parser. false: kein gueltiges JSON-Objekt; stelle ist der Versatz des Bytes, an
// dem es scheitert. Ein NUL-Byte ist nirgends in einer Zeile gueltig.
bool parserzeileLesen(std::string_view zeile, Zeilenfelder& felder, std::size_t& stelle);

}  // namespace fuhrlog
