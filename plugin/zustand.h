// Der prozessweite Zustand des Plug-ins. Alles ist konstant initialisiert: beim Laden laeuft
// dafuer kein Code, die Reihenfolge der Initialisierung beim Laden spielt keine Rolle.
// Der Wirt ruft Einstieg und Rueckrufe nacheinander auf einem Faden; darum ohne Sperren.
#pragma once

#include <string>

#include "protokoll/protokoll.h"
#include "schnittstelle/scs.h"

namespace fuhrlog {

// Die Log-Funktion des Wirts aus dem Init-Satz; nullptr vor Init und nach dem Beenden.
extern FUHRLOG_CONSTINIT scs::LogFunktion logRueckruf;
// Nur nach einem Init, das bis zum Ende durchlief.
extern FUHRLOG_CONSTINIT bool laeuft;
// Spielkennung wie "eut2/1.14"; das Beenden laesst sie stehen, das naechste Init ersetzt sie.
extern FUHRLOG_CONSTINIT std::string spielKennung;
// Das eine Fahrtenbuch; geoeffnet und geschlossen nur ueber verbinden und trennen.
extern FUHRLOG_CONSTINIT Protokoll protokoll;

}  // namespace fuhrlog
