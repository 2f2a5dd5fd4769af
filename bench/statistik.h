// Zusaetzliche Kennzahl ueber die Wiederholungen einer Messung.
#pragma once

#include <algorithm>
#include <vector>

namespace fuhrlog::bench {

// Was sonst auf der Maschine laeuft, kann eine Messung nur verlaengern; das Minimum der
// Wiederholungen kommt den eigenen Kosten am naechsten.
inline double kleinster(const std::vector<double>& werte) {
    return werte.empty() ? 0.0 : *std::min_element(werte.begin(), werte.end());
}

}  // namespace fuhrlog::bench
