/*
 * Accumulates trips into monthly sums, counts and yields per route and cargo, two best lists and
 * the game identifier. Statistik::aufnehmen books each Fahrt: an order goes to the month of its
 * acceptance, a delivery or cancellation to the month it ended. Both look up their sums through
 * monat, which skips parsing and zone conversion while the times stay on a UTC day known to lie
 * inside the last month used. Ranking waits for zusammenfassen, which merges the parts by name,
 * derives years and totals from the merged months and then sorts; ergebnis is the same path with a
 * single part.
 */
#include "fahrtenbuch/kern/statistik.h"

#include <algorithm>
#include <cstring>

namespace fuhrlog {

namespace {

// Lives at namespace scope because the default constructor binds the reference member zone_ to it;
// a local zone would leave that reference dangling.
const UtcZone kUtc;
constexpr std::int64_t kTag = 86400;

// Books the end of a trip, so call it only for delivered or cancelled ones. A cancellation returns
// before the figures are read and adds no kilometres, income or damage. A missing figure is
// skipped, not taken as zero: damages of 2 and 4 plus one delivery without a value give a mean of
// 3, because schadenAnzahl counts only the values present.
void abschlussZaehlen(Summen& summen, const Fahrt& fahrt) {
    if (fahrt.ausgang == Ausgang::abgebrochen) {
        ++summen.abgebrochen;
        if (!fahrt.mitAuftrag) ++summen.abbruecheOhneAuftrag;
        return;
    }
    ++summen.abgeliefert;
    if (!fahrt.mitAuftrag) ++summen.ablieferungenOhneAuftrag;
    const Ablieferung& werte = fahrt.werte;
    if (!werte.vollstaendig()) ++summen.unvollstaendigeAngaben;
    if (werte.streckeKm) summen.streckeKm += *werte.streckeKm;
    if (werte.fahrzeitMinuten) {
        summen.fahrzeitMinuten = gesaettigtAddieren(summen.fahrzeitMinuten, *werte.fahrzeitMinuten);
    }
    if (werte.erloesCents) {
        summen.erloesCents = gesaettigtAddieren(summen.erloesCents, *werte.erloesCents);
    }
    if (werte.schadenProzent) {
        summen.schadenSumme += *werte.schadenProzent;
        ++summen.schadenAnzahl;
    }
    satzZaehlen(summen.satz, Beitrag(werte));
}

// Die Summen aller Monate; so zaehlt jeder Datensatz nur einmal, und die Gesamtzeile passt zu den
// Monaten darunter.
void hinzuzaehlen(Summen& ziel, const Summen& teil) {
    // A new field in Summen needs its line here. Merging parts, years and the grand total all go
    // through this function, so a forgotten counter would be lost from every result.
    ziel.angenommen += teil.angenommen;
    ziel.abgeliefert += teil.abgeliefert;
    ziel.abgebrochen += teil.abgebrochen;
    ziel.offen += teil.offen;
    ziel.ohneAbschluss += teil.ohneAbschluss;
    ziel.ablieferungenOhneAuftrag += teil.ablieferungenOhneAuftrag;
    ziel.abbruecheOhneAuftrag += teil.abbruecheOhneAuftrag;
    ziel.unvollstaendigeAngaben += teil.unvollstaendigeAngaben;
    ziel.streckeKm += teil.streckeKm;
    ziel.fahrzeitMinuten = gesaettigtAddieren(ziel.fahrzeitMinuten, teil.fahrzeitMinuten);
    ziel.erloesCents = gesaettigtAddieren(ziel.erloesCents, teil.erloesCents);
    ziel.schadenSumme += teil.schadenSumme;
    ziel.schadenAnzahl += teil.schadenAnzahl;
    satzHinzuzaehlen(ziel.satz, teil.satz);
}

// monate kommen aufsteigend, also genuegt ein Blick auf das zuletzt begonnene Jahr.
void jahrHinzuzaehlen(std::vector<Monatszeile>& jahre, const Monatszeile& monat) {
    // "2024-11" becomes "2024"; the unknown month keeps its whole name, since cutting it would
    // give "unbe".
    const std::string jahr =
        monat.monat == kUnbekannterMonat ? monat.monat : monat.monat.substr(0, 4);
    if (jahre.empty() || jahre.back().monat != jahr) jahre.push_back({jahr, {}});
    hinzuzaehlen(jahre.back().summen, monat.summen);
}

// Open trips and those without a conclusion are counted here, in the month of acceptance, because
// aufnehmen never passes them to abschlussZaehlen.
void auftragZaehlen(Summen& summen, const Fahrt& fahrt) {
    ++summen.angenommen;
    if (fahrt.ausgang == Ausgang::offen) ++summen.offen;
    if (fahrt.ausgang == Ausgang::ohneAbschluss) ++summen.ohneAbschluss;
}

// Nach der Zahl der Auftraege je Name; die Ertraege zaehlen sie schon mit.
std::vector<Rangeintrag> rangliste(const std::unordered_map<std::string, Ertragszeile>& tabelle,
                                   std::size_t plaetze) {
    std::vector<Rangeintrag> liste;
    liste.reserve(tabelle.size());
    for (const auto& [name, zeile] : tabelle) liste.push_back({name, zeile.angenommen});
    // Names are unique in the map, so the tie-break leaves no equal entries and the order does not
    // depend on how the hash map iterates.
    const auto vorher = [](const Rangeintrag& a, const Rangeintrag& b) {
        return a.anzahl != b.anzahl ? a.anzahl > b.anzahl : a.name < b.name;
    };
    // Limits the sorted range to what exists: 5 places with 3 names sort 3. Behind that range
    // partial_sort leaves no defined order, which is why the list is cut there.
    const std::size_t behalten = std::min(plaetze, liste.size());
    std::partial_sort(liste.begin(), liste.begin() + static_cast<std::ptrdiff_t>(behalten),
                      liste.end(), vorher);
    liste.resize(behalten);
    return liste;
}

// Zaehlt je Name die Ertraege aller Nummern, die ihn ergeben, in zeilen: so auch ueber Teile.
void ertraegeSammeln(std::unordered_map<std::string, Ertragszeile>& zeilen,
                     const Namenszaehler& zaehler, std::string_view trenner) {
    // The three lists run in parallel: the same index must mean the same number in each of them.
    const std::vector<std::string> namen = zaehler.namen(trenner);
    const std::vector<std::size_t> anzahlen = zaehler.anzahlen();
    const std::vector<Ertrag> ertraege = zaehler.ertraege();
    for (std::size_t nummer = 0; nummer < namen.size(); ++nummer) {
        // The first mention of a name creates a row of zeros, later ones add to it: two numbers
        // with one name and counts 3 and 2 end as 5.
        Ertragszeile& zeile = zeilen[namen[nummer]];
        zeile.angenommen += anzahlen[nummer];
        ertragHinzuzaehlen(zeile.ertrag, ertraege[nummer]);
    }
}

// Nur Namen mit einer Ablieferung.
std::vector<Ertragszeile> nachErloes(std::unordered_map<std::string, Ertragszeile> zeilen,
                                     std::size_t plaetze) {
    // Takes the map by value because its rows are moved out below; the caller hands over a table
    // it no longer needs.
    std::vector<Ertragszeile> liste;
    liste.reserve(zeilen.size());
    for (auto& [name, zeile] : zeilen) {
        if (zeile.ertrag.abgeliefert == 0) continue;
        // ertraegeSammeln leaves the name empty, so it is filled in here, before the row moves;
        // the comparison below needs it for ties.
        zeile.name = name;
        liste.push_back(std::move(zeile));
    }
    const auto vorher = [](const Ertragszeile& a, const Ertragszeile& b) {
        return a.ertrag.erloesCents != b.ertrag.erloesCents
                   ? a.ertrag.erloesCents > b.ertrag.erloesCents
                   : a.name < b.name;
    };
    const std::size_t behalten = std::min(plaetze, liste.size());
    std::partial_sort(liste.begin(), liste.begin() + static_cast<std::ptrdiff_t>(behalten),
                      liste.end(), vorher);
    liste.resize(behalten);
    return liste;
}

// Comparing the keys as text is chronological because year and month have fixed widths: "2023-12"
// sorts before "2024-01".
void monateOrdnen(std::vector<Monatszeile>& monate) {
    std::sort(monate.begin(), monate.end(), [](const Monatszeile& a, const Monatszeile& b) {
        const bool aUnbekannt = a.monat == kUnbekannterMonat;
        const bool bUnbekannt = b.monat == kUnbekannterMonat;
        // If exactly one side is unknown, a comes first only when b is that side. Two unknown keys
        // fall through and compare as not less, as std::sort requires.
        if (aUnbekannt != bUnbekannt) return bUnbekannt;
        return a.monat < b.monat;
    });
}

}  // namespace

// Converts every time anew, without the month cache of Statistik. In a zone one hour ahead of UTC,
// "2024-01-31T23:30:00Z" gives "2024-02".
std::string monatAus(std::string_view zeit, const Zeitzone& zone) {
    const auto sekunden = zeitLesen(zeit);
    if (!sekunden) return std::string(kUnbekannterMonat);
    return monatsSchluessel(zone.zerlegen(*sekunden));
}

// Without a "/" find returns npos and the whole text counts as the game. The result points into
// karte and must not outlive it.
std::string_view spielAusKarte(std::string_view karte) {
    return karte.substr(0, karte.find('/'));
}

Statistik::Statistik() : zone_(kUtc) {}

Statistik::Statistik(const Zeitzone& zone) : zone_(zone) {}

namespace {

// Die Uhrzeit "Thh:mm:ssZ" hinter einem Datum, das schon einmal gueltig gelesen wurde.
bool uhrzeitGueltig(std::string_view zeit) {
    const auto zahl = [zeit](std::size_t stelle, char hoechstens) {
        return zeit[stelle] >= '0' && zeit[stelle] <= hoechstens && zeit[stelle + 1] >= '0' &&
               zeit[stelle + 1] <= '9';
    };
    // The fixed positions need the 20 characters that monat checks first. Text accepted here
    // bypasses zeitLesen, so this test must not be more lenient: hours end at 23, and second 60
    // passes in both.
    return zeit[10] == 'T' && zeit[13] == ':' && zeit[16] == ':' && zeit[19] == 'Z' &&
           zahl(11, '2') && (zeit[11] < '2' || zeit[12] <= '3') && zahl(14, '5') &&
           (zahl(17, '5') || (zeit[17] == '6' && zeit[18] == '0'));
}

}  // namespace

Summen& Statistik::monat(std::string_view zeit) {
    // Die meisten Datensaetze eines Tages fallen in denselben Monat: ein Vergleich des Datums
    // genuegt, solange der ganze Tag sicher in ihm liegt.
    if (letzteSummen_ != nullptr && zeit.size() == 20 && tagSicher_ &&
        std::memcmp(zeit.data(), sichererTag_.data(), sichererTag_.size()) == 0 &&
        uhrzeitGueltig(zeit)) {
        return *letzteSummen_;
    }
    return monatSuchen(zeit);
}

// An unreadable time goes to the unknown row and leaves the remembered month untouched, so one bad
// record does not cost the next ones their shortcut.
Summen& Statistik::monatSuchen(std::string_view zeit) {
    const auto sekunden = zeitLesen(zeit);
    if (!sekunden) return monate_[std::string(kUnbekannterMonat)];
    // The range is half open: a time equal to sicherBis_ is converted by the zone again.
    if (letzteSummen_ == nullptr || *sekunden < sicherVon_ || *sekunden >= sicherBis_) {
        const Ortszeit ort = zone_.zerlegen(*sekunden);
        // The pointer survives later insertions because unordered_map keeps its elements in place
        // when it rehashes. Erasing or clearing entries would require resetting it.
        letzteSummen_ = &monate_[monatsSchluessel(ort)];
        monatsgrenzenSetzen(ort);
    }
    // The double remainder rounds down for times before 1970 too: for -1 it yields 86399, so the
    // day starts at -86400 and not at 0.
    const std::int64_t tagesanfang = *sekunden - ((*sekunden % kTag) + kTag) % kTag;
    // The whole day must fit in the range, since monat then compares only the date. If it does
    // not, the old date stays stored but is not consulted.
    tagSicher_ = tagesanfang >= sicherVon_ && tagesanfang + kTag <= sicherBis_;
    if (tagSicher_) zeit.copy(sichererTag_.data(), sichererTag_.size());
    return *letzteSummen_;
}

// Die Grenzen des Monats von ort in UTC, geschaetzt mit dem Versatz von ort. Stimmt die Schaetzung
// (die Sekunde davor liegt im anderen Monat), gilt sie genau; sonst wechselt der Versatz nahe
// der Grenze, und bis auf einen Tag an den Raendern liegt der Monat trotzdem sicher darin.
void Statistik::monatsgrenzenSetzen(const Ortszeit& ort) {
    const auto imMonat = [&ort, this](std::int64_t zeit) {
        const Ortszeit o = zone_.zerlegen(zeit);
        return o.jahr == ort.jahr && o.monat == ort.monat;
    };
    Ortszeit grenze;
    grenze.jahr = ort.jahr;
    grenze.monat = ort.monat;
    const std::int64_t versatz = std::int64_t{ort.versatzMinuten} * 60;
    // Subtracting the offset turns local time into UTC: with 60 minutes, local midnight is 23:00
    // UTC of the day before.
    const std::int64_t anfang = kalenderSekunden(grenze) - versatz;
    grenze.jahr += ort.monat == 12 ? 1 : 0;
    grenze.monat = ort.monat == 12 ? 1 : ort.monat + 1;
    const std::int64_t ende = kalenderSekunden(grenze) - versatz;
    // Example: on 31 March in a zone that has just gone from +60 to +120 minutes, the estimated
    // start is 22:00 UTC on the last day of February, still 23:00 in February locally. The probe
    // fails and the range begins a day later. Times in the omitted strip are merely converted one
    // by one.
    sicherVon_ = imMonat(anfang) && !imMonat(anfang - 1) ? anfang : anfang + kTag;
    sicherBis_ = imMonat(ende - 1) && !imMonat(ende) ? ende : ende - kTag;
}

// Fast jede "karte" beginnt mit dem schon gemerkten Spiel und einem "/"; dann ist nichts zu tun.
bool Statistik::spielBekannt(std::string_view karte) const {
    // True means spielMerken has nothing to learn: the games are already mixed, or this one is the
    // remembered one. With nothing remembered the answer must be false, or the first game would
    // never be stored. The check for "/" keeps "eut21/x" from passing as "eut2".
    const std::size_t laenge = spiel_.size();
    if (spieleGemischt_) return true;
    if (laenge == 0 || karte.size() < laenge) return false;
    if (karte.size() > laenge && karte[laenge] != '/') return false;
    // Das Spiel ist kurz: Byte fuer Byte ist billiger als ein Aufruf von memcmp.
    for (std::size_t i = 0; i < laenge; ++i) {
        if (karte[i] != spiel_[i]) return false;
    }
    return true;
}

// Ein Auftrag ohne Karte nennt kein Spiel; zaehlte er als eigenes, hinge das Ergebnis davon ab,
// ob er vor oder nach dem ersten mit Karte kommt.
void Statistik::spielMerken(std::string_view karte) {
    const std::string_view spiel = spielAusKarte(karte);
    if (spiel.empty()) return;
    if (spiel_.empty()) {
        spiel_.assign(spiel);
    } else if (spiel != spiel_) {
        // This is final: spiel_ keeps the first game, and spielVereinen therefore looks at the
        // flag before the name.
        spieleGemischt_ = true;
    }
}

void Statistik::aufnehmen(const Fahrt& fahrt) {
    if (fahrt.mitAuftrag) {
        auftragZaehlen(monat(fahrt.angenommen), fahrt);
        Ertrag* strecke = strecken_.zaehlen(fahrt.von, fahrt.nach).ertrag;
        Ertrag* ladung = ladungen_.zaehlen(fahrt.ladung).ertrag;
        if (!spielBekannt(fahrt.karte)) spielMerken(fahrt.karte);
        if (fahrt.ausgang == Ausgang::abgeliefert) ablieferungMitAuftrag(fahrt, *strecke, *ladung);
    }
    // A conclusion without an order enters only here. An order accepted on the 31st and delivered
    // on the 1st touches two months, so a month can show more deliveries than acceptances.
    if (fahrt.ausgang == Ausgang::abgeliefert || fahrt.ausgang == Ausgang::abgebrochen) {
        abschlussZaehlen(monat(fahrt.beendet), fahrt);
    }
}

void Statistik::ablieferungMitAuftrag(const Fahrt& fahrt, Ertrag& strecke, Ertrag& ladung) {
    const Beitrag beitrag(fahrt.werte);
    ertragZaehlen(strecke, beitrag);
    ertragZaehlen(ladung, beitrag);
    // A missing income is not offered at all, rather than competing as zero.
    if (fahrt.werte.erloesCents) bestbezahlt_.anbieten(*fahrt.werte.erloesCents, fahrt);
    if (fahrt.werte.streckeKm) laengste_.anbieten(*fahrt.werte.streckeKm, fahrt);
}

Zusammenfassung Statistik::ergebnis(std::size_t rangplaetze) const {
    return zusammenfassen({this}, rangplaetze);
}

Zusammenfassung Statistik::zusammenfassen(const std::vector<const Statistik*>& teile,
                                          std::size_t rangplaetze) {
    Zusammenfassung zusammenfassung;
    zusammenfassung.monate = monateVereinen(teile);
    // Relies on the ascending order from monateVereinen; otherwise jahrHinzuzaehlen would open the
    // same year twice.
    for (const Monatszeile& zeile : zusammenfassung.monate) {
        hinzuzaehlen(zusammenfassung.gesamt, zeile.summen);
        jahrHinzuzaehlen(zusammenfassung.jahre, zeile);
    }
    std::unordered_map<std::string, Ertragszeile> streckenErtraege, ladungenErtraege;
    std::vector<const Bestenliste<std::int64_t>*> bestbezahlt;
    std::vector<const Bestenliste<double>*> laengste;
    for (const Statistik* teil : teile) {
        // Zwei Paare mit demselben Namen zaehlen als einer; darum je Name, nicht je Paar.
        ertraegeSammeln(streckenErtraege, teil->strecken_, kStreckenTrenner);
        ertraegeSammeln(ladungenErtraege, teil->ladungen_, {});
        bestbezahlt.push_back(&teil->bestbezahlt_);
        laengste.push_back(&teil->laengste_);
    }
    // Both rankings by count must be built before the tables are moved into nachErloes below.
    zusammenfassung.strecken = rangliste(streckenErtraege, rangplaetze);
    zusammenfassung.ladungen = rangliste(ladungenErtraege, rangplaetze);
    zusammenfassung.streckenNachErloes = nachErloes(std::move(streckenErtraege), rangplaetze);
    zusammenfassung.ladungenNachErloes = nachErloes(std::move(ladungenErtraege), rangplaetze);
    zusammenfassung.bestbezahlt = Bestenliste<std::int64_t>::vereint(bestbezahlt, rangplaetze);
    zusammenfassung.laengste = Bestenliste<double>::vereint(laengste, rangplaetze);
    zusammenfassung.spiel = spielVereinen(teile);
    return zusammenfassung;
}

std::vector<Monatszeile> Statistik::monateVereinen(const std::vector<const Statistik*>& teile) {
    std::unordered_map<std::string, Summen> vereint;
    for (const Statistik* teil : teile) {
        for (const auto& [name, summen] : teil->monate_) hinzuzaehlen(vereint[name], summen);
    }
    std::vector<Monatszeile> monate;
    monate.reserve(vereint.size());
    for (auto& [name, summen] : vereint) monate.push_back({name, summen});
    monateOrdnen(monate);
    return monate;
}

// Ein Teil ohne Spiel hat keinen Auftrag mit Karte gesehen und stoert nicht.
std::string Statistik::spielVereinen(const std::vector<const Statistik*>& teile) {
    // Stays empty if no part names a game. One mixed part, or two parts naming different games,
    // also gives an empty result.
    std::string spiel;
    for (const Statistik* teil : teile) {
        if (teil->spieleGemischt_) return {};
        if (teil->spiel_.empty()) continue;
        if (spiel.empty()) {
            spiel = teil->spiel_;
        } else if (spiel != teil->spiel_) {
            return {};
        }
    }
    return spiel;
}

}  // namespace fuhrlog
