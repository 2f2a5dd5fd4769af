// Oeffnen und Wiederherstellen des Fahrtenbuchs, und die Dateisenke, die es dabei einsetzt.
#include <optional>
#include <utility>
#include <vector>

#include "protokoll/durchsicht.h"
#include "protokoll/jsontext.h"
#include "protokoll/pfad.h"
#include "protokoll/plattform.h"
#include "protokoll/protokoll.h"
#include "protokoll/senke.h"
#include "protokoll/stromkennung_zeit.h"

namespace fuhrlog {

namespace {

class DateiSenke final : public Senke {
  public:
    DateiSenke(std::FILE* datei, Plattform& plattform, std::vector<std::string> ordner,
               std::vector<std::string> nachMoeglichkeit)
        : datei_(datei),
          plattform_(plattform),
          ordnerOffen_(std::move(ordner)),
          nachMoeglichkeit_(std::move(nachMoeglichkeit)) {}
    DateiSenke(const DateiSenke&) = delete;
    DateiSenke& operator=(const DateiSenke&) = delete;
    ~DateiSenke() override {
        if (datei_ != nullptr) plattform_.schliessen(datei_);
    }

    bool schreiben(const char* daten, std::size_t laenge) override {
        if (datei_ == nullptr) return false;
        if (plattform_.schreiben(datei_, daten, laenge) != laenge) return false;
        if (!plattform_.leeren(datei_)) return false;
        if (!plattform_.festschreiben(datei_)) return false;
        return ordnerFestschreiben();
    }

  private:
    // Erst wenn die Eintraege neuer Ordner und Dateien auf dem Geraet sind, ist auch die
    // erste Zeile wiederauffindbar.
    bool ordnerFestschreiben() {
        while (!ordnerOffen_.empty()) {
            if (!plattform_.ordnerFestschreiben(ordnerOffen_.back())) return false;
            ordnerOffen_.pop_back();
        }
        // Ein Ordner, den dieser Start nicht angelegt hat, darf das Schreiben nicht verhindern
        // (etwa ein nicht lesbarer Elternordner); sein Eintrag ist dann so sicher wie bisher.
        for (const auto& ordner : nachMoeglichkeit_) plattform_.ordnerFestschreiben(ordner);
        nachMoeglichkeit_.clear();
        return true;
    }

