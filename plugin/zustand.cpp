#include "plugin/zustand.h"

namespace fuhrlog {

FUHRLOG_CONSTINIT scs::LogFunktion logRueckruf = nullptr;
FUHRLOG_CONSTINIT bool laeuft = false;
FUHRLOG_CONSTINIT std::string spielKennung;
// Beim Entladen zerstoert; das schliesst eine noch offene Datei.
FUHRLOG_CONSTINIT Protokoll protokoll;

}  // namespace fuhrlog
