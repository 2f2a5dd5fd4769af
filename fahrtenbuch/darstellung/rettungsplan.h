// Der Plan von fahrtenbuch retten als Text fuer das Terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fahrtenbuch/kern/rettung.h"

namespace fuhrlog {

// Wohin die Teile gehen; stroeme in der Reihenfolge von plan.weitere.
struct Rettungsorte {
    std::string kopie;
    std::vector<std::string> stroeme;
};

std::string rettungsplanText(std::string_view pfad, const Rettungsplan& plan,
                             const Rettungsorte& orte);

}  // namespace fuhrlog
