// Lesen nur der Koepfe, wenn niemand die Fahrten braucht. Nur fuer fahrtenbuch/kern.
#pragma once

#include "fahrtenbuch/kern/fahrten.h"

namespace fuhrlog {

// Dieselbe Lesung wie fahrtenLesen ohne Ziel, nur aus Kopf und Zeit jeder Zeile: die Felder
// des offenen Auftrags kennt die Durchsicht.
Lesung koepfeLesen(const Lesefunktion& lesen);

}  // namespace fuhrlog
