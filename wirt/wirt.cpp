/*
 * Plays a parsed session against a plug-in and prints what happens as lines on standard output.
 * Wirt::spielen loads the library and walks through the steps; init hands the plug-in pointers to
 * the bridge functions, through which its calls come back to the one active Wirt. There anmelden
 * stores the callbacks in anmeldungen_, and zustellen looks them up to deliver events, so an event
 * reaches the plug-in only if it has registered for it. The plug-in's error messages are counted,
 * and auftraege uses that count to judge each record.
 */
#include "wirt/wirt.h"

#include <cstdio>
#include <variant>

namespace fuhrlog::wirt {

namespace {

// Der Init-Satz traegt keinen Kontext; die Rueckrufe finden den Wirt hierueber.
Wirt* aktiverWirt = nullptr;

// Das Plug-in ruft ueber eine C-Grenze: keine Ausnahme darf zurueck.
void logBruecke(scs::LogTyp typ, const char* text) noexcept {
    try {
        if (aktiverWirt != nullptr) aktiverWirt->log(typ, text);
    } catch (...) {
        // Building the line may have failed for lack of memory, so this prints a literal, which
        // needs no new string.
        std::fputs("wirt: Log-Zeile ohne Speicher verloren\n", stdout);
    }
}

scs::Ergebnis anmeldeBruecke(scs::EreignisId ereignis, scs::EreignisRueckruf rueckruf,
                             void* kontext) noexcept {
    try {
        if (aktiverWirt != nullptr) return aktiverWirt->anmelden(ereignis, rueckruf, kontext);
    } catch (...) {
    }
    return scs::kAllgemeinerFehler;
}

scs::Ergebnis abmeldeBruecke(scs::EreignisId ereignis) noexcept {
    try {
        if (aktiverWirt != nullptr) return aktiverWirt->abmelden(ereignis);
    } catch (...) {
    }
    return scs::kAllgemeinerFehler;
}

std::string fassungText(std::uint32_t fassung) {
    return std::to_string(fassung >> 16) + "." + std::to_string(fassung & 0xFFFFu);
}

// Zeigerliste fuer das Plug-in; gilt, solange liste lebt und nicht veraendert wird.
std::vector<scs::BenannterWert> werteListe(const Attributliste& liste) {
    std::vector<scs::BenannterWert> werte;
    werte.reserve(liste.eintraege.size() + 1);
    for (const Attribut& attribut : liste.eintraege) {
        scs::BenannterWert wert{};
        wert.name = attribut.name.c_str();
        wert.index = attribut.index;
        wert.wert.typ = attribut.typ;
        wert.wert.daten = attribut.daten;
        if (attribut.text) wert.wert.daten.text = attribut.text->c_str();
        werte.push_back(wert);
    }
    // The plug-in gets no length, only a pointer; this entry with nothing set marks the end, also
    // for an empty list.
    werte.push_back(scs::BenannterWert{});
    return werte;
}

Attribut textWert(const char* name, std::string text) {
    Attribut attribut;
    attribut.name = name;
    attribut.typ = scs::kTypText;
    attribut.text = std::move(text);
    return attribut;
}

// feld picks the member of daten and typ names it for the plug-in; the compiler does not check
// that the two agree. Feld is deduced from both feld and wert, hence the casts at the calls.
template <typename Feld>
Attribut zahlWert(const char* name, std::uint32_t typ, Feld scs::WertDaten::*feld, Feld wert) {
    Attribut attribut;
    attribut.name = name;
    attribut.typ = typ;
    attribut.daten.*feld = wert;
    return attribut;
}

// Datensatz nummer des Absturztests: ungerade ein Auftrag, gerade seine Ablieferung, mit den
// Typen, die das Spiel fuer diese Attribute meldet.
Attributliste auftragsListe(std::uint64_t nummer) {
    Attributliste liste{true, {}};
    liste.eintraege.push_back(textWert("source.city", "Start"));
    liste.eintraege.push_back(textWert("destination.city", "Ziel"));
    // The number in the text identifies the record exactly. cargo.mass is a float and does so only
    // up to 16777216; 16777217 is rounded to that value.
    liste.eintraege.push_back(textWert("cargo", "Ladung " + std::to_string(nummer)));
    liste.eintraege.push_back(
        zahlWert("cargo.mass", scs::kTypFloat, &scs::WertDaten::f, static_cast<float>(nummer)));
    return liste;
}

Attributliste ablieferungsListe(std::uint64_t nummer) {
    Attributliste liste{true, {}};
    liste.eintraege.push_back(
        zahlWert("distance.km", scs::kTypFloat, &scs::WertDaten::f, static_cast<float>(nummer)));
    liste.eintraege.push_back(zahlWert("delivery.time", scs::kTypU32, &scs::WertDaten::u32,
                                       static_cast<std::uint32_t>(nummer)));
    liste.eintraege.push_back(
        zahlWert("revenue", scs::kTypS64, &scs::WertDaten::s64, static_cast<std::int64_t>(nummer)));
    liste.eintraege.push_back(zahlWert("cargo.damage", scs::kTypFloat, &scs::WertDaten::f, 0.0f));
    return liste;
}

}  // namespace

// Sofort geleert: ein Absturztest liest mit und darf keine Zeile verlieren.
void zeileAusgeben(const std::string& zeile) noexcept {
    std::fwrite(zeile.data(), 1, zeile.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Callbacks go to the Wirt built last, so only one may exist at a time.
Wirt::Wirt(std::string pluginPfad) : pluginPfad_(std::move(pluginPfad)) {
    aktiverWirt = this;
}

Wirt::~Wirt() {
    // Unloads while aktiverWirt is still set, so calls the plug-in makes during unloading still
    // find the host.
    entladen();
    aktiverWirt = nullptr;
}

void Wirt::log(scs::LogTyp typ, const char* text) {
    // Counted before the line is built, so the error registers even if that throws; auftraege
    // compares this counter.
    if (typ == scs::kLogFehler) ++fehlerMeldungen_;
    zeileAusgeben("[" + std::to_string(typ) + "] " +
                  (text != nullptr ? std::string(text) : "(Nullzeiger)"));
}

scs::Ergebnis Wirt::anmelden(scs::EreignisId ereignis, scs::EreignisRueckruf rueckruf,
                             void* kontext) {
    // Refused attempts count too, and the counter never goes back, so an entry in ablehnungen_
    // matches at most once. A refusal leaves an earlier registration for the same event in place.
    ++anmeldeVersuche_;
    const std::string wofuer = "wirt: Anmeldung fuer Ereignis " + std::to_string(ereignis);
    for (const auto& [nummer, ergebnis] : ablehnungen_) {
        if (nummer == anmeldeVersuche_) {
            zeileAusgeben(wofuer + " abgelehnt (" + std::to_string(ergebnis) + ")");
            return ergebnis;
        }
    }
    for (Anmeldung& alt : anmeldungen_) {
        // Replacing in place keeps at most one entry per event, which anmeldungFuer and abmelden
        // rely on when they stop at the first hit.
        if (alt.ereignis == ereignis) {
            alt.rueckruf = rueckruf;
            alt.kontext = kontext;
            zeileAusgeben(wofuer + " ersetzt die vorige");
            return scs::kErfolg;
        }
    }
    anmeldungen_.push_back({ereignis, rueckruf, kontext});
    zeileAusgeben(wofuer + " angenommen");
    return scs::kErfolg;
}

scs::Ergebnis Wirt::abmelden(scs::EreignisId ereignis) {
    const std::string wofuer = "wirt: Abmeldung fuer Ereignis " + std::to_string(ereignis);
    for (auto stelle = anmeldungen_.begin(); stelle != anmeldungen_.end(); ++stelle) {
        if (stelle->ereignis == ereignis) {
            anmeldungen_.erase(stelle);
            zeileAusgeben(wofuer);
            return scs::kErfolg;
        }
    }
    zeileAusgeben(wofuer + " ohne Anmeldung");
    return scs::kAllgemeinerFehler;
}

bool Wirt::laden() {
    std::string fehler;
    if (!bibliothek_.laden(pluginPfad_, fehler)) {
        std::fprintf(stderr, "fuhrlog-wirt: %s\n", fehler.c_str());
        return false;
    }
    initFunktion_ = reinterpret_cast<InitFunktion>(bibliothek_.symbol("scs_telemetry_init"));
    shutdownFunktion_ =
        reinterpret_cast<ShutdownFunktion>(bibliothek_.symbol("scs_telemetry_shutdown"));
    // Holds the name of each missing export and nullptr for each one found. The first missing name
    // is reported and loading fails, so init and shutdown can call their pointers without a check.
    for (const char* fehlt : {initFunktion_ == nullptr ? "scs_telemetry_init" : nullptr,
                              shutdownFunktion_ == nullptr ? "scs_telemetry_shutdown" : nullptr}) {
        if (fehlt != nullptr) {
            std::fprintf(stderr, "fuhrlog-wirt: Plug-in \"%s\" exportiert \"%s\" nicht\n",
                         pluginPfad_.c_str(), fehlt);
            entladen();
            return false;
        }
    }
    zeileAusgeben("wirt: geladen");
    return true;
}

// Mit der Bibliothek verschwinden auch ihre Rueckrufe.
bool Wirt::entladen() noexcept {
    // Callbacks and function pointers lead into the library's code, so they go before it is
    // released. ablehnungen_ and anmeldeVersuche_ stay, so a refusal set earlier still counts
    // after the next load.
    anmeldungen_.clear();
    initFunktion_ = nullptr;
    shutdownFunktion_ = nullptr;
    return bibliothek_.entladen();
}

// The record lives only for this call. Registrations the plug-in makes inside it are printed
// before the init line, which needs the result.
void Wirt::init(const Init& init) {
    scs::InitSatz satz{};
    satz.spielName = "fuhrlog-wirt";
    satz.spielId = init.spiel.c_str();
    satz.spielFassung = init.fassung;
    satz.log = init.mitLog ? &logBruecke : nullptr;
    satz.anmelden = &anmeldeBruecke;
    satz.abmelden = &abmeldeBruecke;
    const scs::Ergebnis ergebnis = initFunktion_(init.api, &satz);
    zeileAusgeben("wirt: init " + init.spiel + " " + fassungText(init.fassung) + " (API " +
                  fassungText(init.api) + (init.mitLog ? "" : ", ohne Log") + ") -> " +
                  std::to_string(ergebnis));
}

// Nach dem Shutdown vergisst das Spiel die Anmeldungen des Plug-ins selbst.
void Wirt::shutdown() {
    // The list is cleared after the call, so a plug-in that deregisters during shutdown still
    // finds its entries.
    shutdownFunktion_();
    anmeldungen_.clear();
    zeileAusgeben("wirt: shutdown");
}

const Wirt::Anmeldung* Wirt::anmeldungFuer(scs::EreignisId ereignis) const {
    for (const Anmeldung& anmeldung : anmeldungen_) {
        if (anmeldung.ereignis == ereignis) return &anmeldung;
    }
    return nullptr;
}

bool Wirt::zustellen(scs::EreignisId ereignis, const std::string& id, const Attributliste& liste) {
    const Anmeldung* anmeldung = anmeldungFuer(ereignis);
    if (anmeldung == nullptr || anmeldung->rueckruf == nullptr) return false;
    // Must live until the callback returns, as info points into it; the plug-in may use the data
    // only during the call.
    const std::vector<scs::BenannterWert> werte = werteListe(liste);
    const scs::EreignisInfo info{id.c_str(), liste.vorhanden ? werte.data() : nullptr};
    // Callback and context are read before the call and anmeldung is not touched afterwards, so
    // the plug-in may register or deregister inside it.
    anmeldung->rueckruf(ereignis, &info, anmeldung->kontext);
    return true;
}

void Wirt::konfiguration(const Konfiguration& konfiguration) {
    const bool zugestellt =
        zustellen(scs::kEreignisKonfiguration, konfiguration.id, konfiguration.attribute);
    zeileAusgeben("wirt: Konfiguration \"" + konfiguration.id + "\"" +
                  (zugestellt ? " zugestellt" : " nicht zugestellt, keine Anmeldung fuer 5"));
}

void Wirt::spielereignis(const Spielereignis& ereignis) {
    const bool zugestellt =
        zustellen(scs::kEreignisSpielgeschehen, ereignis.id, ereignis.attribute);
    zeileAusgeben("wirt: Ereignis \"" + ereignis.id + "\"" +
                  (zugestellt ? " zugestellt" : " nicht zugestellt, keine Anmeldung fuer 6"));
}

void Wirt::ablehnen(const AnmeldungAblehnen& ablehnen) {
    // Turns the relative number into an absolute one: after 3 attempts, nummer 2 is stored as 5
    // and hits the fifth.
    ablehnungen_.emplace_back(anmeldeVersuche_ + ablehnen.nummer, ablehnen.ergebnis);
}

// Das Plug-in bestaetigt nichts; ein Datensatz gilt als geschrieben, wenn das Ereignis
// zugestellt wurde und das Plug-in dabei keinen Fehler gemeldet hat.
bool Wirt::auftraege(const Auftraege& auftraege) {
    for (std::uint64_t nummer = 1; nummer <= auftraege.anzahl; ++nummer) {
        // Waits between records, not before the first: 3 records mean 2 pauses.
        if (nummer > 1 && auftraege.pauseMs > 0) warten(auftraege.pauseMs);
        const std::uint64_t fehlerVorher = fehlerMeldungen_;
        // Both events need a registration: with only the configuration one, record 1 can pass but
        // record 2 ends the run. An odd anzahl ends on a job without delivery.
        const bool zugestellt =
            nummer % 2 == 1 ? zustellen(scs::kEreignisKonfiguration, "job", auftragsListe(nummer))
                            : zustellen(scs::kEreignisSpielgeschehen, "job.delivered",
                                        ablieferungsListe(nummer));
        const bool bestaetigt = zugestellt && fehlerMeldungen_ == fehlerVorher;
        zeileAusgeben("wirt: Datensatz " + std::to_string(nummer) +
                      (bestaetigt ? " bestaetigt" : " nicht bestaetigt"));
        // Stops at the first failure, so the confirmed numbers run from 1 without a gap.
        if (!bestaetigt) return false;
    }
    return true;
}

int Wirt::spielen(const std::vector<SkriptZeile>& schritte) {
    if (!laden()) return kAusgangPlugin;
    int ausgang = kAusgangGut;
    for (const SkriptZeile& zeile : schritte) {
        const Schritt& schritt = zeile.schritt;
        if (const auto* i = std::get_if<Init>(&schritt))
            init(*i);
        else if (std::holds_alternative<Shutdown>(schritt))
            shutdown();
        else if (const auto* k = std::get_if<Konfiguration>(&schritt))
            konfiguration(*k);
        else if (const auto* e = std::get_if<Spielereignis>(&schritt))
            spielereignis(*e);
        else if (const auto* a = std::get_if<AnmeldungAblehnen>(&schritt))
            ablehnen(*a);
        else if (const auto* f = std::get_if<Auftraege>(&schritt)) {
            // The remaining steps still run, and the exit code stays kAusgangUnbestaetigt unless a
            // later load fails.
            if (!auftraege(*f)) ausgang = kAusgangUnbestaetigt;
        } else if (std::holds_alternative<Entladen>(schritt)) {
            zeileAusgeben(entladen() ? "wirt: entladen"
                                     : "wirt: entladen, bleibt aber im Speicher");
        } else if (std::holds_alternative<Laden>(schritt) && !laden()) {
            // A failed reload ends the session at once, since the function pointers are null and
            // later steps could not call them.
            return kAusgangPlugin;
        }
    }
    return ausgang;
}

}  // namespace fuhrlog::wirt
