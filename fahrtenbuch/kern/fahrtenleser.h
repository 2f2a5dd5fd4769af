// Der Leser, der aus den gesehenen Zeilen Fahrten macht: fuer das ganze Fahrtenbuch am Stueck oder
// fuer einen Abschnitt, der mit dem Auftrag beginnt, der an seinem Anfang offen ist. Nur fuer
// fahrtenbuch/kern.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fahrtenbuch/kern/fahrten.h"

namespace fuhrlog {

class Fahrtenleser {
  public:
    // zeilenVersatz: so viele Zeilen liegen vor den gesehenen; die Fahrten nennen die Zeilen der
    // ganzen Datei.
    Fahrtenleser(Lesung& lesung, const FahrtenZiel& ziel, std::size_t zeilenVersatz = 0)
        : lesung_(lesung), ziel_(ziel), zeilenVersatz_(zeilenVersatz) {}

    // Der Auftrag, der vor der ersten gesehenen Zeile offen ist.
    void offenSetzen(const Fahrt& auftrag);
    // Die Sichten gelten nur waehrend des Aufrufs: was bleibt, wird kopiert.
    void zeile(const GeseheneZeile& gelesen);
    // Am Ende des Fahrtenbuchs: der offene Auftrag kommt als letzte Fahrt.
    void beenden();
    // Am Ende eines Abschnitts, hinter dem es weitergeht: den offenen Auftrag meldet der
    // naechste.
    void abschnittBeenden();

  private:
    void auftrag(const GeseheneZeile& gelesen, std::string_view zeit);
    const Fahrt& abschluss(const GeseheneZeile& gelesen, std::string_view zeit, bool abgeliefert);
    void melden(const Fahrt& fahrt) {
        if (ziel_) ziel_(fahrt);
    }

    Lesung& lesung_;
    const FahrtenZiel& ziel_;
    std::size_t zeilenVersatz_;
    Fahrt offen_;
    bool istOffen_ = false;
    Fahrt ohneAuftrag_;
    // Die Zeit der letzten Zeile steht schon in einer Fahrt; kopiert wird sie erst am Ende.
    const std::string* letzteZeit_ = nullptr;
    std::string andereZeit_;
};

}  // namespace fuhrlog
