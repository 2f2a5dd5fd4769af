/*
 * Guards and writes the output file. ausgabeErlaubt has to be asked before ausgabeSchreiben,
 * because opening for writing truncates the file. It resolves a dangling link first, then compares
 * the target with the inputs, the plug-in's logbooks and their folder, and finally looks at the
 * file's first line. ausgabeSchreiben does not repeat these checks.
 */
#include "fahrtenbuch/befehle/ausgabeschutz.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "ablage/ablage.h"
#include "fahrtenbuch/befehle/ein_ausgabe.h"
#include "fahrtenbuch/befehle/uebliche_orte.h"
#include "fahrtenbuch/befehle/verweis_ins_leere.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/durchsicht.h"
#include "protokoll/pfad_utf8.h"
#include "protokoll/plattform.h"
#include "protokoll/zeilenpruefung.h"

namespace fuhrlog {

namespace {

// Ein Verweis ins Leere legt beim Schreiben sein Ziel an: geprueft wird, wo das Schreiben landet.
std::string schreibZiel(const std::string& pfad) {
    const std::optional<VerweisInsLeere> verweis = verweisInsLeere(pfad);
    return verweis ? verweis->ziel : pfad;
}

std::string ordnerVon(const std::string& pfad) {
    const std::filesystem::path ganz = pfadAusUtf8(pfad);
    // A bare name such as "bericht.html" has no parent path; "." stands for the current directory,
    // so the folder comparison also works there.
    return ganz.has_parent_path() ? utf8AusPfad(ganz.parent_path()) : std::string(".");
}

// Mit denselben Aufrufen wie beim Lesen eines Fahrtenbuchs: eine Pipe oder ein Geraet wird nicht
// geoeffnet, also wartet auch niemand auf sie.
std::string ersteZeile(const std::string& pfad) {
    Plattform& plattform = systemPlattform();
    std::FILE* datei = nullptr;
    std::error_code code;
    if (plattform.journalOeffnen(pfad, Zugriff::lesen, datei, code) != Oeffnung::geoeffnet) {
        return {};
    }
    const Dateigriff griff(plattform, datei);
    std::string zeile;
    std::string stueck(kStueckGroesse, '\0');
    std::size_t gelesen = 0;
    // Reads on from the current length until a newline, the end of the file, a failed read or the
    // size limit. The limit keeps a large file without line breaks from being loaded whole.
    while (zeile.find('\n') == std::string::npos && zeile.size() < 4 * kStueckGroesse &&
           plattform.lesen(datei, zeile.size(), stueck.data(), stueck.size(), gelesen) &&
           gelesen > 0) {
        zeile.append(stueck, 0, gelesen);
    }
    return zeile.substr(0, zeile.find('\n'));
}

bool beginntMitDatensatz(const std::string& pfad) {
    const std::string zeile = ersteZeile(pfad);
    Zeilenkopf kopf;
    std::string grund;
    // A file that is absent, empty or cannot be opened yields an empty line and so does not count
    // as a logbook.
    return !zeile.empty() && zeilePruefen(zeile, kopf, grund);
}

// Der Grund, weshalb ziel ein Fahrtenbuch ist oder sein koennte; leer, wenn nichts dagegen spricht.
std::string fahrtenbuchGrund(const std::string& ziel, const std::vector<std::string>& eingaben) {
    // Each reason is the second half of a sentence that ausgabeErlaubt begins with the output's
    // name. The path comparisons come first; the file's content is read only if none of them
    // matches.
    for (const std::string& eingabe : eingaben) {
        if (gleicherOrt(ziel, eingabe)) return "ist das gelesene Fahrtenbuch selbst";
    }
    for (const std::string& journal : ueblicheFahrtenbuecher()) {
        if (gleicherOrt(ziel, journal)) {
            return "ist das Fahrtenbuch des Plug-ins (\"" + konsolenSicher(journal) + "\")";
        }
    }
    std::string benutzer;
    if (benutzerOrdner(benutzer)) {
        const std::string ordner = fahrtenbuchOrdner(benutzer);
        // Only the direct parent folder is compared. This also stops a new file in that folder,
        // which has no content to check yet.
        if (gleicherOrt(ordnerVon(ziel), ordner)) {
            return "liegt im Ordner der Fahrtenbuecher (\"" + konsolenSicher(ordner) +
                   "\"), in den nur das Plug-in schreibt";
        }
    }
    if (beginntMitDatensatz(ziel)) return "beginnt mit einem Datensatz eines Fahrtenbuchs";
    return {};
}

}  // namespace

bool gleicherOrt(const std::string& a, const std::string& b) {
    // An equal spelling or the same existing file settles it. Otherwise both paths are resolved as
    // far as they exist, so "/a/x/../neu.html" and "/a/neu.html" match before the file is there. A
    // path that cannot be resolved counts as different.
    if (a == b || dieselbeDatei(a, b)) return true;
    std::error_code fehler;
    const std::filesystem::path erster = std::filesystem::weakly_canonical(pfadAusUtf8(a), fehler);
    if (fehler) return false;
    const std::filesystem::path zweiter = std::filesystem::weakly_canonical(pfadAusUtf8(b), fehler);
    return !fehler && erster.lexically_normal() == zweiter.lexically_normal();
}

bool ausgabeErlaubt(const std::string& pfad, const std::vector<std::string>& eingaben,
                    std::ostream& fehler) {
    // The target behind a link is checked, but the message names the path as the user gave it.
    const std::string grund = fahrtenbuchGrund(schreibZiel(pfad), eingaben);
    if (grund.empty()) return true;
    fehler << "fahrtenbuch: Die Ausgabe \"" << konsolenSicher(pfad) << "\" " << grund
           << "; sie wird nicht ueberschrieben, denn fahrtenbuch schreibt nie in ein "
              "Fahrtenbuch.\n";
    return false;
}

bool ausgabeSchreiben(const std::string& pfad, std::string_view inhalt, std::ostream& fehler) {
    // The whole content goes out as a single piece. Empty content succeeds too and leaves an empty
    // file, since zero bytes written equals zero requested.
    return ausgabeSchreiben(
        pfad, [inhalt](const Stueckziel& schreiben) { return schreiben(inhalt); }, fehler);
}

bool ausgabeSchreiben(const std::string& pfad,
                      const std::function<bool(const Stueckziel&)>& erzeugen,
                      std::ostream& fehler) {
    std::unique_ptr<std::FILE, bool (*)(std::FILE*)> datei(zumSchreibenOeffnen(pfad),
                                                           &ausgabeAbschliessen);
    // erzeugen is not called if opening failed. A short fwrite counts as failure and is handed
    // back to erzeugen, which should then stop.
    bool geschrieben =
        datei != nullptr && erzeugen([&datei](std::string_view stueck) {
            return std::fwrite(stueck.data(), 1, stueck.size(), datei.get()) == stueck.size();
        });
    // Closing stands left of && so that it also runs after a failed write. Its result counts
    // because buffered bytes may fail only at this point. The deleter is left for the case that
    // erzeugen throws.
    if (datei) geschrieben = ausgabeAbschliessen(datei.release()) && geschrieben;
    if (!geschrieben) {
        // This message appears for any false from erzeugen, even if the cause was not the writing.
        fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad)
               << "\" laesst sich nicht schreiben.\n";
    }
    return geschrieben;
}

}  // namespace fuhrlog
