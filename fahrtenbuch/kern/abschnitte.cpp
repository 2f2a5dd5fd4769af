/*
 * Splits a logbook at line starts so that its parts can be read independently, and joins the
 * results. One path finds block starts, reads the heads of each block as if it were a file, and
 * merges them in file order into one Lesung and a list of sections. The other reads the heads in
 * one pass and cuts sections on the way. Either list then feeds abschnittLesen, which delivers the
 * trips of one section. Offsets and line numbers inside a block are relative, so merging has to
 * add what lies before it.
 */
#include "fahrtenbuch/kern/abschnitte.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "fahrtenbuch/kern/fahrt_aus_zeile.h"
#include "fahrtenbuch/kern/fahrtenleser.h"

namespace fuhrlog {

namespace {

// Used as an end this makes the range practically unlimited, so the underlying reader decides
// where the file stops.
constexpr std::uint64_t kBisZumEnde = std::numeric_limits<std::uint64_t>::max();

// Die Bytes [anfang, ende) als eigene Datei.
Lesefunktion bereich(const Lesefunktion& lesen, std::uint64_t anfang, std::uint64_t ende) {
    // lesen is captured by reference, so the returned function must not outlive it.
    return [&lesen, anfang, ende](std::uint64_t versatz, char* puffer, std::size_t laenge,
                                  std::size_t& gelesen) {
        const std::uint64_t bis = ende - anfang;
        if (versatz >= bis) {
            gelesen = 0;
            return true;
        }
        // The request is cut at the end of the range. For [100, 150), offset 40 and length 64 this
        // reads 10 bytes at 140.
        return lesen(anfang + versatz, puffer,
                     static_cast<std::size_t>(std::min<std::uint64_t>(laenge, bis - versatz)),
                     gelesen);
    };
}

// Kein Puffer groesser als der Bereich.
std::size_t stueckFuer(std::uint64_t anfang, std::uint64_t ende) {
    // The lower bound of 1 keeps the buffer size above zero for an empty range. The comparison
    // runs in 64 bits, before the cast could truncate.
    return static_cast<std::size_t>(
        std::clamp<std::uint64_t>(ende - anfang, 1, std::uint64_t{kStueckGroesse}));
}

// Der Anfang der Zeile hinter dem ersten Zeilenvorschub ab von, vor bis; leer ohne einen.
std::optional<std::uint64_t> naechsteZeile(const Lesefunktion& lesen, std::uint64_t von,
                                           std::uint64_t bis) {
    std::array<char, 4096> puffer;
    while (von < bis) {
        std::size_t gelesen = 0;
        const auto laenge =
            static_cast<std::size_t>(std::min<std::uint64_t>(puffer.size(), bis - von));
        // A read error and an early end look the same to the caller: no line start was found.
        if (!lesen(von, puffer.data(), laenge, gelesen) || gelesen == 0) return std::nullopt;
        if (const void* lf = std::memchr(puffer.data(), '\n', gelesen)) {
            return von + static_cast<std::uint64_t>(static_cast<const char*>(lf) - puffer.data()) +
                   1;
        }
        // A short read is fine, because the search resumes right behind the bytes actually
        // received.
        von += gelesen;
    }
    return std::nullopt;
}

void artenHinzuzaehlen(Lesung& ziel, const Lesung& teil) {
    for (const auto& [art, anzahl] : teil.andereArten) ziel.andereArten[art] += anzahl;
}

}  // namespace

std::vector<std::uint64_t> blockAnfaenge(const Lesefunktion& lesen, std::uint64_t groesse,
                                         std::uint64_t blockgroesse) {
    std::vector<std::uint64_t> anfaenge{0};
    // A step of zero would keep the loop below from advancing.
    if (blockgroesse == 0) return anfaenge;
    for (std::uint64_t soll = blockgroesse; soll < groesse; soll += blockgroesse) {
        // The previous search may have returned exactly this position. With blocks of 100 and a
        // line feed at byte 199, the search for 100 yields 200; searching again for 200 would
        // yield it twice.
        if (soll <= anfaenge.back()) continue;
        // Ab dem Byte vor soll: endet dort eine Zeile, beginnt der Block genau bei soll.
        const auto anfang = naechsteZeile(lesen, soll - 1, std::min(groesse, soll + blockgroesse));
        // If no line ends within the window, the current block simply grows. A start at the end of
        // the file is dropped, since that block would be empty.
        if (anfang && *anfang < groesse) anfaenge.push_back(*anfang);
    }
    return anfaenge;
}

Blockkoepfe blockkoepfeLesen(const Lesefunktion& lesen, std::uint64_t anfang,
                             std::optional<std::uint64_t> ende) {
    Blockkoepfe block;
    block.anfang = anfang;
    // The offsets and line numbers stored here count from the start of the block; Zusammenfuehrung
    // converts them to positions in the file.
    block.lesung = koepfeLesen(bereich(lesen, anfang, ende.value_or(kBisZumEnde)), &block.stand);
    return block;
}

namespace {

// Fuehrt Block fuer Block zusammen, mit denselben Pruefungen, die das Lesen am Stueck an der
// ersten Zeile eines Blocks taete.
class Zusammenfuehrung {
  public:
    // Both results are cleared first. If a later block fails, they hold just the blocks merged so
    // far and must not be used.
    Zusammenfuehrung(Lesung& lesung, std::vector<Abschnitt>& abschnitte)
        : lesung_(lesung), abschnitte_(abschnitte) {
        lesung_ = Lesung{};
        abschnitte_.clear();
    }

