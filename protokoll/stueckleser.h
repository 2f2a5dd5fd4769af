// Das Stueck einer Quelle im Speicher, und eine Zeile, die laenger ist als ein Stueck, als
// Eingabe des Parsers. Nur fuer die Durchsicht.
#pragma once

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "protokoll/durchsicht.h"

namespace fuhrlog::stueckweise {

// Der Kern kopiert in einen Puffer, der 16 Bytes neben einer Seitengrenze beginnt (wie ein
// frisch angeforderter grosser Block), auf manchen Maschinen ein Mehrfaches langsamer als an
// einer Seitengrenze. Von Hand ausgerichtet: aligned_alloc kennt das alte glibc nicht.
inline constexpr std::size_t kPufferAusrichtung = 4096;

class AusgerichteterPuffer {
  public:
    explicit AusgerichteterPuffer(std::size_t groesse)
        : speicher_(std::make_unique_for_overwrite<char[]>(groesse + kPufferAusrichtung)) {
        void* anfang = speicher_.get();
        std::size_t platz = groesse + kPufferAusrichtung;
        daten_ = static_cast<char*>(std::align(kPufferAusrichtung, groesse, anfang, platz));
    }

    char* get() const { return daten_; }
    char operator[](std::size_t stelle) const { return daten_[stelle]; }

  private:
    std::unique_ptr<char[]> speicher_;
    char* daten_;
};

// Das Stueck im Speicher und wo es in der Quelle steht.
class Leser {
  public:
    Leser(const Lesefunktion& lesen, std::size_t stueck)
        : lesen_(lesen), groesse_(stueck), puffer_(stueck) {}

    // true, solange an der Stelle ein Byte steht; laedt das naechste Stueck, wenn noetig.
    bool bereit() { return pos_ < laenge_ || nachladen(); }
    const char* hier() const { return puffer_.get() + pos_; }
    std::size_t uebrig() const { return laenge_ - pos_; }
    const char* stueckEnde() const { return puffer_.get() + laenge_; }
    char byte() const { return puffer_[pos_]; }
    void vor(std::size_t n) { pos_ += n; }
    std::size_t stelle() const { return basis_ + pos_; }
    bool gescheitert() const { return gescheitert_; }
    // Das Stueck ist voll und die Stelle nicht sein Anfang: ab ihr gelesen, faende es mehr.
    bool lohntNeuesStueck() const { return laenge_ == groesse_ && pos_ > 0; }

    // Ein neues Stueck ab stelle, die schon einmal gelesen war.
    bool springen(std::size_t stelle) {
        basis_ = stelle;
        pos_ = laenge_ = 0;
        ende_ = gescheitert_ = false;
        return nachladen();
    }

    // Ueberspringt alles bis vor den naechsten Zeilenvorschub, ohne es anzusehen; false: es
    // kommt keiner mehr, der Leser steht am Ende.
    bool zumZeilenvorschub() {
        while (bereit()) {
            const void* lf = std::memchr(hier(), '\n', uebrig());
            if (lf != nullptr) {
                pos_ = static_cast<std::size_t>(static_cast<const char*>(lf) - puffer_.get());
                return true;
            }
            pos_ = laenge_;
        }
        return false;
    }

  private:
    bool nachladen() {
        if (ende_) return false;
        basis_ += laenge_;
        pos_ = laenge_ = 0;
        std::size_t gelesen = 0;
        if (!lesen_(basis_, puffer_.get(), groesse_, gelesen) || gelesen > groesse_) {
            gescheitert_ = ende_ = true;
            return false;
        }
        if (gelesen == 0) {
            ende_ = true;
            return false;
        }
        laenge_ = gelesen;
        return true;
    }

    const Lesefunktion& lesen_;
    std::size_t groesse_;
    AusgerichteterPuffer puffer_;
    std::size_t basis_ = 0;
    std::size_t pos_ = 0;
    std::size_t laenge_ = 0;
    bool ende_ = false;
    bool gescheitert_ = false;
};

// Eine Zeile, die laenger ist als ein Stueck, Byte fuer Byte bis vor ihren Zeilenvorschub;
// merkt sich dabei, ob sie leer ist und wo ihr erstes NUL-Byte steht.
class Zeilenstrom {
  public:
    explicit Zeilenstrom(Leser& leser) : leser_(leser) {}

    bool amEnde() { return !leser_.bereit() || leser_.byte() == '\n'; }
    char aktuell() const { return leser_.byte(); }
    void weiter() {
        ansehen(leser_.hier(), 1);
        leser_.vor(1);
    }
    // Der Rest bis vor den Zeilenvorschub, stueckweise.
    void ausschoepfen() {
        while (leser_.bereit()) {
            const char* anfang = leser_.hier();
            const void* lf = std::memchr(anfang, '\n', leser_.uebrig());
            const std::size_t laenge =
                lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - anfang)
                              : leser_.uebrig();
            ansehen(anfang, laenge);
            leser_.vor(laenge);
            if (lf != nullptr) return;
        }
    }
    bool nurLeerraum() const { return nurLeerraum_; }
    std::optional<std::size_t> nul() const { return nul_; }

  private:
    void ansehen(const char* bytes, std::size_t laenge) {
        const std::string_view teil(bytes, laenge);
        if (nurLeerraum_ && teil.find_first_not_of(" \t\r") != std::string_view::npos)
            nurLeerraum_ = false;
        if (!nul_) {
            const std::size_t stelle = teil.find('\0');
            if (stelle != std::string_view::npos) nul_ = leser_.stelle() + stelle;
        }
    }

    Leser& leser_;
    bool nurLeerraum_ = true;
    std::optional<std::size_t> nul_;
};

// Was der Parser von einem Zeilenstrom sieht: sein Ende ist der Zeilenvorschub.
class ZeilenIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    ZeilenIterator() = default;
    explicit ZeilenIterator(Zeilenstrom& strom) : strom_(&strom) {}

    char operator*() const { return strom_->aktuell(); }
    ZeilenIterator& operator++() {
        strom_->weiter();
        return *this;
    }
    ZeilenIterator operator++(int) {
        ZeilenIterator vorher = *this;
        strom_->weiter();
        return vorher;
    }
    bool operator==(const ZeilenIterator& anderer) const { return fertig() == anderer.fertig(); }

  private:
    bool fertig() const { return strom_ == nullptr || strom_->amEnde(); }

    Zeilenstrom* strom_ = nullptr;
};

}  // namespace fuhrlog::stueckweise
