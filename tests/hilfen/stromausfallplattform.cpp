/*
 * Models how far written data has got towards the device. schreiben fills the buffer of an open
 * stream, leeren moves that buffer into the content of the entry, and festschreiben raises the
 * mark fest to the length of the content. Directory entries carry a mark of their own, which
 * ordnerFestschreiben sets. The overrides here, except systemText, end in gezaehlt, which can keep
 * a copy of the state after each call. nachAbsturz turns such a copy into what survives a crash,
 * and the result can start a new StromausfallPlattform.
 */
#include "tests/hilfen/stromausfallplattform.h"

#include <algorithm>

namespace fuhrlog::test {

namespace {

// Eigene Regel statt ordnerTeil des Schreibers: ein Fehler dort soll hier nicht gespiegelt
// werden. Die Attrappe kennt nur absolute Pfade mit "/" und ohne doppelte Trenner.
std::string ordnerTeil(const std::string& pfad) {
    // "/a/b" gives "/a", "/a" gives "/", and "/" gives itself, so loops that climb with this
    // function must stop at "/". A name without a separator gives an empty string.
    const std::size_t trenner = pfad.rfind('/');
    if (trenner == std::string::npos) return {};
    return trenner == 0 ? std::string("/") : pfad.substr(0, trenner);
}

// Wie bei einem Absturz: was unter einem verlorenen Eintrag lag, ist nicht mehr erreichbar.
bool erreichbar(const Dateisystem& system, const std::string& pfad, const Absturz& absturz) {
    for (std::string stufe = pfad; stufe != "/" && !stufe.empty(); stufe = ordnerTeil(stufe)) {
        const auto eintrag = system.eintraege.find(stufe);
        if (eintrag == system.eintraege.end()) return false;
        // One unconfirmed step is enough: "/a/b" is lost with "/a" even if its own entry is
        // confirmed. When entries are kept, only a missing step makes the path unreachable.
        if (!eintrag->second.eintragFest && absturz.eintraegeVerlieren) return false;
        if (ordnerTeil(stufe) == stufe) break;
    }
    return true;
}

}  // namespace

Dateisystem nachAbsturz(const Dateisystem& vorher, const Absturz& absturz) {
    Dateisystem nachher;
    for (const auto& [pfad, eintrag] : vorher.eintraege) {
        if (!erreichbar(vorher, pfad, absturz)) continue;
        Dateisystem::Eintrag neu = eintrag;
        // Relies on fest never exceeding the length of the content, or the subtraction would wrap.
        // The methods below keep this rule, and a Dateisystem passed in from outside has to meet
        // it too.
        const std::size_t offen = eintrag.inhalt.size() - eintrag.fest;
        // With 16 bytes of content, 10 of them confirmed, behalteneBytes = 4 leaves 14 bytes and
        // behalteneBytes = 100 leaves all 16. Buffers of open streams are not part of Dateisystem
        // and so are gone in any case.
        neu.inhalt.resize(eintrag.fest + std::min(offen, absturz.behalteneBytes));
        neu.fest = neu.inhalt.size();
        neu.eintragFest = true;
        nachher.eintraege.emplace(pfad, std::move(neu));
    }
    return nachher;
}

// The maximum, not the sum, because nachAbsturz applies behalteneBytes to each file separately.
// Values above this result change nothing more, so trying 0 up to it covers every possible cut.
std::size_t unbestaetigteBytes(const Dateisystem& system) {
    std::size_t groesste = 0;
    for (const auto& [pfad, eintrag] : system.eintraege) {
        groesste = std::max(groesste, eintrag.inhalt.size() - eintrag.fest);
    }
    return groesste;
}

StromausfallPlattform::StromausfallPlattform(Dateisystem anfang) : system_(std::move(anfang)) {
    // Paths are resolved up to "/", so the root must exist even when anfang is empty. An entry
    // already there keeps its place and only has its marks set.
    auto& wurzel = system_.eintraege["/"];
    wurzel.ordner = true;
    wurzel.eintragFest = true;
}

void StromausfallPlattform::ordnerVorhanden(const std::string& pfad) {
    // For "/a/b" this sets up "/a/b" and then "/a"; the root comes from the constructor. Nothing
    // is counted or recorded, so preparing a test leaves aufrufe() alone.
    for (std::string stufe = pfad; stufe != "/" && !stufe.empty(); stufe = ordnerTeil(stufe)) {
        auto& eintrag = system_.eintraege[stufe];
        eintrag.ordner = true;
        eintrag.eintragFest = true;
        if (ordnerTeil(stufe) == stufe) break;
    }
}

// Has to run after the change a call makes, since the copy stands for the state after that call.
// Each copy holds the whole file system, so recording costs memory with every call.
void StromausfallPlattform::gezaehlt() noexcept {
    ++aufrufe_;
    if (!mitschnitt_) return;
    try {
        schnitte_.push_back(system_);
    } catch (...) {
    }
}

// The handle is a number dressed up as a pointer: it must never be dereferenced or given to the C
// library. Numbers start at 1 and are not reused, so a null or closed handle finds no stream and
// yields nullptr.
StromausfallPlattform::Offen* StromausfallPlattform::offen(std::FILE* datei) {
    const auto eintrag = offene_.find(reinterpret_cast<std::uintptr_t>(datei));
    return eintrag == offene_.end() ? nullptr : &eintrag->second;
}

Dateisystem::Eintrag* StromausfallPlattform::datei(const std::string& pfad) {
    const auto eintrag = system_.eintraege.find(pfad);
    if (eintrag == system_.eintraege.end() || eintrag->second.ordner) return nullptr;
    return &eintrag->second;
}

Oeffnung StromausfallPlattform::journalOeffnen(const std::string& pfad, Zugriff zugriff,
                                               std::FILE*& datei,
                                               std::error_code& fehler) noexcept {
    Oeffnung ergebnis = Oeffnung::gescheitert;
    datei = nullptr;
    try {
        const std::string eltern = ordnerTeil(pfad);
        const auto ordner = system_.eintraege.find(eltern.empty() ? "/" : eltern);
        const auto vorhanden = system_.eintraege.find(pfad);
        const bool da = vorhanden != system_.eintraege.end();
        // The parent must be an existing folder. A path that exists must be a file, and one that
        // does not is created unless the access is lesen.
        const bool geht = ordner != system_.eintraege.end() && ordner->second.ordner &&
                          (da ? !vorhanden->second.ordner : zugriff != Zugriff::lesen);
        if (geht) {
            // Leaves an existing entry untouched. A new one starts with eintragFest false, so a
            // crash can take the file, however well its bytes are confirmed, until
            // ordnerFestschreiben is called for its folder.
            system_.eintraege.try_emplace(pfad);
            const std::uintptr_t nummer = naechsteNummer_++;
            offene_.emplace(nummer, Offen{pfad, {}});
            datei = reinterpret_cast<std::FILE*>(nummer);
            ergebnis = da ? Oeffnung::geoeffnet : Oeffnung::angelegt;
        } else {
            fehler = std::make_error_code(std::errc::no_such_file_or_directory);
        }
    } catch (...) {
        fehler = std::make_error_code(std::errc::not_enough_memory);
        ergebnis = Oeffnung::gescheitert;
    }
    gezaehlt();
    return ergebnis;
}

bool StromausfallPlattform::lesen(std::FILE* datei, std::uint64_t versatz, char* puffer,
                                  std::size_t laenge, std::size_t& gelesen) noexcept {
    const Dateisystem::Eintrag* quelle = nullptr;
    if (Offen* strom = offen(datei)) quelle = this->datei(strom->pfad);
    if (quelle != nullptr) {
        // An offset past the end is clamped, which also keeps copy from throwing. With 10 bytes of
        // content, versatz 8 and laenge 5 give 2 bytes; versatz 20 gives 0 bytes and still returns
        // true, which is how the end of the file shows. Bytes still in a stream's buffer are not
        // seen.
        const std::size_t ab = std::min<std::uint64_t>(versatz, quelle->inhalt.size());
        gelesen = std::min(laenge, quelle->inhalt.size() - ab);
        quelle->inhalt.copy(puffer, gelesen, ab);
    }
    gezaehlt();
    return quelle != nullptr;
}

bool StromausfallPlattform::groesse(std::FILE* datei, std::uint64_t& bytes) noexcept {
    const Dateisystem::Eintrag* quelle = nullptr;
    if (Offen* strom = offen(datei)) quelle = this->datei(strom->pfad);
    if (quelle != nullptr) bytes = quelle->inhalt.size();
    gezaehlt();
    return quelle != nullptr;
}

bool StromausfallPlattform::kuerzen(std::FILE* datei, std::uint64_t laenge,
                                    std::error_code& fehler) noexcept {
    Dateisystem::Eintrag* ziel = nullptr;
    if (Offen* strom = offen(datei)) ziel = this->datei(strom->pfad);
    bool gekuerzt = false;
    if (ziel == nullptr) {
        fehler = std::make_error_code(std::errc::bad_file_descriptor);
    } else if (laenge > ziel->inhalt.size()) {
        fehler = std::make_error_code(std::errc::invalid_argument);
    } else {
        // Wie die echten Plattformen: gekuerzt und festgeschrieben in einem.
        ziel->inhalt.resize(static_cast<std::size_t>(laenge));
        // Lowers the mark along with the content, which keeps fest within its length.
        ziel->fest = ziel->inhalt.size();
        gekuerzt = true;
    }
    gezaehlt();
    return gekuerzt;
}

std::string StromausfallPlattform::inhalt(const std::string& pfad) const {
    const auto eintrag = system_.eintraege.find(pfad);
    return eintrag == system_.eintraege.end() ? std::string() : eintrag->second.inhalt;
}

std::size_t StromausfallPlattform::schreiben(std::FILE* datei, const char* daten,
                                             std::size_t laenge) noexcept {
    std::size_t geschrieben = 0;
    if (Offen* strom = offen(datei)) {
        try {
            // The bytes reach only the buffer of this stream, so lesen, groesse and inhalt do not
            // show them before leeren or schliessen. A failed append leaves the buffer as it was,
            // matching the reported 0.
            strom->puffer.append(daten, laenge);
            geschrieben = laenge;
        } catch (...) {
        }
    }
    gezaehlt();
    return geschrieben;
}

bool StromausfallPlattform::leeren(std::FILE* datei) noexcept {
    bool geleert = false;
    Offen* strom = offen(datei);
    if (strom != nullptr) {
        if (Dateisystem::Eintrag* ziel = this->datei(strom->pfad)) {
            try {
                // The buffer is cleared only after the append has succeeded. If memory runs out,
                // the bytes stay there for another attempt and none enter the content twice. fest
                // does not move, so a crash can still take them.
                ziel->inhalt += strom->puffer;
                strom->puffer.clear();
                geleert = true;
            } catch (...) {
            }
        }
    }
    gezaehlt();
    return geleert;
}

bool StromausfallPlattform::festschreiben(std::FILE* datei) noexcept {
    bool fest = false;
    if (Offen* strom = offen(datei)) {
        if (Dateisystem::Eintrag* ziel = this->datei(strom->pfad)) {
            // Confirms only what is already in the content. Bytes still in the buffer are left
            // out, so leeren has to come first; the directory entry needs its own
            // ordnerFestschreiben.
            ziel->fest = ziel->inhalt.size();
            fest = true;
        }
    }
    gezaehlt();
    return fest;
}

void StromausfallPlattform::schliessen(std::FILE* datei) noexcept {
    if (Offen* strom = offen(datei)) {
        if (Dateisystem::Eintrag* ziel = this->datei(strom->pfad)) {
            try {
                // Closing empties the buffer into the content but confirms nothing, so bytes
                // written since the last festschreiben can still be lost in a crash.
                ziel->inhalt += strom->puffer;
            } catch (...) {
            }
        }
        offene_.erase(reinterpret_cast<std::uintptr_t>(datei));
    }
    gezaehlt();
}

bool StromausfallPlattform::gibtEs(const std::string& pfad) noexcept {
    const bool da = system_.eintraege.count(pfad) != 0;
    gezaehlt();
    return da;
}

bool StromausfallPlattform::istOrdner(const std::string& pfad) noexcept {
    const auto eintrag = system_.eintraege.find(pfad);
    const bool ordner = eintrag != system_.eintraege.end() && eintrag->second.ordner;
    gezaehlt();
    return ordner;
}

bool StromausfallPlattform::ordnerErstellen(const std::string& pfad,
                                            std::error_code& fehler) noexcept {
    bool erstellt = false;
    try {
        const auto eltern = system_.eintraege.find(ordnerTeil(pfad));
        // An existing path is reported first, whether it is a file or a folder. Otherwise the
        // parent must already exist, since only one level is created.
        if (system_.eintraege.count(pfad) != 0) {
            fehler = std::make_error_code(std::errc::file_exists);
        } else if (eltern == system_.eintraege.end() || !eltern->second.ordner) {
            fehler = std::make_error_code(std::errc::no_such_file_or_directory);
        } else {
            system_.eintraege[pfad].ordner = true;
            erstellt = true;
        }
    } catch (...) {
        fehler = std::make_error_code(std::errc::not_enough_memory);
    }
    gezaehlt();
    return erstellt;
}

bool StromausfallPlattform::ordnerFestschreiben(const std::string& pfad) noexcept {
    const auto ordner = system_.eintraege.find(pfad);
    const bool da = ordner != system_.eintraege.end() && ordner->second.ordner;
    if (da) {
        for (auto& [name, eintrag] : system_.eintraege) {
            // Confirms the direct children only: a call for "/a" covers "/a/b" but not "/a/b/c".
            // The entry of the folder itself belongs to its parent and needs a call there. The
            // name test leaves out "/", which is its own parent.
            if (name != pfad && ordnerTeil(name) == pfad) eintrag.eintragFest = true;
        }
    }
    gezaehlt();
    return da;
}

// The state must never be zero, because the shifts would then yield zero forever; from a nonzero
// start they cannot reach it. Every instance begins with the same state and so delivers the same
// sequence.
bool StromausfallPlattform::zufallsZahl(std::uint32_t& wert) noexcept {
    // xorshift: verschieden genug fuer Kennungen, gleich in jedem Lauf.
    zufall_ ^= zufall_ << 13;
    zufall_ ^= zufall_ >> 17;
    zufall_ ^= zufall_ << 5;
    wert = zufall_;
    gezaehlt();
    return true;
}

std::string StromausfallPlattform::systemText(const std::error_code& fehler) {
    return fehler.message();
}

}  // namespace fuhrlog::test
