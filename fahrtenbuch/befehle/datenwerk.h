// Der Datenblock des HTML-Berichts fuer das Fahrtenband: ein Thread allein kaeme mit dem Lesen
// nicht mit. Die Stapel gehen reihum an mehrere Helfer; nur das Vergeben der Namensnummern
// geschieht einer nach dem anderen, in der Reihenfolge der Stapel.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "fahrtenbuch/befehle/fahrtenband.h"
#include "fahrtenbuch/darstellung/html_fahrten.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

class Datenwerk {
  public:
    // daten und zone muessen das Werk ueberleben.
    Datenwerk(FahrtenDaten& daten, const Zeitzone& zone) : daten_(daten), zone_(zone) {}
    Datenwerk(const Datenwerk&) = delete;
    Datenwerk& operator=(const Datenwerk&) = delete;

    std::vector<Stapelarbeit> arbeiten(std::size_t helfer);
    static std::size_t helferZahl();

  private:
    void stapelSchreiben(const Fahrtenstapel& fahrten, std::size_t helfer);

    FahrtenDaten& daten_;
    const Zeitzone& zone_;
    std::vector<FahrtenDaten::Zeitfenster> fenster_;
    std::vector<FahrtenDaten::Stapel> stapel_;
    std::mutex schloss_;
    std::condition_variable dran_;
    std::size_t naechster_ = 0;
};

}  // namespace fuhrlog
