// Die Zeitzone des Rechners. ortszeit_posix.cpp und ortszeit_windows.cpp setzen sie um, CMake
// waehlt eine davon.
#pragma once

#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

// Unter Linux die Zone aus TZ oder /etc/localtime, unter Windows die des Systems (unter wine
// folgt sie TZ). Wo das System eine Zeit nicht umrechnen kann, gilt UTC.
const Zeitzone& rechnerZeitzone();

}  // namespace fuhrlog
