/*
 * Reads the named variables once at construction and writes each back at destruction, removing
 * those that were unset.
 */
#include "tests/hilfen/prozessumgebung.h"

namespace fuhrlog::test {

UmgebungsWache::UmgebungsWache(std::vector<const char*> namen) {
    for (const char* name : namen) gemerkt_.emplace_back(name, umgebungLesen(name));
}

UmgebungsWache::~UmgebungsWache() {
    for (const auto& [name, wert] : gemerkt_) umgebungSetzen(name, wert);
}

}  // namespace fuhrlog::test
