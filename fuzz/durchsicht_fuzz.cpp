// Eine ganze Datei, zwei Durchsichten: die schnelle und die von vorher als Massstab. Bei jeder
// Stueckgroesse, mit und ohne Beobachter, gleichen sich Urteil, Meldung, Zahlen, Stellen,
// Stromkennung und offener Auftrag, und jeder Beobachter (auch der mit Sichten und der nur mit
// Koepfen) sieht Zeile fuer Zeile dasselbe. Das erste
// Byte waehlt die Stueckgroesse, so fallen Stueckgrenzen an jede Stelle einer Zeile.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/gleiche_durchsicht.h"
#include "fuzz/sicherstellen.h"
#include "protokoll/durchsicht.h"
#include "tests/hilfen/alte_durchsicht.h"

namespace {

struct Urteil {
    bool brauchbar = false;
    std::string fehler;
    fuhrlog::Durchsicht durchsicht;
};

void gleich(const Urteil& a, const Urteil& b) {
    FUHRLOG_SICHER(a.brauchbar == b.brauchbar);
    FUHRLOG_SICHER(a.fehler == b.fehler);
    fuhrlog::fuzz::gleicheDurchsicht(a.durchsicht, b.durchsicht);
}

// Was ein Beobachter von einer Zeile sieht, als Kopie.
struct Gesehen {
    std::string sid;
    std::uint64_t seq = 0;
    std::string art;
    fuhrlog::Zeilenfelder felder;
    std::size_t zeile = 0;
    std::size_t versatz = 0;
    bool operator==(const Gesehen&) const = default;
};

fuhrlog::ZeilenBeobachter sammeln(std::vector<Gesehen>& ziel) {
    return [&ziel](const fuhrlog::GeleseneZeile& z) {
        ziel.push_back({z.kopf.sid, z.kopf.seq, z.kopf.art, z.felder, z.zeile, z.versatz});
    };
}

// Dasselbe aus den Sichten, die nur waehrend des Aufrufs gelten: sofort kopiert.
fuhrlog::SichtBeobachter sichtSammeln(std::vector<Gesehen>& ziel) {
    return [&ziel](const fuhrlog::GeseheneZeile& z) {
        Gesehen gesehen{
            std::string(z.kopf.sid), z.kopf.seq, std::string(z.kopf.art), {}, z.zeile, z.versatz};
        fuhrlog::uebernehmen(z.felder, gesehen.felder);
        ziel.push_back(std::move(gesehen));
    };
}

// Die Stueckgroesse aus dem ersten Byte: klein genug, dass Zeilen ueber Stuecke reichen.
std::size_t stueckAus(std::uint8_t wahl) {
    return wahl < 200 ? std::size_t{wahl} + 1 : fuhrlog::kStueckGroesse;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse == 0) return 0;
    const std::size_t stueck = stueckAus(daten[0]);
    const std::string_view inhalt(reinterpret_cast<const char*>(daten) + 1, groesse - 1);

    Urteil alt;
    alt.brauchbar = fuhrlog::alt::durchsehen(inhalt, alt.durchsicht, alt.fehler);
    Urteil neu;
    neu.brauchbar = fuhrlog::durchsehen(inhalt, neu.durchsicht, neu.fehler, {}, stueck);
    gleich(alt, neu);

    // Mit Beobachter sieht er jeden angenommenen Datensatz mit denselben Feldern, demselben
    // Kopf, derselben Zeile und demselben Versatz wie der Beobachter der Durchsicht von vorher.
    std::vector<Gesehen> vorher;
    std::vector<Gesehen> jetzt;
    Urteil altBeobachtet;
    altBeobachtet.brauchbar = fuhrlog::alt::durchsehen(inhalt, altBeobachtet.durchsicht,
                                                       altBeobachtet.fehler, sammeln(vorher));
    gleich(alt, altBeobachtet);
    Urteil beobachtet;
    beobachtet.brauchbar = fuhrlog::durchsehen(inhalt, beobachtet.durchsicht, beobachtet.fehler,
                                               sammeln(jetzt), stueck);
    gleich(alt, beobachtet);
    FUHRLOG_SICHER(jetzt.size() == beobachtet.durchsicht.datensaetze);
    FUHRLOG_SICHER(jetzt == vorher);

    // Mit Sichten ebenso, Zeile fuer Zeile.
    std::vector<Gesehen> gesichtet;
    Urteil sicht;
    sicht.brauchbar =
        fuhrlog::sichten(inhalt, sicht.durchsicht, sicht.fehler, sichtSammeln(gesichtet), stueck);
    gleich(alt, sicht);
    FUHRLOG_SICHER(gesichtet == vorher);

    // Nur Kopf und Zeit: dasselbe Urteil, und jede Zeile mit Kopf, Zeit, Zeile und Versatz wie
    // beim Beobachter von vorher (die Zeit wie ihr Feld, leer, wenn es kein Text ist).
    std::size_t koepfe = 0;
    Urteil kopf;
    kopf.brauchbar = fuhrlog::koepfeSehen(
        inhalt, kopf.durchsicht, kopf.fehler,
        [&](const fuhrlog::GesehenerKopf& k) {
            FUHRLOG_SICHER(koepfe < vorher.size());
            const Gesehen& erwartet = vorher[koepfe++];
            const fuhrlog::Feldwert& zeit = erwartet.felder.zeit;
            FUHRLOG_SICHER(k.kopf.sid == erwartet.sid && k.kopf.seq == erwartet.seq &&
                           k.kopf.art == erwartet.art && k.zeile == erwartet.zeile &&
                           k.versatz == erwartet.versatz);
            FUHRLOG_SICHER(k.zeit == (zeit.typ == fuhrlog::Feldwert::Typ::text
                                          ? std::string_view(zeit.text)
                                          : std::string_view()));
        },
        stueck);
    gleich(alt, kopf);
    FUHRLOG_SICHER(koepfe == vorher.size());
    return 0;
}
