// Eine Plattform fuer Tests: reicht alles an die echte weiter, zaehlt jeden Aufruf und laesst
// auf Befehl den k-ten Aufruf einer Art scheitern.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "protokoll/plattform.h"

namespace fuhrlog::test {

enum class Aufruf : std::size_t {
    journalOeffnen,
    sperren,
    lesen,
    groesse,
    kuerzen,
    schreiben,
    leeren,
    festschreiben,
    schliessen,
    gibtEs,
    istOrdner,
    ordnerErstellen,
    ordnerFestschreiben,
    zufallsZahl,
    neueDatei,
    umbenennen,
    entfernen,
    anzahl
};

const char* aufrufName(Aufruf aufruf);

inline constexpr std::size_t kAufrufArten = static_cast<std::size_t>(Aufruf::anzahl);

class StoerPlattform final : public Plattform {
  public:
    explicit StoerPlattform(Plattform& echt = systemPlattform()) : echt_(echt) {}

    // Der k-te Aufruf (ab 1) dieser Art scheitert, ebenso alle spaeteren, wenn dauerhaft.
    void scheitern(Aufruf aufruf, std::size_t k, bool dauerhaft = false);
    // Der k-te Aufruf ueberhaupt (ab 1), gleich welcher Art, scheitert.
    void scheiternGesamt(std::size_t k);
    // Ein scheiterndes schreiben schreibt vorher so viele Bytes wirklich (ein halber Datensatz).
    void teilweiseSchreiben(std::size_t bytes) { teilBytes_ = bytes; }
    // Der k-te systemText-Aufruf (ab 1) wirft std::bad_alloc, als ginge der Speicher aus.
    void systemTextWirft(std::size_t k) { textWirftK_ = k; }
    // Das Oeffnen meldet keineDatei, als stuende eine Pipe am Pfad.
    void alsPipe() { pipe_ = true; }
    // Nach dem k-ten lesen (ab 1) haengt ein anderer diese Bytes an die Datei am Pfad.
    void waehrendDesLesensAnhaengen(std::size_t k, std::string pfad, std::string bytes) {
        anhaengenNachK_ = k;
        fremdPfad_ = std::move(pfad);
        fremdeBytes_ = std::move(bytes);
    }

    std::size_t anzahl(Aufruf aufruf) const { return zaehler_[index(aufruf)]; }
    std::size_t gesamt() const { return gesamt_; }
    const std::vector<std::string>& festgeschriebeneOrdner() const { return ordner_; }
    const std::vector<Aufruf>& verlauf() const { return verlauf_; }

    Oeffnung journalOeffnen(const std::string& pfad, Zugriff zugriff, std::FILE*& datei,
                            std::error_code& fehler) noexcept override;
    bool lesen(std::FILE* datei, std::uint64_t versatz, char* puffer, std::size_t laenge,
               std::size_t& gelesen) noexcept override;
    bool groesse(std::FILE* datei, std::uint64_t& bytes) noexcept override;
    Sperre sperren(std::FILE* datei, std::error_code& fehler) noexcept override;
    bool kuerzen(std::FILE* datei, std::uint64_t laenge, std::error_code& fehler) noexcept override;
    std::size_t schreiben(std::FILE* datei, const char* daten,
                          std::size_t laenge) noexcept override;
    bool leeren(std::FILE* datei) noexcept override;
    bool festschreiben(std::FILE* datei) noexcept override;
    void schliessen(std::FILE* datei) noexcept override;
    bool gibtEs(const std::string& pfad) noexcept override;
    bool istOrdner(const std::string& pfad) noexcept override;
    bool ordnerErstellen(const std::string& pfad, std::error_code& fehler) noexcept override;
    bool ordnerFestschreiben(const std::string& pfad) noexcept override;
    bool zufallsZahl(std::uint32_t& wert) noexcept override;
    bool neueDatei(const std::string& pfad, std::FILE*& datei,
                   std::error_code& fehler) noexcept override;
    bool umbenennen(const std::string& quelle, const std::string& ziel,
                    std::error_code& fehler) noexcept override;
    bool entfernen(const std::string& pfad, std::error_code& fehler) noexcept override;
    bool offeneDateiErsetzbar() const noexcept override { return echt_.offeneDateiErsetzbar(); }
    std::string systemText(const std::error_code& fehler) override;

  private:
    static constexpr std::size_t index(Aufruf a) { return static_cast<std::size_t>(a); }
    // Zaehlt den Aufruf; true, wenn er scheitern soll.
    bool zaehlen(Aufruf aufruf) noexcept;

    struct Plan {
        std::size_t k = 0;
        bool dauerhaft = false;
    };

    Plattform& echt_;
    std::array<std::size_t, kAufrufArten> zaehler_{};
    std::array<Plan, kAufrufArten> plaene_{};
    std::size_t gesamt_ = 0;
    std::size_t gesamtK_ = 0;
    std::size_t teilBytes_ = 0;
    std::size_t textWirftK_ = 0;
    std::size_t textAufrufe_ = 0;
    bool pipe_ = false;
    std::size_t anhaengenNachK_ = 0;
    std::string fremdPfad_;
    std::string fremdeBytes_;
    std::vector<std::string> ordner_;
    std::vector<Aufruf> verlauf_;
};

}  // namespace fuhrlog::test
