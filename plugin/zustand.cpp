#include "plugin/zustand.h"

namespace fuhrlog {

constinit scs::LogFunktion logRueckruf = nullptr;
constinit bool laeuft = false;
constinit std::string spielKennung;
// Beim Entladen zerstoert; das schliesst eine noch offene Datei.
constinit Protokoll protokoll;

}  // namespace fuhrlog
