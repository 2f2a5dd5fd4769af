#include "fahrtenbuch/kern/fahrten.h"

#include <cmath>

#include "protokoll/auftragsschluessel.h"
#include "protokoll/zeilenformat.h"

namespace fuhrlog {

namespace {

const nlohmann::json* feld(const nlohmann::json& wert, std::string_view name) {
    const auto eintrag = wert.find(name);
    return eintrag == wert.end() ? nullptr : &*eintrag;
}

std::optional<double> kommazahl(const nlohmann::json& wert, std::string_view name) {
    const nlohmann::json* zahl = feld(wert, name);
    if (zahl == nullptr || !zahl->is_number()) return std::nullopt;
    const double ergebnis = zahl->get<double>();
    // Ein Zahlentext jenseits von double wird beim Parsen unendlich.
    if (!std::isfinite(ergebnis)) return std::nullopt;
    return ergebnis;
}

std::optional<std::int64_t> ganzzahl(const nlohmann::json& wert, std::string_view name) {
    const nlohmann::json* zahl = feld(wert, name);
    if (zahl == nullptr || !zahl->is_number()) return std::nullopt;
    return masseAlsGanzzahl(*zahl);
}

// Beim "auftrag" hat durchsehen die Typen schon geprueft: Text oder fehlend.
void textUebernehmen(const nlohmann::json& wert, std::string_view name, std::string& ziel) {
    const nlohmann::json* text = feld(wert, name);
    if (text != nullptr && text->is_string()) ziel = text->get_ref<const std::string&>();
}

class Leser {
  public:
    Leser(Lesung& lesung, const FahrtenZiel& ziel) : lesung_(lesung), ziel_(ziel) {}

    void zeile(const GeleseneZeile& gelesen) {
        const auto& zeit = gelesen.wert.find("zeit")->get_ref<const std::string&>();
        if (lesung_.ersteZeit.empty()) lesung_.ersteZeit = zeit;
        lesung_.letzteZeit = zeit;
        const std::string& art = gelesen.kopf.art;
        if (art == artAuftrag) {
            auftrag(gelesen, zeit);
        } else if (art == artAbgeliefert || art == artAbgebrochen) {
            abschluss(gelesen, zeit, art == artAbgeliefert);
        } else {
            ++lesung_.andereArten[art];
        }
    }

    void beenden() {
        if (!offen_) return;
        lesung_.offenerAuftrag = *offen_;
        melden(*offen_);
        offen_.reset();
    }

  private:
    void auftrag(const GeleseneZeile& gelesen, const std::string& zeit) {
        if (offen_) {
            offen_->ausgang = Ausgang::ohneAbschluss;
            melden(*offen_);
        }
        offen_.emplace();
        Fahrt& fahrt = *offen_;
        fahrt.angenommen = zeit;
        textUebernehmen(gelesen.wert, "von", fahrt.von);
        textUebernehmen(gelesen.wert, "nach", fahrt.nach);
        textUebernehmen(gelesen.wert, "ladung", fahrt.ladung);
        textUebernehmen(gelesen.wert, "karte", fahrt.karte);
        if (const nlohmann::json* masse = feld(gelesen.wert, "masseKg")) {
            fahrt.masseKg = masseAlsGanzzahl(*masse);
        }
        fahrt.auftragZeile = gelesen.zeile;
    }

    void abschluss(const GeleseneZeile& gelesen, const std::string& zeit, bool abgeliefert) {
        Fahrt fahrt;
        if (offen_) {
            fahrt = std::move(*offen_);
            offen_.reset();
        } else {
            fahrt.mitAuftrag = false;
        }
        fahrt.ausgang = abgeliefert ? Ausgang::abgeliefert : Ausgang::abgebrochen;
        fahrt.beendet = zeit;
        fahrt.abschlussZeile = gelesen.zeile;
        if (abgeliefert) {
            fahrt.werte.streckeKm = kommazahl(gelesen.wert, "streckeKm");
            fahrt.werte.fahrzeitMinuten = ganzzahl(gelesen.wert, "fahrzeitMinuten");
            fahrt.werte.erloesCents = ganzzahl(gelesen.wert, "erloesCents");
            fahrt.werte.schadenProzent = kommazahl(gelesen.wert, "schadenProzent");
        }
        melden(fahrt);
    }

    void melden(const Fahrt& fahrt) {
        if (ziel_) ziel_(fahrt);
    }

    Lesung& lesung_;
    const FahrtenZiel& ziel_;
    std::optional<Fahrt> offen_;
};

}  // namespace

Lesung fahrtenLesen(std::string_view inhalt, const FahrtenZiel& ziel) {
    Lesung lesung;
    lesung.groesse = inhalt.size();
    Leser leser(lesung, ziel);
    lesung.brauchbar = durchsehen(inhalt, lesung.durchsicht, lesung.fehler,
                                  [&leser](const GeleseneZeile& zeile) { leser.zeile(zeile); });
    leser.beenden();
    if (lesung.brauchbar) lesung.restBytes = inhalt.size() - lesung.durchsicht.vollstaendigeLaenge;
    return lesung;
}

std::string_view ausgangText(Ausgang ausgang) {
    switch (ausgang) {
        case Ausgang::abgeliefert:
            return "abgeliefert";
        case Ausgang::abgebrochen:
            return "abgebrochen";
        case Ausgang::offen:
            return "offen";
        case Ausgang::ohneAbschluss:
            return "ohne Abschluss";
    }
    return "";
}

}  // namespace fuhrlog
