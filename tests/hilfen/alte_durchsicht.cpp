// Die Durchsicht, wie sie vor der schnellen war, unveraendert bis auf den Namensraum: der
// Massstab, an dem der Fuzzer die neue misst, und die alte Zeile der Messtabelle.
#include "tests/hilfen/alte_durchsicht.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

#include "protokoll/auftragsschluessel.h"
#include "protokoll/felder_sax.h"
#include "protokoll/jsontext.h"
#include "protokoll/meldetext.h"
#include "protokoll/zeilenformat.h"

namespace fuhrlog::alt {

namespace {

bool istLeerzeile(std::string_view zeile) {
    return zeile.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::string unbrauchbar(std::string_view grund) {
    return "Die Datei enthaelt eine vollstaendige, aber unbrauchbare Zeile (" + std::string(grund) +
           "). Es wird nichts geschrieben und nichts geaendert.";
}

// Die Texte eines Auftrags; fehlt einer, gilt er als leer.
bool auftragsText(const Feldwert& feld, std::string_view name, std::string& ziel,
                  std::string& grund) {
    if (feld.typ == Feldwert::Typ::fehlt) {
        ziel.clear();
        return true;
    }
    if (feld.typ != Feldwert::Typ::text) {
        grund = "Feld \"" + std::string(name) + "\" ist kein Text";
        return false;
    }
    ziel = feld.text;
    return true;
}

struct Auftragsfelder {
    std::string von, nach, ladung, karte;
    std::int64_t masseKg = 0;
};

bool auftragLesen(const Zeilenfelder& felder, Auftragsfelder& auftrag, std::string& grund) {
    if (!auftragsText(felder.von, "von", auftrag.von, grund) ||
        !auftragsText(felder.nach, "nach", auftrag.nach, grund) ||
        !auftragsText(felder.ladung, "ladung", auftrag.ladung, grund) ||
        !auftragsText(felder.karte, "karte", auftrag.karte, grund))
        return false;
    auftrag.masseKg = 0;
    if (felder.masseKg.typ != Feldwert::Typ::fehlt) {
        if (!felder.masseKg.istZahl()) {
            grund = "Feld \"masseKg\" ist keine Zahl";
            return false;
        }
        auftrag.masseKg = ganzzahlAus(felder.masseKg);
    }
    return true;
}

// Das Stueck im Speicher und wo es in der Quelle steht.
class Leser {
  public:
    Leser(const Lesefunktion& lesen, std::size_t stueck)
        : lesen_(lesen),
          groesse_(stueck),
          puffer_(std::make_unique_for_overwrite<char[]>(stueck)) {}

    // true, solange an der Stelle ein Byte steht; laedt das naechste Stueck, wenn noetig.
    bool bereit() { return pos_ < laenge_ || nachladen(); }
    const char* hier() const { return puffer_.get() + pos_; }
    std::size_t uebrig() const { return laenge_ - pos_; }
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
    std::unique_ptr<char[]> puffer_;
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

class Durchseher {
  public:
    Durchseher(Durchsicht& ergebnis, std::string& fehler, const ZeilenBeobachter& beobachter)
        : ergebnis_(ergebnis), fehler_(fehler), beobachter_(beobachter) {
        ergebnis_ = Durchsicht{};
    }

    bool lesen(Leser& leser) {
        while (leser.bereit()) {
            const std::size_t anfang = leser.stelle();
            ++nummer_;
            bool weiter = true;
            switch (zeileFinden(leser, anfang)) {
                case Lage::imStueck: {
                    const auto* lf =
                        static_cast<const char*>(std::memchr(leser.hier(), '\n', leser.uebrig()));
                    const std::string_view zeile(leser.hier(),
                                                 static_cast<std::size_t>(lf - leser.hier()));
                    weiter = ganzeZeile(zeile, anfang);
                    leser.vor(zeile.size() + 1);
                    break;
                }
                case Lage::ueberStuecke:
                    if (zeileImFluss(leser, anfang, weiter)) break;
                    [[fallthrough]];
                case Lage::rest:
                    // Kein Zeilenvorschub mehr: der Rest, was auch immer er haelt.
                    if (leser.gescheitert()) return lesefehler(leser);
                    ergebnis_.gelesen = leser.stelle();
                    ergebnis_.vollstaendigeLaenge = anfang;
                    return abschliessen();
            }
            if (!weiter) {
                ergebnis_.gelesen = leser.stelle();
                return false;
            }
        }
        if (leser.gescheitert()) return lesefehler(leser);
        ergebnis_.gelesen = leser.stelle();
        ergebnis_.vollstaendigeLaenge = leser.stelle();
        return abschliessen();
    }

  private:
    bool lesefehler(const Leser& leser) {
        ergebnis_.lesefehler = true;
        ergebnis_.gelesen = leser.stelle();
        return false;
    }

    // Nach der groessten Nummer kaeme 0; die naechste Zeile machte die Datei unlesbar. Das gilt
    // der ganzen Datei; die Stelle ist die Zeile mit dieser Nummer.
    bool abschliessen() {
        offenenAuftragEintragen();
        if (ergebnis_.letzteNummer != std::numeric_limits<std::uint64_t>::max()) return true;
        fehler_ = "Die laufende Nummer der Datei hat schon ihren groessten Wert (" +
                  ganzzahlText(ergebnis_.letzteNummer) +
                  "). Es wird nichts geschrieben und nichts geaendert.";
        ergebnis_.fehlerZeile = letzteZeile_;
        ergebnis_.fehlerVersatz = ergebnis_.fehlerStelle = letzterVersatz_;
        return false;
    }

    bool ganzeZeile(std::string_view zeile, std::size_t anfang) {
        if (istLeerzeile(zeile)) return true;
        std::size_t stelle = 0;
        if (!alt::zeileLesen(zeile, felder_, kopf_, grund_, stelle)) {
            return ablehnen(unbrauchbar(grund_), anfang, anfang + stelle);
        }
        return anwenden(anfang);
    }

    enum class Lage { imStueck, ueberStuecke, rest };

    // Wo die Zeile ab anfang endet, bevor irgendein Byte von ihr geparst wird: der Rest wird nie
    // geparst, und ein langer Text darin kostete sonst ein Vielfaches seiner Laenge. imStueck:
    // ihr Zeilenvorschub steht im Stueck, das an ihr beginnt; ueberStuecke: sie ist laenger als
    // ein Stueck, der Leser steht an ihrem Anfang; rest: es folgt kein Zeilenvorschub mehr.
    Lage zeileFinden(Leser& leser, std::size_t anfang) {
        if (std::memchr(leser.hier(), '\n', leser.uebrig()) != nullptr) return Lage::imStueck;
        // Meist reicht die Zeile nur ueber das Stueck hinaus; ab ihrem Anfang passt sie ganz.
        if (leser.lohntNeuesStueck()) {
            if (!leser.springen(anfang)) return Lage::rest;
            if (std::memchr(leser.hier(), '\n', leser.uebrig()) != nullptr) return Lage::imStueck;
        }
        if (!leser.zumZeilenvorschub()) return Lage::rest;
        if (!leser.springen(anfang)) return Lage::rest;
        return std::memchr(leser.hier(), '\n', leser.uebrig()) != nullptr ? Lage::imStueck
                                                                          : Lage::ueberStuecke;
    }

    // false: die Zeile hat keinen Zeilenvorschub mehr (oder das Lesen scheiterte). Sonst steht
    // der Leser hinter ihrem Zeilenvorschub, und weiter sagt, ob die Durchsicht weitergeht.
    bool zeileImFluss(Leser& leser, std::size_t anfang, bool& weiter) {
        Zeilenstrom strom(leser);
        std::size_t position = 0;
        const bool gueltig =
            sax::felderParsen(ZeilenIterator(strom), ZeilenIterator(), felder_, position);
        strom.ausschoepfen();
        if (!leser.bereit()) return false;
        leser.vor(1);
        if (strom.nurLeerraum()) {
            weiter = true;
        } else if (!gueltig) {
            weiter = ablehnen(unbrauchbar(kKeinObjekt), anfang,
                              position > 0 ? anfang + position - 1 : anfang);
        } else if (strom.nul()) {
            weiter = ablehnen(unbrauchbar(kKeinObjekt), anfang, *strom.nul());
        } else if (!kopfPruefen(felder_, kopf_, grund_)) {
            weiter = ablehnen(unbrauchbar(grund_), anfang, anfang);
        } else {
            weiter = anwenden(anfang);
        }
        return true;
    }

    // Eine gueltige Zeile auf den bisherigen Strom anwenden.
    bool anwenden(std::size_t anfang) {
        if (ergebnis_.stromkennung.empty()) {
            ergebnis_.stromkennung = kopf_.sid;
        } else if (kopf_.sid != ergebnis_.stromkennung) {
            return ablehnen("Die Datei enthaelt zwei verschiedene Stromkennungen (\"" +
                                dateiwertKurz(ergebnis_.stromkennung) + "\" und \"" +
                                dateiwertKurz(kopf_.sid) + "\").",
                            anfang, anfang);
        }
        if (ergebnis_.letzteNummer != 0 && kopf_.seq <= ergebnis_.letzteNummer) {
            return ablehnen("Die laufende Nummer faellt zurueck (" + ganzzahlText(kopf_.seq) +
                                " nach " + ganzzahlText(ergebnis_.letzteNummer) + ").",
                            anfang, anfang);
        }
        if (kopf_.art == artAuftrag) {
            // Die einzige Aenderung gegen frueher: ein abgelehnter Auftrag mischte sich mit
            // seinen ersten Feldern in den offenen davor.
            if (!auftragLesen(felder_, neuerAuftrag_, grund_)) {
                return ablehnen(unbrauchbar(grund_), anfang, anfang);
            }
            std::swap(offen_, neuerAuftrag_);
            istOffen_ = true;
        } else if (kopf_.art == artAbgeliefert || kopf_.art == artAbgebrochen) {
            istOffen_ = false;
        }
        ergebnis_.letzteNummer = kopf_.seq;
        letzteZeile_ = nummer_;
        letzterVersatz_ = anfang;
        ++ergebnis_.datensaetze;
        if (beobachter_) beobachter_(GeleseneZeile{kopf_, felder_, nummer_, anfang});
        return true;
    }

    bool ablehnen(std::string meldung, std::size_t anfang, std::size_t stelle) {
        fehler_ = std::move(meldung);
        ergebnis_.fehlerZeile = nummer_;
        ergebnis_.fehlerVersatz = anfang;
        ergebnis_.fehlerStelle = stelle;
        ergebnis_.vollstaendigeLaenge = anfang;
        offenenAuftragEintragen();
        return false;
    }

    // Den Schluessel baut erst das Ende: in einem langen Fahrtenbuch waere fast jeder gleich
    // wieder verworfen.
    void offenenAuftragEintragen() {
        ergebnis_.offenerAuftrag.reset();
        if (!istOffen_) return;
        ergebnis_.offenerAuftrag = auftragsSchluesselBilden(offen_.von, offen_.nach, offen_.ladung,
                                                            offen_.masseKg, offen_.karte);
    }

    Durchsicht& ergebnis_;
    std::string& fehler_;
    const ZeilenBeobachter& beobachter_;
    // Bleiben von Zeile zu Zeile stehen und behalten ihren Speicher.
    Zeilenkopf kopf_;
    Zeilenfelder felder_;
    std::string grund_;
    Auftragsfelder offen_;
    Auftragsfelder neuerAuftrag_;
    bool istOffen_ = false;
    std::size_t nummer_ = 0;
    std::size_t letzteZeile_ = 0;
    std::size_t letzterVersatz_ = 0;
};

}  // namespace

bool stueckweiseDurchsehen(const Lesefunktion& lesen, Durchsicht& ergebnis, std::string& fehler,
                           const ZeilenBeobachter& beobachter, std::size_t stueck) {
    Leser leser(lesen, stueck > 0 ? stueck : 1);
    Durchseher durchseher(ergebnis, fehler, beobachter);
    return durchseher.lesen(leser);
}

bool durchsehen(std::string_view inhalt, Durchsicht& ergebnis, std::string& fehler,
                const ZeilenBeobachter& beobachter, std::size_t stueck) {
    const Lesefunktion ausDemSpeicher = [inhalt](std::uint64_t versatz, char* puffer,
                                                 std::size_t laenge, std::size_t& gelesen) {
        const std::size_t ab =
            versatz < inhalt.size() ? static_cast<std::size_t>(versatz) : inhalt.size();
        gelesen = std::min(laenge, inhalt.size() - ab);
        std::memcpy(puffer, inhalt.data() + ab, gelesen);
        return true;
    };
    // Kein Puffer groesser als der Inhalt: kleine Eingaben kosten dann wenig.
    return alt::stueckweiseDurchsehen(ausDemSpeicher, ergebnis, fehler, beobachter,
                                      std::min(stueck, std::max<std::size_t>(inhalt.size(), 1)));
}

bool dateiDurchsehen(Plattform& plattform, std::FILE* datei, Durchsicht& ergebnis,
                     std::string& fehler, const ZeilenBeobachter& beobachter) {
    const Lesefunktion ausDerDatei = [&plattform, datei](std::uint64_t versatz, char* puffer,
                                                         std::size_t laenge, std::size_t& gelesen) {
        return plattform.lesen(datei, versatz, puffer, laenge, gelesen);
    };
    return alt::stueckweiseDurchsehen(ausDerDatei, ergebnis, fehler, beobachter);
}

}  // namespace fuhrlog::alt
