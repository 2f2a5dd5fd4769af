// Macht aus der JSON-Ausgabe von fuhrlog_bench (mit Kennzahlen "min" und "median") und den
// Spitzen des Speichers die Tabellen der README und prueft die Ziele.
//   fuhrlog_leistung_auswerten MESSUNG.json [SPEICHER.txt [REST.txt]]
// SPEICHER.txt: je Zeile Datensaetze, Dateigroesse in Byte, hoechster RSS des Oeffnens, der
// Grundlinie und des Oeffnens einer leeren Datei (Leerlauf) in KiB. REST.txt: eine Zeile mit
// der Laenge der vollstaendigen Zeilen und des Rests in Byte, hoechstem RSS des Oeffnens und
// des Leerlaufs in KiB. Rueckgabe 1, wenn ein Ziel verfehlt ist.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// These limits are inclusive. kZielOeffnen, kZielStart, kZielLinear and kZielDatei bound ratios,
// kZielAuftragNs bounds CPU time in nanoseconds. The table headings and target cells repeat the
// numbers as plain text ("<= 10", "<= 1,05"), so a changed constant needs its text changed as
// well.
constexpr double kZielOeffnen = 10.0;
constexpr double kZielStart = 3.0;
constexpr double kZielLinear = 1.15;
constexpr double kZielAuftragNs = 2000.0;
constexpr double kZielDatei = 1.05;
// 16 MiB, or 16 777 216 bytes, allowed on top of the idle run. Kept as a double because it is
// compared with a difference of doubles.
constexpr double kSpielraumBytes = 16.0 * 1024 * 1024;
// The sizes become part of the names looked up, so they must match the arguments registered in the
// benchmarks: 1'000'000 leads to "OeffnenPaarweise/1000000/manual_time".
const std::vector<std::uint64_t> kGroessen = {10'000, 100'000, 1'000'000};

// One benchmark under its two aggregates. The times are already in nanoseconds; the JSON entries
// are kept whole because the benchmark's own counters, such as "fahrtenbuch_ms", stand in them
// beside the times. An aggregate that never turned up leaves its times at 0.
struct Kennzahlen {
    double minimumNs = 0;
    double medianNs = 0;
    double minimumCpuNs = 0;
    double medianCpuNs = 0;
    nlohmann::json minimum;
    nlohmann::json median;
};

// Only for real_time and cpu_time, which follow the entry's "time_unit"; counters carry their unit
// in their name and must not be scaled here. 12.5 with "ms" becomes 12 500 000. An absent field
// gives 0, which finden() takes as not measured.
double nanosekunden(const nlohmann::json& eintrag, const char* feld) {
    const std::string einheit = eintrag.value("time_unit", "ns");
    const double faktor = einheit == "s"    ? 1e9
                          : einheit == "ms" ? 1e6
                          : einheit == "us" ? 1e3
                                            : 1.0;
    return eintrag.value(feld, 0.0) * faktor;
}

// Groups the aggregates by "run_name", which is the same for the minimum and the median of one
// benchmark, so both land in one Kennzahlen. If gelesen comes back false, the map is empty.
std::map<std::string, Kennzahlen> einlesen(const std::string& pfad, bool& gelesen) {
    std::map<std::string, Kennzahlen> messungen;
    std::ifstream datei(pfad);
    // The false switches exceptions off: a broken or unopened file yields a discarded value, which
    // is not an object, so the next line reports it through gelesen.
    const nlohmann::json wurzel = nlohmann::json::parse(datei, nullptr, false);
    gelesen = wurzel.is_object() && wurzel.contains("benchmarks");
    if (!gelesen) return messungen;
    for (const auto& eintrag : wurzel["benchmarks"]) {
        // With repetitions the output also holds each single run; only the statistics over them
        // are wanted.
        if (eintrag.value("run_type", "") != "aggregate") continue;
        const std::string name = eintrag.value("run_name", "");
        const std::string art = eintrag.value("aggregate_name", "");
        // Creates the entry at the first aggregate of a benchmark, whatever its kind. Others, such
        // as the mean, change nothing, so a benchmark without minimum and median keeps zero times
        // and counts as missing in finden().
        Kennzahlen& k = messungen[name];
        if (art == "min") {
            k.minimumNs = nanosekunden(eintrag, "real_time");
            k.minimumCpuNs = nanosekunden(eintrag, "cpu_time");
            k.minimum = eintrag;
        } else if (art == "median") {
            k.medianNs = nanosekunden(eintrag, "real_time");
            k.medianCpuNs = nanosekunden(eintrag, "cpu_time");
            k.median = eintrag;
        }
    }
    return messungen;
}