    bool block(const Blockkoepfe& block, bool letzter) {
        const Lesung& teil = block.lesung;
        const Durchsicht& d = teil.durchsicht;
        // Bytes after the last complete line are acceptable in the last block alone; anywhere else
        // they would mean a line torn at a boundary.
        if (!teil.brauchbar || d.lesefehler || (!letzter && teil.restBytes != 0)) return false;
        // A block without records has neither Kennung nor number to compare, so it passes without
        // this check.
        if (d.datensaetze > 0 && !stromFortsetzen(block)) return false;
        // This has to come before the updates below: the section needs the line count and the open
        // order as they stand at its start, not at its end.
        abschnitte_.push_back(
            {block.anfang, block.anfang + d.vollstaendigeLaenge, zeilen_, offen_});
        if (lesung_.ersteZeit.empty()) lesung_.ersteZeit = teil.ersteZeit;
        artenHinzuzaehlen(lesung_, teil);
        if (block.stand.letzte == Kopfstand::Letzte::auftrag) {
            offen_ = Auftragsstelle{block.anfang + block.stand.auftragVersatz,
                                    zeilen_ + block.stand.auftragZeile};
            // Just a pointer is kept, so the blocks must stay in place until abschliessen has run.
            offenerBlock_ = &block;
            offenerZeilen_ = zeilen_;
        } else if (block.stand.letzte == Kopfstand::Letzte::abschluss) {
            // If a block holds neither an order nor a closing line, the order left open by an
            // earlier block stays open across it.
            offen_.reset();
            offenerBlock_ = nullptr;
        }
        zeilen_ += d.zeilen;
        if (letzter) abschliessen(block);
        return true;
    }

    // Nach dem letzten Block: die groesste Nummer lehnt erst das Lesen am Stueck ab.
    bool heil() const {
        return lesung_.durchsicht.letzteNummer != std::numeric_limits<std::uint64_t>::max();
    }

  private:
    bool stromFortsetzen(const Blockkoepfe& block) {
        Durchsicht& ganz = lesung_.durchsicht;
        const Durchsicht& d = block.lesung.durchsicht;
        if (ganz.stromkennung.empty()) {
            ganz.stromkennung = d.stromkennung;
        } else if (d.stromkennung != ganz.stromkennung) {
            return false;
        }
        // Numbers must rise across the boundary: after 7, a block starting with 8 or 10 passes,
        // one starting with 7 does not. A missing first number counts as 0 and fails; letzteNummer
        // 0 means there was no record before.
        if (ganz.letzteNummer != 0 && block.stand.ersteNummer.value_or(0) <= ganz.letzteNummer)
            return false;
        ganz.letzteNummer = d.letzteNummer;
        ganz.datensaetze += d.datensaetze;
        lesung_.letzteZeit = block.lesung.letzteZeit;
        return true;
    }

    void abschliessen(const Blockkoepfe& block) {
        Durchsicht& ganz = lesung_.durchsicht;
        const Durchsicht& d = block.lesung.durchsicht;
        ganz.vollstaendigeLaenge = block.anfang + d.vollstaendigeLaenge;
        ganz.gelesen = block.anfang + d.gelesen;
        ganz.zeilen = zeilen_;
        // The order still open at the end may come from a much earlier block, so its details are
        // taken from there.
        if (offenerBlock_ != nullptr) {
            const Lesung& teil = offenerBlock_->lesung;
            ganz.offenerAuftrag = teil.durchsicht.offenerAuftrag;
            ganz.offeneFelder = teil.durchsicht.offeneFelder;
            lesung_.offenerAuftrag = teil.offenerAuftrag;
            // The line number was counted within its block and is shifted by the lines before that
            // block.
            if (lesung_.offenerAuftrag) lesung_.offenerAuftrag->auftragZeile += offenerZeilen_;
        }
        lesung_.brauchbar = true;
        lesung_.groesse = ganz.gelesen;
        lesung_.restBytes = ganz.gelesen - ganz.vollstaendigeLaenge;
    }

