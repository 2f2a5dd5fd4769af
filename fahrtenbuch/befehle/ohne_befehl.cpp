/*
 * Handles a start without a command: it collects the logbooks, writes one HTML report to a fixed
 * place, has the Arbeitsplatz show it and returns an exit code. ohneBefehl nests the work in
 * layers: berichtZeigen does the job, berichtOhneAbbruch turns an exception into a message and a
 * code, and fensterOffenHalten runs last, so results and errors are both written before the wait
 * for a key. The exit code passes through that wait unchanged.
 */
#include <exception>
#include <new>

#include "ablage/ablage.h"
#include "fahrtenbuch/befehle/ausgabeschutz.h"
#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/befehle/uebliche_orte.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/plattform.h"

namespace fuhrlog {

namespace {

// Der feste Ort des Berichts ohne Befehl; leer ohne Benutzerordner.
std::string berichtsOrt() {
    std::string benutzer;
    // The empty string stands for a missing user folder; berichtZeigen tests for it before it
    // writes a report.
    if (!benutzerOrdner(benutzer)) return {};
    return berichtsPfad(benutzer);
}

// Der HTML-Bericht aller gefundenen Fahrtenbuecher an einem festen Ort, der Browser zeigt ihn.
// Der Ordner .fuhrlog besteht schon, denn die Fahrtenbuecher liegen darin.
int berichtZeigen(std::ostream& aus, std::ostream& fehler, Arbeitsplatz& arbeitsplatz,
                  const std::vector<std::string>& dateien) {
    const std::vector<std::string> ueblich = ueblicheFahrtenbuecher();
    const std::string ziel = berichtsOrt();
    // This applies even when dateien names files, because the report itself is placed by way of
    // the user folder.
    if (ueblich.empty() || ziel.empty()) {
        fehler << "fahrtenbuch: Das Benutzerverzeichnis liess sich nicht bestimmen.\n";
        return kNichtLesbar;
    }
    // Named files replace the search entirely. The hint below can therefore appear only after a
    // search, since a non-empty dateien makes pfade non-empty.
    const std::vector<std::string> pfade =
        dateien.empty() ? gefundeneFahrtenbuecher(ueblich) : dateien;
    if (pfade.empty()) {
        aus << "Kein Fahrtenbuch gefunden. Gesucht:\n";
        for (const std::string& pfad : ueblich) aus << "  " << konsolenSicher(pfad) << "\n";
        aus << "Das Plug-in legt das Fahrtenbuch an, sobald das Spiel mit ihm startet. Liegt\n"
               "fuhrlog im Ordner plugins des Spiels (siehe LIESMICH.txt)? Im Log des Spiels\n"
               "steht dann \"fuhrlog: laeuft. Schreibt nach ...\".\n";
        return kNichtLesbar;
    }
    std::vector<Auswertung> auswertungen;
    const int stand = htmlBerichtSchreiben(pfade, Einstellungen{}, ziel, auswertungen, fehler);
    // Leaves before a report is announced or opened; the message lines below rely on a successful
    // write.
    if (stand != kBrauchbar) return stand;
    for (const Auswertung& a : auswertungen) aus << "Gelesen: " << konsolenSicher(a.pfad) << "\n";
    aus << "Bericht: " << konsolenSicher(ziel) << "\n";
    std::string zeigfehler;
    // A failure to show the report does not change the exit code, because the file is already
    // written. An empty zeigfehler means there is no reason to print, so only the plain hint
    // appears.
    if (arbeitsplatz.zeigen(ziel, zeigfehler)) {
        aus << "Er ist im Browser geoeffnet.\n";
    } else if (zeigfehler.empty()) {
        aus << "Die Datei im Browser oeffnen, um ihn zu sehen.\n";
    } else {
        aus << "Er liess sich nicht im Browser oeffnen (" << konsolenSicher(zeigfehler)
            << "); die Datei von Hand oeffnen.\n";
    }
    return ablehnungenMelden(auswertungen, fehler);
}

// Auch ein Fehler muss nach einem Doppelklick lesbar bleiben: hier gefangen, nicht erst in main.
int berichtOhneAbbruch(std::ostream& aus, std::ostream& fehler, Arbeitsplatz& arbeitsplatz,
                       const std::vector<std::string>& dateien) {
    // bad_alloc derives from std::exception, so its handler has to come first to be reached.
    try {
        return berichtZeigen(aus, fehler, arbeitsplatz, dateien);
    } catch (const std::bad_alloc&) {
        fehler << "fahrtenbuch: Zu wenig Speicher fuer diese Datei.\n";
    } catch (const std::exception& unerwartet) {
        fehler << "fahrtenbuch: Unerwarteter Fehler: " << unerwartet.what() << "\n";
    }
    return kNichtLesbar;
}

// Nach einem Doppelklick verschwaende das Fenster mit dem Programm, bevor jemand liest.
int fensterOffenHalten(int ergebnis, std::ostream& aus, Arbeitsplatz& arbeitsplatz) {
    if (!arbeitsplatz.eigeneKonsole()) return ergebnis;
    // The flush puts the prompt on screen before the next call blocks.
    aus << "\nZum Schliessen eine Taste druecken.\n" << std::flush;
    arbeitsplatz.aufTasteWarten();
    return ergebnis;
}

}  // namespace

int ohneBefehl(std::ostream& aus, std::ostream& fehler, Arbeitsplatz& arbeitsplatz,
               const std::vector<std::string>& dateien) {
    return fensterOffenHalten(berichtOhneAbbruch(aus, fehler, arbeitsplatz, dateien), aus,
                              arbeitsplatz);
}

}  // namespace fuhrlog