// Dezimalkomma, wie im Rest der README.
std::string zahl(double wert, int stellen) {
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.*f", stellen, wert);
    std::string text = puffer;
    for (char& zeichen : text) {
        // printf writes a point here because the program stays in the "C" locale it starts with.
        // There is no grouping either, so 1234.5 with one place becomes "1234,5".
        if (zeichen == '.') zeichen = ',';
    }
    return text;
}

std::string tausender(std::uint64_t wert) {
    const std::string ziffern = std::to_string(wert);
    std::string text;
    for (std::size_t i = 0; i < ziffern.size(); ++i) {
        // A space goes in wherever the digits still to come are a multiple of three. For 100000
        // that is true at i = 3, giving "100 000"; it is also true at i = 0, where the first
        // condition prevents a leading space.
        if (i > 0 && (ziffern.size() - i) % 3 == 0) text += ' ';
        text += ziffern[i];
    }
    return text;
}

// Expects nanoseconds, so callers holding milliseconds multiply by 1e6 first. 2 500 000 gives "2,5
// ms", 1 500 gives "1,5 µs", 999 gives "999 ns".
std::string dauer(double ns) {
    if (ns >= 1e6) return zahl(ns / 1e6, 1) + " ms";
    if (ns >= 1e3) return zahl(ns / 1e3, 1) + " µs";
    return zahl(ns, 0) + " ns";
}

std::string mib(double bytes) {
    return zahl(bytes / (1024.0 * 1024.0), 1) + " MiB";
}

const char* urteil(bool erfuellt) {
    return erfuellt ? "erfuellt" : "**verfehlt**";
}

// Each table method fetches its benchmarks through finden(), prints Markdown to standard output
// and hands every binding target to pruefen(). The verdict builds up across the methods, so
// erfuellt() says something about the whole run only after the last of them.
class Auswertung {
  public:
    explicit Auswertung(std::map<std::string, Kennzahlen> messungen)
        : messungen_(std::move(messungen)) {}

    bool erfuellt() const { return erfuellt_; }

