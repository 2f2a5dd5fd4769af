#include "protokoll/protokoll.h"

#include <ctime>
#include <limits>

#include "protokoll/auftragsschluessel.h"
#include "protokoll/jsontext.h"
#include "protokoll/stromkennung_zeit.h"
#include "protokoll/zeilenformat.h"

namespace fuhrlog {

namespace {

constexpr std::string_view kKeineDatei = "Es ist keine Datei geoeffnet.";
constexpr std::string_view kGestoert =
    "Nach einem Schreibfehler wird in dieser Sitzung nichts mehr geschrieben.";
constexpr std::string_view kSchreibfehler =
    "Die Zeile liess sich nicht dauerhaft schreiben. Es wird in dieser Sitzung nichts mehr "
    "geschrieben, damit kein halber Datensatz ueberschrieben wird.";
// Nach der groessten Nummer kaeme 0; ein Leser lehnt die Datei dann als fallend ab.
constexpr std::string_view kNummerErschoepft =
    "Die laufende Nummer hat ihren groessten Wert erreicht. Es wird nichts mehr geschrieben, "
    "weil die naechste Zeile die Datei unlesbar machen wuerde.";

std::int64_t systemZeit() {
    return systemzeitBegrenzen(static_cast<std::int64_t>(std::time(nullptr)));
}

std::string zeileBauen(std::string_view stromkennung, std::uint64_t nummer, std::string_view zeit,
                       std::string_view art, std::string_view nutzdaten) {
    const std::string sid = maskieren(stromkennung);
    const std::string seq = ganzzahlText(nummer);
    std::string zeile;
    zeile.reserve(64 + sid.size() + seq.size() + zeit.size() + art.size() + nutzdaten.size());
    zeile.append("{\"v\":").append(ganzzahlText(formatFassung));
    zeile.append(",\"sid\":\"").append(sid);
    zeile.append("\",\"seq\":").append(seq);
    zeile.append(",\"zeit\":\"").append(zeit);
    zeile.append("\",\"art\":\"").append(art).append("\"");
    if (!nutzdaten.empty()) zeile.append(",").append(nutzdaten);
    zeile.append("}\n");
    return zeile;
}

}  // namespace

bool Protokoll::anhaengen(std::string_view art, std::string_view nutzdaten,
                          std::optional<std::string> auftragsSchluessel, bool auftragBeenden,
                          std::string& fehler) {
    if (!senke) {
        fehler = kKeineDatei;
        return false;
    }
    if (gestoert) {
        fehler = kGestoert;
        return false;
    }
    if (letzteNummer == std::numeric_limits<std::uint64_t>::max()) {
        fehler = kNummerErschoepft;
        return false;
    }
    const std::uint64_t nummer = letzteNummer + 1;
    const std::int64_t sekunden = uhr ? uhr() : systemZeit();
    const std::string zeile = zeileBauen(stromkennung, nummer, zeitText(sekunden), art, nutzdaten);
    if (!senke->schreiben(zeile.data(), zeile.size())) {
        gestoert = true;
        fehler = kSchreibfehler;
        return false;
    }
    letzteNummer = nummer;
    if (auftragsSchluessel) {
        letzterAuftrag = std::move(auftragsSchluessel);
    } else if (auftragBeenden) {
        letzterAuftrag.reset();
    }
    return true;
}

bool Protokoll::schreibeAuftrag(std::string_view von, std::string_view nach,
                                std::string_view ladung, std::int64_t masseKg,
                                std::string_view karte, std::string& fehler) {
    // Ein Text, den der Leser ablehnt, machte die ganze Datei unbrauchbar; kaputte Bytes werden
    // darum U+FFFD. Der Schluessel entsteht aus denselben Texten, die in der Zeile stehen, damit
    // ihn das naechste Oeffnen genauso zurueckliest.
    const std::string vonText = utf8Ersetzen(von);
    const std::string nachText = utf8Ersetzen(nach);
    const std::string ladungText = utf8Ersetzen(ladung);
    const std::string karteText = utf8Ersetzen(karte);
    std::string nutzdaten;
    nutzdaten.reserve(64 + vonText.size() + nachText.size() + ladungText.size() + karteText.size());
    nutzdaten.append("\"von\":\"").append(maskieren(vonText));
    nutzdaten.append("\",\"nach\":\"").append(maskieren(nachText));
    nutzdaten.append("\",\"ladung\":\"").append(maskieren(ladungText));
    nutzdaten.append("\",\"masseKg\":").append(ganzzahlText(masseKg));
    nutzdaten.append(",\"karte\":\"").append(maskieren(karteText)).append("\"");
    return anhaengen(artAuftrag, nutzdaten,
                     auftragsSchluesselBilden(vonText, nachText, ladungText, masseKg, karteText),
                     false, fehler);
}

bool Protokoll::schreibeAblieferung(double streckeKm, std::int64_t fahrzeitMinuten,
                                    std::int64_t erloesCents, double schadenProzent,
                                    std::string& fehler) {
    std::string nutzdaten;
    nutzdaten.reserve(96);
    nutzdaten.append("\"streckeKm\":").append(kommazahlText(streckeKm));
    nutzdaten.append(",\"fahrzeitMinuten\":").append(ganzzahlText(fahrzeitMinuten));
    nutzdaten.append(",\"erloesCents\":").append(ganzzahlText(erloesCents));
    nutzdaten.append(",\"schadenProzent\":").append(kommazahlText(schadenProzent));
    return anhaengen(artAbgeliefert, nutzdaten, std::nullopt, true, fehler);
}

bool Protokoll::schreibeAbbruch(std::string& fehler) {
    return anhaengen(artAbgebrochen, {}, std::nullopt, true, fehler);
}

void Protokoll::schliessen() noexcept {
    senke.reset();
}

}  // namespace fuhrlog
