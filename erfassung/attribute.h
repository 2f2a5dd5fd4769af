// Ein Attribut eines Ereignisses des Wirts, nach Namen gesucht. Was fehlt, ein Feldelement ist
// oder einen unerwarteten Typ hat, liest sich als leerer Text oder 0.
#pragma once

#include <cstdint>
#include <string>

#include "schnittstelle/scs.h"

namespace fuhrlog {

// Nur Typ 12 mit Text; sonst leer.
std::string textAttribut(const scs::BenannterWert* liste, const char* name);

// Die Zahlentypen des SDK als double; alles andere 0.0. Belegt keinen Speicher.
double zahlAttribut(const scs::BenannterWert* liste, const char* name) noexcept;

// Haelften von der Null weg, in double gerechnet und dann abgeschnitten. NaN ergibt 0;
// was ausserhalb von int64 landet, bleibt am Rand stehen.
std::int64_t rundeKaufmaennisch(double x) noexcept;

}  // namespace fuhrlog
