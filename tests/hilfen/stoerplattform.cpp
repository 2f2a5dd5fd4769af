/*
 * Puts planned failures between a caller and a wrapped Plattform. The overrides defined here,
 * apart from systemText, first ask zaehlen, which advances the counters, logs the kind of call and
 * checks it against the plans from scheitern and scheiternGesamt. On true they report failure in
 * the form their signature allows, mostly without reaching echt_; otherwise they forward the call.
 * The counters are never reset, so k counts from the construction of the object and not from the
 * moment a plan is set.
 */
#include "tests/hilfen/stoerplattform.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace fuhrlog::test {

namespace {

// Ein Fehlercode, den jede Plattform in Text fassen kann.
std::error_code eingespeisterFehler() {
    return std::make_error_code(std::errc::io_error);
}

}  // namespace

// The table follows the order of the enum Aufruf, so a new kind needs its name at the same
// position in both. Aufruf::anzahl has no name and must not be passed, since its index lies just
// past the end.
const char* aufrufName(Aufruf aufruf) {
    static constexpr const char* namen[] = {"journalOeffnen",
                                            "sperren",
                                            "lesen",
                                            "groesse",
                                            "kuerzen",
                                            "schreiben",
                                            "leeren",
                                            "festschreiben",
                                            "schliessen",
                                            "gibtEs",
                                            "istOrdner",
                                            "ordnerErstellen",
                                            "ordnerFestschreiben",
                                            "zufallsZahl",
                                            "neueDatei",
                                            "umbenennen",
                                            "entfernen"};
    return namen[static_cast<std::size_t>(aufruf)];
}

void StoerPlattform::scheitern(Aufruf aufruf, std::size_t k, bool dauerhaft) {
    // A new plan replaces the earlier one of the same kind, and k = 0 cancels it. If the count has
    // already passed k, only a plan with dauerhaft still takes effect.
    plaene_[index(aufruf)] = Plan{k, dauerhaft};
}

void StoerPlattform::scheiternGesamt(std::size_t k) {
    gesamtK_ = k;
}

bool StoerPlattform::zaehlen(Aufruf aufruf) noexcept {
    const std::size_t n = ++zaehler_[index(aufruf)];
    ++gesamt_;
    // The function is noexcept, so a push_back that runs out of memory must not escape. The log
    // then lacks this call, but both counters have already moved and the plans stay exact.
    try {
        verlauf_.push_back(aufruf);
    } catch (...) {
    }
    const Plan& plan = plaene_[index(aufruf)];
    // With k = 2, call 1 passes and call 2 fails; call 3 fails only if dauerhaft is set.
    const bool artScheitert = plan.k != 0 && (n == plan.k || (plan.dauerhaft && n > plan.k));
    return artScheitert || (gesamtK_ != 0 && gesamt_ == gesamtK_);
}

Oeffnung StoerPlattform::journalOeffnen(const std::string& pfad, Zugriff zugriff, std::FILE*& datei,
                                        std::error_code& fehler) noexcept {
    datei = nullptr;
    if (zaehlen(Aufruf::journalOeffnen)) {
        fehler = eingespeisterFehler();
        return Oeffnung::gescheitert;
    }
    // Checked after zaehlen, so a planned failure takes precedence over the pipe answer and the
    // attempt is counted either way.
    if (pipe_) return Oeffnung::keineDatei;
    return echt_.journalOeffnen(pfad, zugriff, datei, fehler);
}

bool StoerPlattform::lesen(std::FILE* datei, std::uint64_t versatz, char* puffer,
                           std::size_t laenge, std::size_t& gelesen) noexcept {
    if (zaehlen(Aufruf::lesen)) return false;
    const bool gelungen = echt_.lesen(datei, versatz, puffer, laenge, gelesen);
    // zaehlen has already counted this read, so the comparison is with its own number, and the
    // default 0 never matches. The append comes after the real read, so this call still delivers
    // the old content and only later calls can meet the added bytes. It uses echt_ directly and
    // therefore shifts no counter.
    if (anzahl(Aufruf::lesen) == anhaengenNachK_) {
        std::FILE* fremd = nullptr;
        std::error_code code;
        if (echt_.journalOeffnen(fremdPfad_, Zugriff::lesenUndAnhaengen, fremd, code) ==
            Oeffnung::geoeffnet) {
            echt_.schreiben(fremd, fremdeBytes_.data(), fremdeBytes_.size());
            echt_.schliessen(fremd);
        }
    }
    return gelungen;
}

bool StoerPlattform::groesse(std::FILE* datei, std::uint64_t& bytes) noexcept {
    if (zaehlen(Aufruf::groesse)) return false;
    return echt_.groesse(datei, bytes);
}

