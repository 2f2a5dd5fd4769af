// Der Gang durch die Zeilen eines Fahrtenbuchs, fuer jede Art von Zuschauer einmal: die
// Durchsicht, auf der Oeffnen, Pruefen und die Auswertungen aufbauen. Nur fuer protokoll/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "protokoll/auftragsschluessel.h"
#include "protokoll/durchsicht.h"
#include "protokoll/felder_sax.h"
#include "protokoll/jsontext.h"
#include "protokoll/meldetext.h"
#include "protokoll/schreiberwege.h"
#include "protokoll/stueckleser.h"
#include "protokoll/zeilenformat.h"
#include "protokoll/zeilenwege.h"

namespace fuhrlog::durchsicht {

using stueckweise::Leser;
using stueckweise::ZeilenIterator;
using stueckweise::Zeilenstrom;

bool istLeerzeile(std::string_view zeile);
std::string unbrauchbar(std::string_view grund);
// Die Texte und die Masse eines Auftrags; fehlt ein Text, gilt er als leer.
bool auftragLesen(const Zeilenfelder& felder, Auftragsfelder& auftrag, std::string& grund);

// Wer zusieht: niemand, ein Beobachter mit Feldwerten, einer mit Sichten oder einer nur mit Kopf
// und Zeit. Je einer eine eigene Durchsicht, damit die ohne Beobachter keinen Schritt mehr tut
// als vorher.
enum class Zuschauer : std::uint8_t { keiner, felder, sicht, kopf };

template <Zuschauer kZuschauer>
class Durchseher {
  public:
    // Nur der Beobachter, der zu kZuschauer passt, wird je aufgerufen.
    Durchseher(Durchsicht& ergebnis, std::string& fehler, const ZeilenBeobachter* beobachter,
               const SichtBeobachter* sicht, const KopfBeobachter* kopf = nullptr)
        : ergebnis_(ergebnis),
          fehler_(fehler),
          beobachter_(beobachter),
          sicht_(sicht),
          kopfBeobachter_(kopf) {
        ergebnis_ = Durchsicht{};
    }