    // One pass serves two targets: the ratio to the baseline for each size, and the time per
    // record, whose spread over the sizes is judged after the loop.
    void oeffnen() {
        std::puts(
            "| Datensaetze | Datei | Oeffnen | Lesen + Zeilenenden | Verhaeltnis | Median der "
            "Paare | je Datensatz | Ziel <= 10 | bisherige Grundlinie (Parsen je Zeile) | Oeffnen "
            "/ bisherige |");
        std::puts("|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|");
        // 0 means that no size has been seen yet. Without the special case below, std::min would
        // hold on to this 0 for good.
        double kleinsterJe = 0;
        double groessterJe = 0;
        for (const std::uint64_t n : kGroessen) {
            // Google Benchmark builds the name from the registered name, the argument and, because
            // of UseManualTime, the ending "/manual_time". A change to the registration must be
            // repeated here.
            const Kennzahlen* k = finden("OeffnenPaarweise/" + std::to_string(n) + "/manual_time");
            if (k == nullptr) continue;
            const Paar paar = paarLesen(*k);
            // Milliseconds to nanoseconds, then per record: 50 ms for 100 000 records are 500 ns
            // each.
            const double je = paar.fahrtenbuchMinimumMs * 1e6 / static_cast<double>(n);
            kleinsterJe = kleinsterJe == 0 ? je : std::min(kleinsterJe, je);
            groessterJe = std::max(groessterJe, je);
            // Das Ziel gilt ab 100 000 Datensaetzen; darunter liegt die kleine Datei ganz im
            // Cache, und feste Kosten wie das Festschreiben des Abschneidens ueberwiegen.
            const bool gilt = n >= 100'000;
            const bool gut = paar.verhaeltnisMinima <= kZielOeffnen;
            if (gilt) pruefen(gut);
            std::string bisher = "";
            std::string bisherVerhaeltnis = "";
            // This comparison may be absent; its two cells then stay empty and no notice breaks up
            // the table. Its ratio uses the opening times measured alongside this baseline, not
            // those of the row's main benchmark.
            if (const Kennzahlen* alt =
                    finden("ParsenPaarweise/" + std::to_string(n) + "/manual_time", true)) {
                const Paar altPaar = paarLesen(*alt);
                bisher = dauer(altPaar.grundlinieMinimumMs * 1e6);
                bisherVerhaeltnis = zahl(altPaar.verhaeltnisMinima, 3);
            }
            // The pointers from c_str() belong to temporaries that live until the end of this
            // statement, so the strings must be built inside the call. The order has to follow the
            // heading.
            std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
                        tausender(n).c_str(), mib(k->median.value("bytes", 0.0)).c_str(),
                        dauer(paar.fahrtenbuchMinimumMs * 1e6).c_str(),
                        dauer(paar.grundlinieMinimumMs * 1e6).c_str(),
                        zahl(paar.verhaeltnisMinima, 3).c_str(), zahl(paar.verhaeltnis, 3).c_str(),
                        dauer(je).c_str(), gilt ? urteil(gut) : "(nur Angabe)", bisher.c_str(),
                        bisherVerhaeltnis.c_str());
        }
        // Stays 0 when no size was found, and then there is neither a division nor a verdict. With
        // 480, 500 and 540 ns per record the factor is 540 / 480 = 1.125 and meets 1.15; a single
        // size always gives 1.
        if (groessterJe > 0) {
            const double spanne = groessterJe / kleinsterJe;
            const bool gut = spanne <= kZielLinear;
            pruefen(gut);
            std::printf(
                "\nLinear: die Zeit je Datensatz schwankt ueber die drei Groessen um den "
                "Faktor %s (Ziel <= 1,15): %s.\n",
                zahl(spanne, 3).c_str(), urteil(gut));
        }
    }

    // Alle Wege reihum in einer Messung; je Weg der Median, daneben sein Vielfaches des Bodens.
    void start() {
        // The run with 100 000 records decides for the whole table whether there is a column for
        // the earlier start. The first lookup is silent and guards the second, whose result is
        // dereferenced at once.
        const bool vorher = finden("StartReihum/100000/iterations:21/manual_time", true) &&
                            finden("StartReihum/100000/iterations:21/manual_time")
                                ->median.contains("start_vorher_ms");
        std::printf(
            "| Datensaetze | Boden (Lesen + Zeilenenden) | simdjson je Zeile | Durchsicht vorher | "
            "Durchsicht jetzt |%s Start (Init des Plug-ins) | Ziel: Start <= 3 x Boden |\n",
            vorher ? " Start vorher |" : "");
        // Heading, separator and rows must have the same number of columns, so all three depend on
        // vorher.
        std::printf("|---:|---:|---:|---:|---:|%s---:|---|\n", vorher ? "---:|" : "");
        for (const std::uint64_t n : kGroessen) {
            const Kennzahlen* k =
                finden("StartReihum/" + std::to_string(n) + "/iterations:21/manual_time");
            if (k == nullptr) continue;
            // Turns the counter "<name>_ms" into a time with its multiple of the floor: 90 ms over
            // a floor of 40 ms reads "90,0 ms (2,25)". A floor of 0 gives 0,00 and avoids the
            // division.
            const auto weg = [&](const char* name) {
                const double ms = k->median.value(std::string(name) + "_ms", 0.0);
                const double boden = k->median.value("boden_ms", 0.0);
                return dauer(ms * 1e6) + " (" + zahl(boden > 0 ? ms / boden : 0, 2) + ")";
            };
            // The median is taken for each counter by itself, so this value can differ slightly
            // from the multiple in brackets, which divides two medians.
            const double verhaeltnis = k->median.value("start_je_boden", 0.0);
            // Das Ziel gilt ab 100 000 Datensaetzen; darunter ueberwiegt das Festschreiben des
            // Abschneidens.
            const bool gilt = n >= 100'000;
            // An absent counter reads as 0 and would pass the upper bound; the first condition
            // makes it a miss.
            const bool gut = verhaeltnis > 0 && verhaeltnis <= kZielStart;
            if (gilt) pruefen(gut);
            // Assembled piece by piece because the number of cells varies with vorher.
            std::string zeile = "| " + tausender(n) + " | " +
                                dauer(k->median.value("boden_ms", 0.0) * 1e6) + " | " +
                                weg("simdjson") + " | " + weg("alt") + " | " + weg("neu") + " | ";
            if (vorher) zeile += weg("start_vorher") + " | ";
            zeile += weg("start") + " | ";
            zeile += gilt ? std::string("**") + urteil(gut) + "**" : std::string("(nur Angabe)");
            std::printf("%s |\n", zeile.c_str());
        }
    }

    // Only informs: nothing in this table goes through pruefen(), so it cannot change the exit
    // code.
    void kern() {
        std::puts(
            "| Datensaetze | durchsehen | Grundlinie Parsen | Verhaeltnis | Median der Paare |");
        std::puts("|---:|---:|---:|---:|---:|");
        for (const std::uint64_t n : kGroessen) {
            // The benchmark is registered for 10 000 and 100 000 records only, so the largest size
            // may be missing without a notice.
            const Kennzahlen* k = finden("KernPaarweise/" + std::to_string(n) + "/manual_time",
                                         n == kGroessen.back());
            if (k == nullptr) continue;
            const Paar paar = paarLesen(*k);
            std::printf("| %s | %s | %s | %s | %s |\n", tausender(n).c_str(),
                        dauer(paar.fahrtenbuchMinimumMs * 1e6).c_str(),
                        dauer(paar.grundlinieMinimumMs * 1e6).c_str(),
                        zahl(paar.verhaeltnisMinima, 3).c_str(), zahl(paar.verhaeltnis, 3).c_str());
        }
        // Registered without an argument and with UseRealTime, hence a name with no size and the
        // ending "/real_time".
        if (const Kennzahlen* schnitt = finden("Abschneiden/real_time")) {
            std::printf(
                "\nAbschneiden des Rests allein (kuerzen und fsync der offenen Datei): %s.\n",
                dauer(schnitt->minimumNs).c_str());
        }
    }

    void schreiben() {
        std::puts("| Messung | Wert | Ziel | |");
        std::puts("|---|---:|---|---|");
        const char* arten[][2] = {
            {"AuftragVerwerfen", "\"auftrag\", verwerfende Senke (CPU)"},
            {"AblieferungVerwerfen", "\"abgeliefert\", verwerfende Senke (CPU)"},
            {"AbbruchVerwerfen", "\"abgebrochen\", verwerfende Senke (CPU)"}};
        for (const auto& [name, text] : arten) {
            const Kennzahlen* k = finden(name);
            if (k == nullptr) continue;
            // name is a plain character pointer; the std::string makes this compare the text and
            // not two addresses.
            const bool auftrag = std::string(name) == "AuftragVerwerfen";
            // CPU time, as these sinks discard their data and waiting should not count. Computed
            // for all three kinds, but only "AuftragVerwerfen" has a target; the others leave the
            // last two cells empty.
            const bool gut = k->minimumCpuNs <= kZielAuftragNs;
            if (auftrag) pruefen(gut);
            std::printf("| %s | %s | %s | %s |\n", text, dauer(k->minimumCpuNs).c_str(),
                        auftrag ? "<= 2 µs" : "", auftrag ? urteil(gut) : "");
        }
        // Here the medians count, not the minima. The counters are in microseconds, so 1e3 brings
        // them to the nanoseconds that dauer() expects.
        if (const Kennzahlen* k = finden("AuftragDateiPaarweise/real_time")) {
            const double fahrtenbuch = k->median.value("fahrtenbuch_us", 0.0);
            const double grund = k->median.value("grundlinie_us", 0.0);
            const double verhaeltnis = k->median.value("verhaeltnis", 0.0);
            // As in start(), a ratio of 0 means an absent counter and must not pass.
            const bool gut = verhaeltnis > 0 && verhaeltnis <= kZielDatei;
            pruefen(gut);
            std::printf("| \"auftrag\" durch die Dateisenke | %s | | |\n",
                        dauer(fahrtenbuch * 1e3).c_str());
            std::printf("| dieselben Bytes mit fwrite, fflush, fsync | %s | | |\n",
                        dauer(grund * 1e3).c_str());
            std::printf("| Verhaeltnis Dateisenke / Grundlinie | %s | <= 1,05 | %s |\n",
                        zahl(verhaeltnis, 3).c_str(), urteil(gut));
        }
    }

    void speicher(const std::string& pfad) {
        std::ifstream datei(pfad);
        std::puts(
            "| Datensaetze | Datei | hoechster RSS Oeffnen | Leerlauf (leere Datei) | ueber dem "
            "Leerlauf | Ziel <= 16 MiB | hoechster RSS Grundlinie (Parsen je Zeile) |");
        std::puts("|---:|---:|---:|---:|---:|---|---:|");
        std::string zeile;
        while (std::getline(datei, zeile)) {
            std::istringstream felder(zeile);
            std::uint64_t n = 0, bytes = 0, oeffnenKib = 0, grundKib = 0, leerKib = 0;
            // Lines without five leading numbers, such as blank ones, are passed over without
            // ending the table.
            if (!(felder >> n >> bytes >> oeffnenKib >> grundKib >> leerKib)) continue;
            const double oeffnen = static_cast<double>(oeffnenKib) * 1024.0;
            const double leer = static_cast<double>(leerKib) * 1024.0;
            // The idle run can come out higher than the opening, which then counts as no extra
            // memory. Example: 30 720 KiB against 12 288 KiB leaves 18 432 KiB, or 18 MiB, and
            // misses the target of 16 MiB.
            const double darueber = oeffnen > leer ? oeffnen - leer : 0;
            const bool gut = darueber <= kSpielraumBytes;
            pruefen(gut);
            std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", tausender(n).c_str(),
                        mib(static_cast<double>(bytes)).c_str(), mib(oeffnen).c_str(),
                        mib(leer).c_str(), mib(darueber).c_str(), urteil(gut),
                        mib(static_cast<double>(grundKib) * 1024.0).c_str());
        }
    }

    // Der Rest ist keine Zeile: er darf nichts kosten, wie lang er auch ist.
    void rest(const std::string& pfad) {
        std::ifstream datei(pfad);
        std::uint64_t zeilenBytes = 0, restBytes = 0, oeffnenKib = 0, leerKib = 0;
        // Unlike speicher(), this expects exactly one set of numbers; if it is absent or
        // incomplete, the target counts as missed.
        if (!(datei >> zeilenBytes >> restBytes >> oeffnenKib >> leerKib)) {
            std::printf("\n(Messung %s fehlt)\n", pfad.c_str());
            pruefen(false);
            return;
        }
        std::puts(
            "| vollstaendige Zeilen | Rest (in einem Text) | hoechster RSS Oeffnen | Leerlauf | "
            "ueber dem Leerlauf | Ziel <= 16 MiB |");
        std::puts("|---:|---:|---:|---:|---:|---|");
        const double oeffnen = static_cast<double>(oeffnenKib) * 1024.0;
        const double leer = static_cast<double>(leerKib) * 1024.0;
        const double darueber = oeffnen > leer ? oeffnen - leer : 0;
        // The same fixed margin as in speicher(). restBytes is printed but does not enter the
        // limit, so a longer remainder gets no extra allowance.
        const bool gut = darueber <= kSpielraumBytes;
        pruefen(gut);
        std::printf("| %s | %s | %s | %s | %s | %s |\n",
                    mib(static_cast<double>(zeilenBytes)).c_str(),
                    mib(static_cast<double>(restBytes)).c_str(), mib(oeffnen).c_str(),
                    mib(leer).c_str(), mib(darueber).c_str(), urteil(gut));
    }

  private:
    // Je Weg das Minimum ueber die Wiederholungen (fremde Last verlaengert eine Messung nur)
    // und daneben der Median der Verhaeltnisse je Wiederholung.
    struct Paar {
        double fahrtenbuchMinimumMs = 0;
        double grundlinieMinimumMs = 0;
        double verhaeltnisMinima = 0;
        double verhaeltnis = 0;
    };

    // The "min" aggregate holds the smallest value of each counter separately, so the two times
    // may stem from different repetitions and their ratio is formed here. With repetitions of 50 /
    // 10 and 48 / 12 ms the minima are 48 and 10, giving 4.8, while the median of the ratios 5 and
    // 4 is 4.5.
    static Paar paarLesen(const Kennzahlen& k) {
        Paar paar;
        paar.fahrtenbuchMinimumMs = k.minimum.value("fahrtenbuch_ms", 0.0);
        paar.grundlinieMinimumMs = k.minimum.value("grundlinie_ms", 0.0);
        paar.verhaeltnisMinima =
            paar.grundlinieMinimumMs > 0 ? paar.fahrtenbuchMinimumMs / paar.grundlinieMinimumMs : 0;
        paar.verhaeltnis = k.median.value("verhaeltnis", 0.0);
        return paar;
    }

    // The pointer leads into messungen_, which no method changes, so it holds as long as this
    // object. darfFehlen only silences the notice; the caller must check for nullptr either way.
    const Kennzahlen* finden(const std::string& name, bool darfFehlen = false) const {
        const auto eintrag = messungen_.find(name);
        // One positive time, minimum or median, is enough for a benchmark to count as measured.
        if (eintrag == messungen_.end() ||
            (eintrag->second.minimumNs <= 0 && eintrag->second.medianNs <= 0)) {
            if (!darfFehlen) std::printf("\n(Messung %s fehlt)\n", name.c_str());
            return nullptr;
        }
        return &eintrag->second;
    }
    // One miss is final: later targets that are met cannot turn the verdict back.
    void pruefen(bool gut) { erfuellt_ = erfuellt_ && gut; }

    std::map<std::string, Kennzahlen> messungen_;
    bool erfuellt_ = true;
};

}  // namespace

