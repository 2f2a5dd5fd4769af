// Linux startet fahrtenbuch aus einem Terminal, das offen bleibt; einen Browser startet es nicht
// von sich aus, der Pfad steht in der Ausgabe.
#include "fahrtenbuch/befehle/arbeitsplatz.h"

namespace fuhrlog {

namespace {

class PosixArbeitsplatz final : public Arbeitsplatz {
  public:
    bool zeigen(const std::string&, std::string&) override { return false; }
    bool eigeneKonsole() override { return false; }
    void aufTasteWarten() override {}
};

}  // namespace

Arbeitsplatz& systemArbeitsplatz() {
    static PosixArbeitsplatz arbeitsplatz;
    return arbeitsplatz;
}

}  // namespace fuhrlog
