// Laesst auf Befehl genau eine Anforderung von operator new scheitern. Die Datei
// speicherstoerung.cpp ersetzt dafuer operator new und delete des ganzen Testprogramms; sie
// gehoert darum direkt in die Quellen eines Testprogramms, nicht in eine Bibliothek.
#pragma once

#include <cstddef>

namespace fuhrlog::test {

// Die k-te Anforderung (ab 1) von jetzt an wirft std::bad_alloc; alle anderen gelingen.
void speicherScheitertBei(std::size_t k);
// Hebt die Stoerung auf; true, wenn die k-te Anforderung kam und gescheitert ist.
bool speicherStoerungAufheben();

// Solange sie lebt, zaehlt keine Anforderung: fuer Speicher, den der Wirt selbst belegt.
class SpeicherUngestoert {
  public:
    SpeicherUngestoert();
    ~SpeicherUngestoert();
    SpeicherUngestoert(const SpeicherUngestoert&) = delete;
    SpeicherUngestoert& operator=(const SpeicherUngestoert&) = delete;

  private:
    bool vorher_;
};

}  // namespace fuhrlog::test