// Exit code 2 stands for a wrong call or an unreadable measurement and is thereby distinct from 1,
// a missed target.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "Aufruf: %s MESSUNG.json [SPEICHER.txt [REST.txt]]\n", argv[0]);
        return 2;
    }
    bool gelesen = false;
    // gelesen is set while the argument is evaluated, so it can be checked only after this line.
    // On failure the object holds an empty map and no table is printed.
    Auswertung auswertung(einlesen(argv[1], gelesen));
    if (!gelesen) {
        std::fprintf(stderr, "\"%s\" ist keine Ausgabe von Google Benchmark\n", argv[1]);
        return 2;
    }
    std::puts(
        "Oeffnen eines Fahrtenbuchs mit abgerissenem Rest gegen Lesen derselben Bytes in "
        "Stuecken von 1 MiB mit der Suche nach jedem Zeilenende, beide abwechselnd in einer "
        "Messung; ebenso gegen die bisherige Grundlinie (jede Zeile einmal mit nlohmann::json in "
        "einen Wert). Zeiten und Verhaeltnis: Minimum je Weg ueber die Wiederholungen; daneben "
        "der Median der Verhaeltnisse je Wiederholung:\n");
    auswertung.oeffnen();
    std::puts(
        "\nDer Start durch das echte Init der gebauten Bibliothek (dlopen, scs_telemetry_init mit "
        "einem Wirt, der nur Log und Anmeldung kann) gegen den Boden, simdjson je Zeile (DOM, "
        "dann sid, seq, art) und die Durchsicht von vorher und jetzt auf der geoeffneten Datei; "
        "alle reihum in einer Messung, Mediane, in Klammern das Vielfache des Bodens:\n");
    auswertung.start();
    std::puts("\nDavon der reine Kern (durchsehen), auf denselben Bytes im Speicher:\n");
    auswertung.kern();
    std::puts("\nEin Datensatz:\n");
    auswertung.schreiben();
    // The memory files are optional; without them their targets are not checked and do not affect
    // the exit code.
    if (argc >= 3) {
        std::puts("\nSpeicher beim Oeffnen (GNU time -v, je ein Prozess):\n");
        auswertung.speicher(argv[2]);
    }
    if (argc == 4) {
        std::puts("\nSpeicher beim Oeffnen mit einem langen abgerissenen Rest:\n");
        auswertung.rest(argv[3]);
    }
    return auswertung.erfuellt() ? 0 : 1;
}