    Lesung& lesung_;
    std::vector<Abschnitt>& abschnitte_;
    std::size_t zeilen_ = 0;
    std::optional<Auftragsstelle> offen_;
    const Blockkoepfe* offenerBlock_ = nullptr;
    std::size_t offenerZeilen_ = 0;
};

}  // namespace

bool blockkoepfeZusammenfuehren(const std::vector<Blockkoepfe>& bloecke, Lesung& lesung,
                                std::vector<Abschnitt>& abschnitte) {
    Zusammenfuehrung zusammen(lesung, abschnitte);
    for (std::size_t i = 0; i < bloecke.size(); ++i) {
        // The first block that does not fit ends the merge. An empty list is refused below as
        // well.
        if (!zusammen.block(bloecke[i], i + 1 == bloecke.size())) return false;
    }
    return !bloecke.empty() && zusammen.heil();
}

Lesung koepfeInAbschnitten(const Lesefunktion& lesen, std::uint64_t abstand,
                           std::vector<Abschnitt>& abschnitte) {
    // Start with one section at byte 0; each cut closes the last one and opens the next.
    abschnitte.assign(1, Abschnitt{});
    std::uint64_t naechster = std::max<std::uint64_t>(abstand, 1);
    const Kopfschnitt schneiden = [&](const GesehenerKopf& kopf, const Kopfstand& stand) {
        if (kopf.versatz < naechster) return;
        abschnitte.back().ende = kopf.versatz;
        Abschnitt& neu = abschnitte.emplace_back();
        neu.anfang = kopf.versatz;
        neu.zeilenDavor = kopf.zeile - 1;
        if (stand.letzte == Kopfstand::Letzte::auftrag)
            neu.offen = Auftragsstelle{stand.auftragVersatz, stand.auftragZeile};
        // The distance counts from the actual cut, not from the planned one: with 1000 and a cut
        // at 1030, the next is possible from 2030.
        naechster = kopf.versatz + std::max<std::uint64_t>(abstand, 1);
    };
    Lesung lesung = koepfeLesen(lesen, nullptr, schneiden);
    // The maximum keeps the last section from ending before it begins; at worst it is empty.
    abschnitte.back().ende =
        std::max<std::uint64_t>(abschnitte.back().anfang, lesung.durchsicht.vollstaendigeLaenge);
    return lesung;
}

namespace {

// Die Fahrt des Auftrags an stelle; dahinter bis bis nur Zeilen anderer Art.
bool auftragLesen(const Lesefunktion& lesen, const Auftragsstelle& stelle, std::uint64_t bis,
                  Fahrt& fahrt) {
    bool gefunden = false;
    Durchsicht durchsicht;
    std::string fehler;
    stueckweiseSichten(
        bereich(lesen, stelle.versatz, bis), durchsicht, fehler,
        [&](const GeseheneZeile& zeile) {
            // The range starts at the order itself, so the first line is the wanted one and later
            // lines are skipped.
            if (gefunden) return;
            gefunden = true;
            // The line number comes from stelle, because counting within this range would start
            // again at its beginning.
            auftragUebernehmen(fahrt, zeile.felder, zeile.felder.zeit.text, stelle.zeile);
        },
        stueckFuer(stelle.versatz, bis));
    return gefunden && !durchsicht.lesefehler;
}

}  // namespace

bool abschnittLesen(const Lesefunktion& lesen, const Abschnitt& abschnitt, bool letzter,
                    const FahrtenZiel& ziel) {
    Lesung lesung;
    Fahrtenleser leser(lesung, ziel, abschnitt.zeilenDavor);
    if (abschnitt.offen) {
        Fahrt auftrag;
        if (!auftragLesen(lesen, *abschnitt.offen, abschnitt.anfang, auftrag)) return false;
        // This must happen before the first line is processed, so that a closing line at the start
        // of the section finds its order.
        leser.offenSetzen(auftrag);
    }
    std::string fehler;
    stueckweiseSichten(
        bereich(lesen, abschnitt.anfang, abschnitt.ende), lesung.durchsicht, fehler,
        [&leser](const GeseheneZeile& zeile) { leser.zeile(zeile); },
        stueckFuer(abschnitt.anfang, abschnitt.ende));
    // An order still open at the end of an inner section is not the end of the story: the next
    // section carries it in offen. Just the last one finishes the reader completely.
    if (letzter) {
        leser.beenden();
    } else {
        leser.abschnittBeenden();
    }
    const Durchsicht& d = lesung.durchsicht;
    // The section counts as read when complete lines cover its whole range. On false, ziel may
    // already have received trips.
    return !d.lesefehler && d.vollstaendigeLaenge == abschnitt.ende - abschnitt.anfang;
}

}  // namespace fuhrlog