bool StoerPlattform::kuerzen(std::FILE* datei, std::uint64_t laenge,
                             std::error_code& fehler) noexcept {
    if (zaehlen(Aufruf::kuerzen)) {
        fehler = eingespeisterFehler();
        return false;
    }
    return echt_.kuerzen(datei, laenge, fehler);
}

Sperre StoerPlattform::sperren(std::FILE* datei, std::error_code& fehler) noexcept {
    if (zaehlen(Aufruf::sperren)) {
        fehler = eingespeisterFehler();
        return Sperre::gescheitert;
    }
    return echt_.sperren(datei, fehler);
}

std::size_t StoerPlattform::schreiben(std::FILE* datei, const char* daten,
                                      std::size_t laenge) noexcept {
    if (zaehlen(Aufruf::schreiben)) {
        // The part stays at least one byte short of the whole, so a failed write is never
        // complete. For laenge 10, a teilBytes_ of 4 writes 4 bytes and one of 50 writes 9; for
        // laenge 1 or 0 nothing is written.
        const std::size_t teil = std::min(teilBytes_, laenge > 0 ? laenge - 1 : 0);
        if (teil == 0) return 0;
        const std::size_t geschrieben = echt_.schreiben(datei, daten, teil);
        // Passes the fragment on from the stream's buffer at once. The call goes to echt_, so it
        // is neither counted nor subject to a plan.
        echt_.leeren(datei);
        return geschrieben;
    }
    return echt_.schreiben(datei, daten, laenge);
}

bool StoerPlattform::leeren(std::FILE* datei) noexcept {
    if (zaehlen(Aufruf::leeren)) return false;
    return echt_.leeren(datei);
}

bool StoerPlattform::festschreiben(std::FILE* datei) noexcept {
    if (zaehlen(Aufruf::festschreiben)) return false;
    return echt_.festschreiben(datei);
}

void StoerPlattform::schliessen(std::FILE* datei) noexcept {
    // The result is ignored because closing cannot report failure, and skipping the real close
    // would leave the file open. A scheiternGesamt whose k falls on this call therefore has no
    // effect.
    zaehlen(Aufruf::schliessen);
    echt_.schliessen(datei);
}

bool StoerPlattform::neueDatei(const std::string& pfad, std::FILE*& datei,
                               std::error_code& fehler) noexcept {
    datei = nullptr;
    if (zaehlen(Aufruf::neueDatei)) {
        fehler = eingespeisterFehler();
        return false;
    }
    return echt_.neueDatei(pfad, datei, fehler);
}

bool StoerPlattform::umbenennen(const std::string& quelle, const std::string& ziel,
                                std::error_code& fehler) noexcept {
    if (zaehlen(Aufruf::umbenennen)) {
        fehler = eingespeisterFehler();
        return false;
    }
    return echt_.umbenennen(quelle, ziel, fehler);
}

bool StoerPlattform::entfernen(const std::string& pfad, std::error_code& fehler) noexcept {
    if (zaehlen(Aufruf::entfernen)) {
        fehler = eingespeisterFehler();
        return false;
    }
    return echt_.entfernen(pfad, fehler);
}

bool StoerPlattform::gibtEs(const std::string& pfad) noexcept {
    // There is no error code here, so to the caller a planned failure looks the same as a path
    // that does not exist.
    if (zaehlen(Aufruf::gibtEs)) return false;
    return echt_.gibtEs(pfad);
}

bool StoerPlattform::istOrdner(const std::string& pfad) noexcept {
    if (zaehlen(Aufruf::istOrdner)) return false;
    return echt_.istOrdner(pfad);
}

bool StoerPlattform::ordnerErstellen(const std::string& pfad, std::error_code& fehler) noexcept {
    if (zaehlen(Aufruf::ordnerErstellen)) {
        fehler = eingespeisterFehler();
        return false;
    }
    return echt_.ordnerErstellen(pfad, fehler);
}

bool StoerPlattform::ordnerFestschreiben(const std::string& pfad) noexcept {
    if (zaehlen(Aufruf::ordnerFestschreiben)) return false;
    try {
        // Only calls that pass the plan are listed, in call order. The catch keeps a lack of
        // memory from leaving the noexcept function.
        ordner_.push_back(pfad);
    } catch (...) {
    }
    return echt_.ordnerFestschreiben(pfad);
}

bool StoerPlattform::zufallsZahl(std::uint32_t& wert) noexcept {
    if (zaehlen(Aufruf::zufallsZahl)) return false;
    return echt_.zufallsZahl(wert);
}

std::string StoerPlattform::systemText(const std::error_code& fehler) {
    // This counter is separate from zaehlen, so asking for texts does not shift the k of
    // scheiternGesamt. The method is not noexcept, so the exception can reach the caller.
    if (++textAufrufe_ == textWirftK_) throw std::bad_alloc();
    return echt_.systemText(fehler);
}

}  // namespace fuhrlog::test