    std::FILE* datei_;
    Plattform& plattform_;
    std::vector<std::string> ordnerOffen_;
    std::vector<std::string> nachMoeglichkeit_;
};

// Ein leerer Ordnerteil ist der aktuelle Ordner.
void merken(std::vector<std::string>& liste, std::string ordner) {
    // Ein Zeichen statt eines Literals: g++ 12 warnt sonst faelschlich (-Wrestrict).
    if (ordner.empty()) ordner.assign(1, '.');
    for (const auto& vorhanden : liste) {
        if (vorhanden == ordner) return;
    }
    liste.push_back(std::move(ordner));
}

// Legt ordner samt fehlender Eltern an. Fuer jeden neuen Ordner merkt es den Elternordner,
// dessen Eintraege sich dadurch geaendert haben.
bool ordnerAnlegen(const std::string& ordner, std::string& fehler, Plattform& plattform,
                   std::vector<std::string>& geaendert) {
    std::vector<std::string> fehlend;
    for (std::string stufe = ordner; !stufe.empty() && !plattform.istOrdner(stufe);) {
        fehlend.push_back(stufe);
        std::string eltern = ordnerTeil(stufe);
        if (eltern == stufe) break;
        stufe = std::move(eltern);
    }
    for (auto stufe = fehlend.rbegin(); stufe != fehlend.rend(); ++stufe) {
        std::error_code code;
        if (plattform.ordnerErstellen(*stufe, code)) {
            merken(geaendert, ordnerTeil(*stufe));
        } else if (!plattform.istOrdner(*stufe)) {
            fehler = "Ordner \"" + ordner +
                     "\" laesst sich nicht anlegen: " + plattform.systemText(code);
            return false;
        }
    }
    return true;
}

// Die Ordner ueber der Datei bis zur Wurzel, die nicht schon in geaendert stehen. Ein
// gescheiterter frueherer Versuch kann sie angelegt haben, ohne ihre Eintraege festzuschreiben.
std::vector<std::string> vorhandeneOrdner(const std::string& pfad,
                                          const std::vector<std::string>& geaendert) {
    std::vector<std::string> ordner;
    for (std::string stufe = ordnerTeil(pfad); !stufe.empty();) {
        bool bekannt = false;
        for (const auto& g : geaendert) bekannt = bekannt || g == stufe;
        if (!bekannt) ordner.push_back(stufe);
        std::string eltern = ordnerTeil(stufe);
        if (eltern == stufe) break;
        stufe = std::move(eltern);
    }
    return ordner;
}

std::string nichtLesbar(const std::string& pfad) {
    return "Datei \"" + pfad + "\" laesst sich nicht lesen";
}

std::string nichtZumAnhaengen(const std::string& pfad) {
    return "Datei \"" + pfad + "\" laesst sich nicht zum Anhaengen oeffnen";
}

std::string keineGewoehnlicheDatei(const std::string& pfad) {
    return "Datei \"" + pfad +
           "\" ist keine gewoehnliche Datei (etwa eine Pipe oder ein Geraet) und wird nicht "
           "gelesen.";
}

// Bei einer Ablehnung ersetzt es fehler und laesst die Datei, wie sie war.
bool zuruecklesen(Plattform& plattform, std::FILE* datei, const std::string& pfad,
                  Durchsicht& durchsicht, std::string& fehler) {
    if (!dateiDurchsehen(plattform, datei, durchsicht, fehler)) {
        if (durchsicht.lesefehler) fehler = nichtLesbar(pfad);
        return false;
    }
    // Hat ein anderer die Datei waehrenddessen verlaengert oder gekuerzt, gilt das Gelesene
    // nicht mehr; ein Abschneiden auf die gelesene Laenge verloere seine Zeile oder haengte
    // Nullbytes an.
    std::uint64_t jetzt = 0;
    if (!plattform.groesse(datei, jetzt)) {
        fehler = nichtLesbar(pfad);
        return false;
    }
    if (jetzt != durchsicht.gelesen) {
        fehler = "Die Datei hat sich beim Lesen geaendert (" + ganzzahlText(durchsicht.gelesen) +
                 " Bytes gelesen, jetzt " + ganzzahlText(jetzt) +
                 "). Es wird nichts geschrieben und nichts geaendert.";
        return false;
    }
    return true;
}

std::string schonOffen(const std::string& pfad) {
    return "Datei \"" + pfad +
           "\" schreibt schon ein anderes fuhrlog: eine zweite Kopie des Plug-ins im Ordner "
           "plugins (etwa \"fuhrlog - Kopie\") oder ein zweites laufendes Spiel. Es wird nichts "
           "geschrieben und nichts geaendert. Nur eine Kopie von fuhrlog behalten, nur ein Spiel "
           "starten, dann das Spiel neu starten.";
}

std::string nichtSperrbar(const std::string& pfad, const std::string& systemText) {
    return "Datei \"" + pfad +
           "\" laesst sich nicht fuer einen einzigen Schreiber sperren: " + systemText +
           ". Es wird nichts geschrieben.";
}

// Zwei Schreiber naehmen dieselben Nummern: die Datei waere beim naechsten Start fuer immer
// abgelehnt.
bool alleinSchreiben(Plattform& plattform, std::FILE* datei, const std::string& pfad,
                     std::string& fehler) {
    std::error_code code;
    switch (plattform.sperren(datei, code)) {
        case Sperre::gesperrt:
            return true;
        case Sperre::belegt:
            fehler = schonOffen(pfad);
            return false;
        case Sperre::gescheitert:
            break;
    }
    fehler = nichtSperrbar(pfad, plattform.systemText(code));
    return false;
}

}  // namespace

std::unique_ptr<Senke> dateiSenkeErzeugen(std::FILE* datei, Plattform& plattform,
                                          std::vector<std::string> ordnerZumFestschreiben,
                                          std::vector<std::string> ordnerNachMoeglichkeit) {
    return std::make_unique<DateiSenke>(datei, plattform, std::move(ordnerZumFestschreiben),
                                        std::move(ordnerNachMoeglichkeit));
}

bool Protokoll::vorbereiten(const std::string& pfadNeu, std::string& fehler, Plattform& plattform,
                            std::vector<std::string>& geaendert, Dateigriff& griff) {
    pfad_ = pfadNeu;
    stromkennung_.clear();
    letzteNummer_ = 0;
    letzterAuftrag_.reset();
    gestoert_ = false;

    const std::string ordner = ordnerTeil(pfadNeu);
    if (!ordner.empty() && !ordnerAnlegen(ordner, fehler, plattform, geaendert)) return false;

    // Genau ein Oeffnen: Lesen, Abschneiden und Anhaengen gehen ueber denselben Griff, damit
    // keine andere Datei an diesem Pfad geprueft und eine andere beschrieben wird.
    std::FILE* datei = nullptr;
    std::error_code code;
    const Oeffnung oeffnung =
        plattform.journalOeffnen(pfadNeu, Zugriff::lesenUndAnhaengen, datei, code);
    if (oeffnung == Oeffnung::keineDatei) {
        fehler = keineGewoehnlicheDatei(pfadNeu);
        return false;
    }
    // Laesst sich eine vorhandene Datei nur lesen, gilt zuerst das Urteil ueber ihren Inhalt.
    std::optional<std::error_code> nurLesbar;
    if (oeffnung == Oeffnung::gescheitert) {
        if (!plattform.gibtEs(pfadNeu)) {
            fehler = nichtZumAnhaengen(pfadNeu);
            return false;
        }
        nurLesbar = code;
        const Oeffnung lesen = plattform.journalOeffnen(pfadNeu, Zugriff::lesen, datei, code);
        if (lesen == Oeffnung::keineDatei) {
            fehler = keineGewoehnlicheDatei(pfadNeu);
            return false;
        }
        if (lesen != Oeffnung::geoeffnet) {
            fehler = nichtLesbar(pfadNeu);
            return false;
        }
    }
    griff = Dateigriff(plattform, datei);
    // Vor dem ersten Lesen: ein zweiter Schreiber schnitte sonst die Zeile ab, die der erste
    // gerade schreibt, und naehme dessen Nummern noch einmal.
    if (!alleinSchreiben(plattform, griff.datei(), pfadNeu, fehler)) return false;

    // Die Datei entsteht erst hier; ihr Eintrag muss dann auf das Geraet.
    if (oeffnung == Oeffnung::angelegt) merken(geaendert, ordner);

    Durchsicht durchsicht;
    if (!zuruecklesen(plattform, griff.datei(), pfadNeu, durchsicht, fehler)) return false;
    if (durchsicht.vollstaendigeLaenge < durchsicht.gelesen) {
        if (nurLesbar) {
            fehler = "Der unvollstaendige Rest laesst sich nicht abschneiden: " +
                     plattform.systemText(*nurLesbar);
            return false;
        }
        if (!plattform.kuerzen(griff.datei(), durchsicht.vollstaendigeLaenge, code)) {
            fehler = "Der unvollstaendige Rest laesst sich nicht abschneiden: " +
                     plattform.systemText(code);
            return false;
        }
    }

    if (durchsicht.datensaetze == 0) {
        if (!neueStromkennung(plattform, stromkennung_)) {
            fehler =
                "Aus der Zufallsquelle des Systems liess sich keine neue Stromkennung "
                "ziehen.";
            return false;
        }
    } else {
        stromkennung_ = std::move(durchsicht.stromkennung);
    }
    letzteNummer_ = durchsicht.letzteNummer;
    letzterAuftrag_ = std::move(durchsicht.offenerAuftrag);
    if (nurLesbar) {
        fehler = nichtZumAnhaengen(pfadNeu);
        return false;
    }
    return true;
}

bool Protokoll::oeffnen(const std::string& pfadNeu, std::string& fehler) {
    return oeffnen(pfadNeu, fehler, systemPlattform());
}

// Eine alte Senke bleibt nie hinter einem gescheiterten Oeffnen stehen, auch nicht nach einer
// Ausnahme: sie wuerde mit leerer oder fremder Stromkennung weiterschreiben.
bool Protokoll::oeffnen(const std::string& pfadNeu, std::string& fehler, Plattform& plattform) {
    try {
        return oeffnenOderScheitern(pfadNeu, fehler, plattform);
    } catch (...) {
        schliessen();
        throw;
    }
}

bool Protokoll::oeffnenOderScheitern(const std::string& pfadNeu, std::string& fehler,
                                     Plattform& plattform) {
    // Die alte Senke faellt so oder so; vorher zu, damit ihre eigene Sperre das Oeffnen derselben
    // Datei nicht abweist.
    schliessen();
    std::vector<std::string> geaendert;
    Dateigriff griff;
    if (!vorbereiten(pfadNeu, fehler, plattform, geaendert, griff)) {
        schliessen();
        return false;
    }
    std::vector<std::string> nachMoeglichkeit = vorhandeneOrdner(pfadNeu, geaendert);
    senke_ = dateiSenkeErzeugen(griff.datei(), plattform, std::move(geaendert),
                                std::move(nachMoeglichkeit));
    // Ab hier gehoert die Datei der Senke.
    griff.freigeben();
    return true;
}

}  // namespace fuhrlog
