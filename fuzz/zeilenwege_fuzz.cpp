// Vier Wege zu einer Zeile: der Blick ohne Kopie (auch mit Feldern fuer einen Beobachter) und der
// schnelle Leser fuer die Gestalt des Schreibers, der SAX-Parser und nlohmann::json::parse mit
// dem Dokumentbaum. Alle urteilen gleich; wo ein schneller Weg annimmt, gibt er dieselben Werte
// wie der Parser, und der Parser dieselben wie der Baum. Stueckweise
// gelesen, mit der Zeile ueber mehrere Stuecke, bleibt das Urteil dasselbe.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz/sicherstellen.h"
#include "protokoll/durchsicht.h"
#include "protokoll/zeilenpruefung.h"
#include "protokoll/zeilenwege.h"

namespace {

using fuhrlog::Feldwert;
using fuhrlog::Zeilenfelder;

// Was der Baum fuer ein Mitglied ergibt, in der Form der Felder.
Feldwert ausDemBaum(const nlohmann::json& objekt, const char* name) {
    Feldwert feld;
    const auto eintrag = objekt.find(name);
    if (eintrag == objekt.end()) return feld;
    if (eintrag->is_string()) {
        feld.setzen(Feldwert::Typ::text);
        feld.text = eintrag->get_ref<const std::string&>();
    } else if (eintrag->is_number_unsigned()) {
        feld.setzen(Feldwert::Typ::ohneVorzeichen);
        feld.ohneVorzeichen = eintrag->get<std::uint64_t>();
    } else if (eintrag->is_number_integer()) {
        feld.setzen(Feldwert::Typ::mitVorzeichen);
        feld.mitVorzeichen = eintrag->get<std::int64_t>();
    } else if (eintrag->is_number_float()) {
        feld.setzen(Feldwert::Typ::bruch);
        feld.bruch = eintrag->get<double>();
    } else {
        feld.setzen(Feldwert::Typ::anderer);
    }
    return feld;
}

bool wieImBaum(const nlohmann::json& objekt, const Zeilenfelder& felder) {
    const std::pair<const char*, const Feldwert*> alle[] = {
        {"v", &felder.v},
        {"sid", &felder.sid},
        {"seq", &felder.seq},
        {"zeit", &felder.zeit},
        {"art", &felder.art},
        {"von", &felder.von},
        {"nach", &felder.nach},
        {"ladung", &felder.ladung},
        {"masseKg", &felder.masseKg},
        {"karte", &felder.karte},
        {"streckeKm", &felder.streckeKm},
        {"fahrzeitMinuten", &felder.fahrzeitMinuten},
        {"erloesCents", &felder.erloesCents},
        {"schadenProzent", &felder.schadenProzent},
    };
    // Gleiche Felder ergeben auch dieselbe Masse und denselben Schluessel.
    for (const auto& [name, feld] : alle) {
        if (!(ausDemBaum(objekt, name) == *feld)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    std::string_view zeile(reinterpret_cast<const char*>(daten), groesse);
    // Eine Zeile endet vor ihrem Zeilenvorschub.
    zeile = zeile.substr(0, zeile.find('\n'));

    Zeilenfelder schnell;
    Zeilenfelder parser;
    std::size_t stelle = 0;
    const bool schnellAngenommen = fuhrlog::schreiberzeileLesen(zeile, schnell);
    const bool gueltig = fuhrlog::parserzeileLesen(zeile, parser, stelle);

    const nlohmann::json baum = nlohmann::json::parse(zeile.begin(), zeile.end(), nullptr,
                                                      /*allow_exceptions=*/false,
                                                      /*ignore_comments=*/false);
    const bool baumGueltig = !baum.is_discarded() && baum.is_object() &&
                             std::memchr(zeile.data(), '\0', zeile.size()) == nullptr;
    FUHRLOG_SICHER(gueltig == baumGueltig);
    if (gueltig) FUHRLOG_SICHER(wieImBaum(baum, parser));
    if (!gueltig) FUHRLOG_SICHER(stelle <= zeile.size());
    if (schnellAngenommen) {
        FUHRLOG_SICHER(gueltig);
        FUHRLOG_SICHER(schnell == parser);
    }

    // Der Blick ohne Kopie, mit dem Zeilenvorschub dahinter: wo er annimmt, nimmt auch der
    // schnelle Leser an, mit denselben Werten fuer die Durchsicht.
    const std::string mitVorschub = std::string(zeile) + "\n";
    fuhrlog::Schreiberkopf blick;
    const char* lf = nullptr;
    const bool blickAngenommen = fuhrlog::schreiberzeilePruefen(
        mitVorschub.data(), mitVorschub.data() + mitVorschub.size(), blick, lf);
    if (blickAngenommen) {
        FUHRLOG_SICHER(lf == mitVorschub.data() + zeile.size());
        FUHRLOG_SICHER(schnellAngenommen);
        FUHRLOG_SICHER(blick.sid == schnell.sid.text);
        FUHRLOG_SICHER(schnell.seq.typ == Feldwert::Typ::ohneVorzeichen &&
                       blick.seq == schnell.seq.ohneVorzeichen);
        const std::string_view arten[] = {"auftrag", "abgeliefert", "abgebrochen"};
        FUHRLOG_SICHER(arten[static_cast<int>(blick.art)] == schnell.art.text);
        FUHRLOG_SICHER(schnell.v.ohneVorzeichen == 1);
    }

    // Derselbe Blick mit Feldern fuer einen Beobachter: dasselbe Urteil, und angenommen genau
    // die Felder und der Kopf des vollen Wegs; mit dem bekannten Anfang der Zeile ebenso. Die
    // Felder stehen vorher voll, damit kein Rest einer frueheren Zeile stehen bleibt.
    Zeilenfelder gefuellt = parser;
    fuhrlog::Zeilenkopf kopf{"alt", 7, "alt"};
    const char* lfGefuellt = nullptr;
    const bool gefuelltAngenommen =
        fuhrlog::schreiberzeileLesen(mitVorschub.data(), mitVorschub.data() + mitVorschub.size(),
                                     {}, blick, gefuellt, kopf, lfGefuellt);
    FUHRLOG_SICHER(gefuelltAngenommen == blickAngenommen);
    if (gefuelltAngenommen) {
        FUHRLOG_SICHER(lfGefuellt == lf);
        FUHRLOG_SICHER(gefuellt == schnell);
        Zeilenfelder voll;
        fuhrlog::Zeilenkopf vollKopf;
        std::string grund;
        FUHRLOG_SICHER(fuhrlog::zeileLesen(zeile, voll, vollKopf, grund, stelle));
        FUHRLOG_SICHER(gefuellt == voll);
        FUHRLOG_SICHER(kopf.sid == vollKopf.sid && kopf.seq == vollKopf.seq &&
                       kopf.art == vollKopf.art);
        const std::string bekannt = fuhrlog::schreiberAnfang(blick.sid);
        Zeilenfelder wieder = gefuellt;
        wieder.karte.setzen(Feldwert::Typ::anderer);
        fuhrlog::Zeilenkopf wiederKopf;
        FUHRLOG_SICHER(fuhrlog::schreiberzeileLesen(mitVorschub.data(),
                                                    mitVorschub.data() + mitVorschub.size(),
                                                    bekannt, blick, wieder, wiederKopf, lf));
        FUHRLOG_SICHER(blick.bekannteKennung && wieder == voll && wiederKopf.sid == kopf.sid);
    }

    // Als Sichten: dasselbe Urteil, und uebernommen dieselben Felder.
    fuhrlog::Zeilensicht sicht;
    fuhrlog::Entmaskiert puffer;
    const char* lfSicht = nullptr;
    const bool gesehen =
        fuhrlog::schreiberzeileSehen(mitVorschub.data(), mitVorschub.data() + mitVorschub.size(),
                                     {}, blick, sicht, puffer, lfSicht);
    FUHRLOG_SICHER(gesehen == blickAngenommen);
    if (gesehen) {
        FUHRLOG_SICHER(lfSicht == lf);
        Zeilenfelder uebernommen = parser;
        fuhrlog::uebernehmen(sicht, uebernommen);
        FUHRLOG_SICHER(uebernommen == schnell);
    }

    // Die Sichten je Art bleiben ueber alle Eingaben stehen: was eine Zeile davor geschrieben
    // hat, darf in dieser nicht mehr zu sehen sein.
    static fuhrlog::Schreibersichten jeArt;
    fuhrlog::Schreiberkopf kopfJeArt;
    const char* lfJeArt = nullptr;
    const fuhrlog::Zeilensicht* sichtJeArt =
        jeArt.sehen(mitVorschub.data(), mitVorschub.data() + mitVorschub.size(), {}, kopfJeArt,
                    puffer, lfJeArt);
    FUHRLOG_SICHER((sichtJeArt != nullptr) == blickAngenommen);
    if (sichtJeArt != nullptr) {
        FUHRLOG_SICHER(lfJeArt == lf && kopfJeArt.seq == blick.seq && kopfJeArt.art == blick.art);
        Zeilenfelder uebernommen = parser;
        fuhrlog::uebernehmen(*sichtJeArt, uebernommen);
        FUHRLOG_SICHER(uebernommen == schnell);
    }

    // Dieselbe Zeile in einer Datei, in Stuecken von drei Bytes: der Parser liest im Fluss.
    const std::string inhalt = std::string(zeile) + "\n";
    fuhrlog::Durchsicht ganz;
    fuhrlog::Durchsicht teile;
    std::string fehlerGanz;
    std::string fehlerTeile;
    const bool ganzBrauchbar = fuhrlog::durchsehen(inhalt, ganz, fehlerGanz);
    const bool teileBrauchbar = fuhrlog::durchsehen(inhalt, teile, fehlerTeile, {}, 3);
    FUHRLOG_SICHER(ganzBrauchbar == teileBrauchbar);
    FUHRLOG_SICHER(fehlerGanz == fehlerTeile);
    FUHRLOG_SICHER(ganz.fehlerStelle == teile.fehlerStelle);
    FUHRLOG_SICHER(ganz.letzteNummer == teile.letzteNummer);
    FUHRLOG_SICHER(ganz.offenerAuftrag == teile.offenerAuftrag);
    return 0;
}