    bool lesen(Leser& leser) {
        for (;;) {
            // Ein neues Stueck ueberschriebe die Zeile des offenen Auftrags.
            if (leser.uebrig() == 0) sichern();
            if (!leser.bereit()) break;
            const std::size_t anfang = leser.stelle();
            ++nummer_;
            bool weiter = true;
            if (schnelleZeile(leser, anfang, weiter)) {
                if (!weiter) return abgelehnt(leser);
                continue;
            }
            sichern();
            const char* lf = nullptr;
            switch (zeileFinden(leser, anfang, lf)) {
                case Lage::imStueck: {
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
                    ergebnis_.zeilen = nummer_ - 1;
                    return abschliessen();
            }
            if (!weiter) return abgelehnt(leser);
        }
        if (leser.gescheitert()) return lesefehler(leser);
        ergebnis_.gelesen = leser.stelle();
        ergebnis_.vollstaendigeLaenge = leser.stelle();
        ergebnis_.zeilen = nummer_;
        return abschliessen();
    }

  private:
    bool abgelehnt(const Leser& leser) {
        ergebnis_.gelesen = leser.stelle();
        return false;
    }

    // Kein Schluessel, aber die Felder des offenen Auftrags: wer nur Koepfe sah, haelt ihn
    // damit so offen wie der Beobachter mit allen Feldern.
    bool lesefehler(const Leser& leser) {
        ergebnis_.lesefehler = true;
        ergebnis_.gelesen = leser.stelle();
        if (offenenAuftragLesen()) ergebnis_.offeneFelder = auftrag_;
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

    // true: die Zeile ab anfang war eine des Schreibers und ist angewandt, der Leser steht
    // hinter ihrem Zeilenvorschub; weiter sagt, ob die Durchsicht weitergeht. false: nichts
    // ist geschehen, die Zeile geht den vollen Weg.
    bool schnelleZeile(Leser& leser, std::size_t anfang, bool& weiter) {
        const char* lf = nullptr;
        if (!schnellAnnehmen(leser, lf)) return false;
        const auto laenge = static_cast<std::size_t>(lf - leser.hier());
        weiter = schnell_.bekannteKennung ? nummerFortsetzen(schnell_.seq, anfang)
                                          : stromFortsetzen(schnell_.sid, schnell_.seq, anfang);
        if (weiter) {
            if (schnell_.art == Schreiberart::auftrag) {
                offen_ = Offen::imStueck;
                offeneZeile_ = std::string_view(leser.hier(), laenge);
            } else {
                offen_ = Offen::nein;
            }
            zaehlen(schnell_.seq, anfang);
            if (bekannterAnfang_.empty()) bekannterAnfang_ = schreiberAnfang(schnell_.sid);
            schnellMelden(anfang);
        }
        leser.vor(laenge + 1);
        return true;
    }

    // Ein Beobachter braucht alle Felder; sie entstehen im selben Blick aus dem Stueck.
    bool schnellAnnehmen(const Leser& leser, const char*& lf) {
        if constexpr (kZuschauer == Zuschauer::sicht) {
            gesehen_ = schreibersichten_.sehen(leser.hier(), leser.stueckEnde(), bekannterAnfang_,
                                               schnell_, entmaskiert_, lf);
            return gesehen_ != nullptr;
        } else if constexpr (kZuschauer == Zuschauer::kopf)
            return schreiber::zeitPruefen(leser.hier(), leser.stueckEnde(), bekannterAnfang_,
                                          schnell_, lf, zeit_);
        else if constexpr (kZuschauer == Zuschauer::felder)
            return schreiberzeileLesen(leser.hier(), leser.stueckEnde(), bekannterAnfang_, schnell_,
                                       felder_, kopf_, lf);
        else
            return schreiberzeilePruefen(leser.hier(), leser.stueckEnde(), bekannterAnfang_,
                                         schnell_, lf);
    }

    void schnellMelden(std::size_t anfang) {
        if constexpr (kZuschauer == Zuschauer::sicht) {
            const Kopfsicht kopf{schnell_.sid, schnell_.seq, artText(schnell_.art)};
            (*sicht_)(GeseheneZeile{kopf, *gesehen_, nummer_, anfang});
        } else if constexpr (kZuschauer == Zuschauer::kopf) {
            const Kopfsicht kopf{schnell_.sid, schnell_.seq, artText(schnell_.art)};
            std::string_view zeit = zeit_.roh;
            if (zeit_.maskiert) {
                entmaskiert_.zeit.clear();
                schreiber::entmaskieren(zeit_.roh, entmaskiert_.zeit);
                zeit = entmaskiert_.zeit;
            }
            (*kopfBeobachter_)(GesehenerKopf{kopf, zeit, nummer_, anfang});
        } else if constexpr (kZuschauer == Zuschauer::felder) {
            (*beobachter_)(GeleseneZeile{kopf_, felder_, nummer_, anfang});
        }
    }

    // Eine Zeile des vollen Wegs: ihre Felder stehen in felder_ und kopf_.
    void vollMelden(std::size_t anfang) {
        if constexpr (kZuschauer == Zuschauer::sicht) {
            sichtAufFelder();
            const Kopfsicht kopf{kopf_.sid, kopf_.seq, kopf_.art};
            (*sicht_)(GeseheneZeile{kopf, sichtFelder_, nummer_, anfang});
        } else if constexpr (kZuschauer == Zuschauer::kopf) {
            const Kopfsicht kopf{kopf_.sid, kopf_.seq, kopf_.art};
            const std::string_view zeit =
                felder_.zeit.typ == Feldwert::Typ::text ? std::string_view(felder_.zeit.text) : "";
            (*kopfBeobachter_)(GesehenerKopf{kopf, zeit, nummer_, anfang});
        } else if constexpr (kZuschauer == Zuschauer::felder) {
            (*beobachter_)(GeleseneZeile{kopf_, felder_, nummer_, anfang});
        }
    }

    void sichtAufFelder() {
        Zeilensicht& s = sichtFelder_;
        const Zeilenfelder& f = felder_;
        s.v = sichtAuf(f.v);
        s.sid = sichtAuf(f.sid);
        s.seq = sichtAuf(f.seq);
        s.zeit = sichtAuf(f.zeit);
        s.art = sichtAuf(f.art);
        s.von = sichtAuf(f.von);
        s.nach = sichtAuf(f.nach);
        s.ladung = sichtAuf(f.ladung);
        s.masseKg = sichtAuf(f.masseKg);
        s.karte = sichtAuf(f.karte);
        s.streckeKm = sichtAuf(f.streckeKm);
        s.fahrzeitMinuten = sichtAuf(f.fahrzeitMinuten);
        s.erloesCents = sichtAuf(f.erloesCents);
        s.schadenProzent = sichtAuf(f.schadenProzent);
    }

    bool ganzeZeile(std::string_view zeile, std::size_t anfang) {
        if (istLeerzeile(zeile)) return true;
        std::size_t stelle = 0;
        if (!zeileLesen(zeile, felder_, kopf_, grund_, stelle)) {
            return ablehnen(unbrauchbar(grund_), anfang, anfang + stelle);
        }
        return anwenden(anfang);
    }

    enum class Lage { imStueck, ueberStuecke, rest };

    // Wo die Zeile ab anfang endet, bevor irgendein Byte von ihr geparst wird: der Rest wird nie
    // geparst, und ein langer Text darin kostete sonst ein Vielfaches seiner Laenge. imStueck:
    // ihr Zeilenvorschub lf steht im Stueck, das an ihr beginnt; ueberStuecke: sie ist laenger
    // als ein Stueck, der Leser steht an ihrem Anfang; rest: es folgt kein Zeilenvorschub mehr.
    Lage zeileFinden(Leser& leser, std::size_t anfang, const char*& lf) {
        const auto suchen = [&leser, &lf] {
            lf = static_cast<const char*>(std::memchr(leser.hier(), '\n', leser.uebrig()));
            return lf != nullptr;
        };
        if (suchen()) return Lage::imStueck;
        // Meist reicht die Zeile nur ueber das Stueck hinaus; ab ihrem Anfang passt sie ganz.
        if (leser.lohntNeuesStueck()) {
            if (!leser.springen(anfang)) return Lage::rest;
            if (suchen()) return Lage::imStueck;
        }
        if (!leser.zumZeilenvorschub()) return Lage::rest;
        if (!leser.springen(anfang)) return Lage::rest;
        return suchen() ? Lage::imStueck : Lage::ueberStuecke;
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

    // Stromkennung und Nummer einer gueltigen Zeile gegen den bisherigen Strom.
    bool stromFortsetzen(std::string_view sid, std::uint64_t seq, std::size_t anfang) {
        if (ergebnis_.stromkennung.empty()) {
            ergebnis_.stromkennung = sid;
        } else if (sid != ergebnis_.stromkennung) {
            return ablehnen("Die Datei enthaelt zwei verschiedene Stromkennungen (\"" +
                                dateiwertKurz(ergebnis_.stromkennung) + "\" und \"" +
                                dateiwertKurz(sid) + "\").",
                            anfang, anfang);
        }
        return nummerFortsetzen(seq, anfang);
    }

    bool nummerFortsetzen(std::uint64_t seq, std::size_t anfang) {
        if (ergebnis_.letzteNummer != 0 && seq <= ergebnis_.letzteNummer) {
            return ablehnen("Die laufende Nummer faellt zurueck (" + ganzzahlText(seq) + " nach " +
                                ganzzahlText(ergebnis_.letzteNummer) + ").",
                            anfang, anfang);
        }
        return true;
    }

    void zaehlen(std::uint64_t seq, std::size_t anfang) {
        ergebnis_.letzteNummer = seq;
        letzteZeile_ = nummer_;
        letzterVersatz_ = anfang;
        ++ergebnis_.datensaetze;
    }

    // Eine gueltige Zeile, deren Felder gelesen sind, auf den bisherigen Strom anwenden.
    bool anwenden(std::size_t anfang) {
        if (!stromFortsetzen(kopf_.sid, kopf_.seq, anfang)) return false;
        if (kopf_.art == artAuftrag) {
            // Erst ganz gelesen ersetzt er den offenen: die Ablehnung nennt den davor.
            if (!auftragLesen(felder_, neuerAuftrag_, grund_)) {
                return ablehnen(unbrauchbar(grund_), anfang, anfang);
            }
            std::swap(auftrag_, neuerAuftrag_);
            offen_ = Offen::gelesen;
        } else if (kopf_.art == artAbgeliefert || kopf_.art == artAbgebrochen) {
            offen_ = Offen::nein;
        }
        zaehlen(kopf_.seq, anfang);
        vollMelden(anfang);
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

    // Die Zeile des offenen Auftrags, solange sie nur im Stueck steht, in eigenen Speicher.
    void sichern() {
        if (offen_ != Offen::imStueck) return;
        zeile_.assign(offeneZeile_);
        offeneZeile_ = zeile_;
        offen_ = Offen::kopiert;
    }

    // Den Schluessel baut erst das Ende, und nur fuer den letzten offenen Auftrag: in einem
    // langen Fahrtenbuch waere fast jeder gleich wieder verworfen. Seine Zeile hat der schnelle
    // Blick schon angenommen; erst jetzt werden ihre Felder gelesen.
    void offenenAuftragEintragen() {
        ergebnis_.offenerAuftrag.reset();
        ergebnis_.offeneFelder.reset();
        if (!offenenAuftragLesen()) return;
        ergebnis_.offenerAuftrag = auftragsSchluesselBilden(
            auftrag_.von, auftrag_.nach, auftrag_.ladung, auftrag_.masseKg, auftrag_.karte);
        ergebnis_.offeneFelder = auftrag_;
    }

    // true: ein Auftrag ist offen, seine Felder stehen in auftrag_.
    bool offenenAuftragLesen() {
        if (offen_ == Offen::nein) return false;
        std::size_t stelle = 0;
        // Scheitern kann das nicht: der Blick nimmt nur Zeilen an, die beides bestehen.
        return offen_ == Offen::gelesen ||
               (zeileLesen(offeneZeile_, felder_, kopf_, grund_, stelle) &&
                auftragLesen(felder_, auftrag_, grund_));
    }

    // nein: kein Auftrag offen; gelesen: seine Felder stehen in auftrag_; imStueck, kopiert:
    // seine noch ungelesene Zeile ist offeneZeile_, im Stueck oder in zeile_.
    enum class Offen : std::uint8_t { nein, gelesen, imStueck, kopiert };

    Durchsicht& ergebnis_;
    std::string& fehler_;
    const ZeilenBeobachter* beobachter_;
    const SichtBeobachter* sicht_;
    const KopfBeobachter* kopfBeobachter_;
    // Bleiben von Zeile zu Zeile stehen und behalten ihren Speicher.
    Zeilenkopf kopf_;
    Zeilenfelder felder_;
    Zeilensicht sichtFelder_;
    // Fuer die Zeilen des Schreibers; gesehen_ zeigt auf die Sicht der letzten.
    Schreibersichten schreibersichten_;
    const Zeilensicht* gesehen_ = nullptr;
    Entmaskiert entmaskiert_;
    Schreiberkopf schnell_;
    schreiber::Rohtext zeit_{};
    std::string grund_;
    std::string zeile_;
    // Der Anfang bis vor "seq" einer angenommenen Zeile des Schreibers; leer bis dahin.
    std::string bekannterAnfang_;
    Auftragsfelder auftrag_;
    Auftragsfelder neuerAuftrag_;
    Offen offen_ = Offen::nein;
    std::string_view offeneZeile_;
    std::size_t nummer_ = 0;
    std::size_t letzteZeile_ = 0;
    std::size_t letzterVersatz_ = 0;
};

}  // namespace fuhrlog::durchsicht
