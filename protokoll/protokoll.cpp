/*
 * Turns orders, deliveries and cancellations into JSON lines and hands each to the open sink. The
 * write methods only build their payload; anhaengen adds the stream id, number and time, writes
 * the line and then moves the state on. An order's texts are repaired once and serve both the line
 * and the key by which a repeated order is recognised. A sink must be installed first, for
 * instance by fortsetzen; schliessen takes it away.
 */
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

// Only the system clock passes through systemzeitBegrenzen; the result of an injected uhr_ goes to
// zeitText as it is.
std::int64_t systemZeit() {
    return systemzeitBegrenzen(static_cast<std::int64_t>(std::time(nullptr)));
}

// Only the stream id is escaped here, so zeit, art and nutzdaten must already be fit to stand in
// JSON. Key order and spacing matter: schreiberzeilePruefen compares these pieces byte for byte
// and returns false for any other arrangement.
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

// Number and open order change only after the sink has taken the line, so a refused call uses up
// no number. A given key becomes the open order; without one, auftragBeenden clears it.
bool Protokoll::anhaengen(std::string_view art, std::string_view nutzdaten,
                          std::optional<std::string> auftragsSchluessel, bool auftragBeenden,
                          std::string& fehler) {
    if (!senke_) {
        fehler = kKeineDatei;
        return false;
    }
    if (gestoert_) {
        fehler = kGestoert;
        return false;
    }
    if (letzteNummer_ == std::numeric_limits<std::uint64_t>::max()) {
        fehler = kNummerErschoepft;
        return false;
    }
    const std::uint64_t nummer = letzteNummer_ + 1;
    const std::int64_t sekunden = uhr_ ? uhr_() : systemZeit();
    const std::string zeile = zeileBauen(stromkennung_, nummer, zeitText(sekunden), art, nutzdaten);
    if (!senke_->schreiben(zeile.data(), zeile.size())) {
        // Part of the line may already be written, and a further line would be joined to that
        // fragment. fortsetzen resets the flag, schliessen does not.
        gestoert_ = true;
        fehler = kSchreibfehler;
        return false;
    }
    letzteNummer_ = nummer;
    if (auftragsSchluessel) {
        letzterAuftrag_ = std::move(auftragsSchluessel);
    } else if (auftragBeenden) {
        letzterAuftrag_.reset();
    }
    return true;
}

namespace {

// Ein Text, den der Leser ablehnt, machte die ganze Datei unbrauchbar; kaputte Bytes werden
// darum U+FFFD. Der Schluessel entsteht aus denselben Texten, die in der Zeile stehen, damit ihn
// das naechste Oeffnen genauso zurueckliest und der Vergleich mit ihm dieselben Bytes sieht.
struct Auftragstexte {
    std::string von, nach, ladung, karte;

    Auftragstexte(std::string_view vonRoh, std::string_view nachRoh, std::string_view ladungRoh,
                  std::string_view karteRoh)
        : von(utf8Ersetzen(vonRoh)),
          nach(utf8Ersetzen(nachRoh)),
          ladung(utf8Ersetzen(ladungRoh)),
          karte(utf8Ersetzen(karteRoh)) {}

    // masseKg must be the same here and in nutzdaten, or the key would not match the written line.
    std::string schluessel(std::int64_t masseKg) const {
        return auftragsSchluesselBilden(von, nach, ladung, masseKg, karte);
    }

    std::string nutzdaten(std::int64_t masseKg) const {
        std::string text;
        text.reserve(64 + von.size() + nach.size() + ladung.size() + karte.size());
        text.append("\"von\":\"").append(maskieren(von));
        text.append("\",\"nach\":\"").append(maskieren(nach));
        text.append("\",\"ladung\":\"").append(maskieren(ladung));
        text.append("\",\"masseKg\":").append(ganzzahlText(masseKg));
        text.append(",\"karte\":\"").append(maskieren(karte)).append("\"");
        return text;
    }
};

}  // namespace

bool Protokoll::auftragErfassen(std::string_view von, std::string_view nach,
                                std::string_view ladung, std::int64_t masseKg,
                                std::string_view karte, std::string& fehler) {
    const Auftragstexte texte(von, nach, ladung, karte);
    std::string schluessel = texte.schluessel(masseKg);
    // Compared before anhaengen, so a repeat succeeds without touching the sink, the number or
    // fehler.
    if (letzterAuftrag_ && *letzterAuftrag_ == schluessel) return true;
    return anhaengen(artAuftrag, texte.nutzdaten(masseKg), std::move(schluessel), false, fehler);
}

bool Protokoll::schreibeAuftrag(std::string_view von, std::string_view nach,
                                std::string_view ladung, std::int64_t masseKg,
                                std::string_view karte, std::string& fehler) {
    // No comparison, but the key is still handed over, so a following auftragErfassen with the
    // same values writes nothing.
    const Auftragstexte texte(von, nach, ladung, karte);
    return anhaengen(artAuftrag, texte.nutzdaten(masseKg), texte.schluessel(masseKg), false,
                     fehler);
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
    // No key and auftragBeenden true: a successful write clears the open order, so the same order
    // can be recorded again. After a failed write it stays open.
    return anhaengen(artAbgeliefert, nutzdaten, std::nullopt, true, fehler);
}

bool Protokoll::schreibeAbbruch(std::string& fehler) {
    // The empty payload makes zeileBauen leave out the comma after art as well.
    return anhaengen(artAbgebrochen, {}, std::nullopt, true, fehler);
}

void Protokoll::schliessen() noexcept {
    senke_.reset();
}

void Protokoll::fortsetzen(std::unique_ptr<Senke> senke, std::string stromkennung,
                           std::uint64_t letzteNummer,
                           std::optional<std::string> offenerAuftrag) noexcept {
    senke_ = std::move(senke);
    stromkennung_ = std::move(stromkennung);
    letzteNummer_ = letzteNummer;
    letzterAuftrag_ = std::move(offenerAuftrag);
    gestoert_ = false;
}

}  // namespace fuhrlog
