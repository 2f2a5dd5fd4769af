// fuhrlog-wirt [--setze NAME=WERT]... [--entferne NAME]... PLUGIN SKRIPT, oder --help, --version
// Spielt eine Sitzung aus SKRIPT mit dem Plug-in PLUGIN ab; Aufbau und Exit-Codes in
// wirt/README.md.
#include <cstdio>
#include <string>
#include <vector>

#include "fassung/fuhrlog_fassung.h"
#include "wirt/bibliothek.h"
#include "wirt/skript.h"
#include "wirt/wirt.h"

namespace {

using namespace fuhrlog::wirt;

constexpr const char* kAufruf =
    "Aufruf: fuhrlog-wirt [--setze NAME=WERT]... [--entferne NAME]... PLUGIN SKRIPT\n"
    "        fuhrlog-wirt --help | -h | --hilfe | hilfe | --version\n"
    "Spielt eine Sitzung aus SKRIPT mit dem Plug-in PLUGIN ab, wie das Spiel es laedt.\n"
    "  --setze NAME=WERT  Umgebungsvariable fuer das Plug-in setzen (vor dem Laden)\n"
    "  --entferne NAME    Umgebungsvariable entfernen (vor dem Laden)\n"
    "  --help, -h, --hilfe, hilfe  diese Hilfe\n"
    "  --version          Fassung zeigen\n"
    "Exit-Codes: 0 gespielt, 1 Aufruf falsch, 2 Skript ungueltig, 3 Plug-in nicht ladbar,\n"
    "            4 ein Datensatz aus \"auftraege\" unbestaetigt\n";

// One change to the environment. For a removal setzen is false and wert stays empty.
struct Umgebung {
    bool setzen;
    std::string name;
    std::string wert;
};

// Both lists keep the order of the command line: changes are applied in that order, and the
// position alone tells PLUGIN from SKRIPT.
struct Aufruf {
    std::vector<Umgebung> umgebung;
    std::vector<std::string> pfade;
};

enum class Auftrag { spielen, hilfe, fassung };

bool istHilfe(const std::string& argument) {
    return argument == "--help" || argument == "-h" || argument == "--hilfe" || argument == "hilfe";
}

// false mit Grund in fehler, wenn der Aufruf nicht stimmt.
bool aufrufLesen(const std::vector<std::string>& argumente, Aufruf& aufruf, Auftrag& auftrag,
                 std::string& fehler) {
    auftrag = Auftrag::spielen;
    const std::size_t anzahl = argumente.size();
    // The count includes the program name, so help and version work only as the sole argument. In
    // a longer call --help falls through to the unknown options, while hilfe counts as a path.
    if (anzahl == 2 && istHilfe(argumente[1])) {
        auftrag = Auftrag::hilfe;
        return true;
    }
    if (anzahl == 2 && argumente[1] == "--version") {
        auftrag = Auftrag::fassung;
        return true;
    }
    for (std::size_t i = 1; i < anzahl; ++i) {
        const std::string& argument = argumente[i];
        const bool setzen = argument == "--setze";
        // An option in last place fails the i + 1 test and lands in the branch that reports the
        // missing value.
        if ((setzen || argument == "--entferne") && i + 1 < anzahl) {
            // Advancing i consumes the value, so it is not examined as an option even if it starts
            // with two dashes.
            const std::string& wert = argumente[++i];
            // The first equals sign divides name and value: A=b=c sets A to b=c, and A= sets an
            // empty value. Without a sign, or with one at position 0, there is no name and the
            // call is refused.
            const auto gleich = wert.find('=');
            if (setzen && (gleich == std::string::npos || gleich == 0)) {
                fehler = "--setze braucht NAME=WERT, nicht \"" + wert + "\".";
                return false;
            }
            // A name to remove must not contain an equals sign, which catches a NAME=WERT given to
            // the wrong option.
            if (!setzen && (wert.empty() || gleich != std::string::npos)) {
                fehler = "--entferne braucht einen NAME, nicht \"" + wert + "\".";
                return false;
            }
            aufruf.umgebung.push_back(
                setzen ? Umgebung{true, wert.substr(0, gleich), wert.substr(gleich + 1)}
                       : Umgebung{false, wert, {}});
        } else if (argument == "--setze" || argument == "--entferne") {
            fehler = argument + " ohne Wert.";
            return false;
        } else if (argument.rfind("--", 0) == 0 || argument == "-h") {
            // Apart from -h only two leading dashes mark an option; an argument such as -x is
            // taken as a path.
            fehler = "unbekannte Option \"" + argument + "\".";
            return false;
        } else {
            aufruf.pfade.push_back(argument);
        }
    }
    if (aufruf.pfade.size() != 2) {
        fehler = "Es braucht genau zwei Angaben, PLUGIN und SKRIPT; gegeben: " +
                 std::to_string(aufruf.pfade.size()) + ".";
        return false;
    }
    return true;
}

bool umgebungAnwenden(const std::vector<Umgebung>& umgebung) {
    // Stops at the first failure and leaves earlier changes in place; main then exits without
    // playing anything.
    for (const Umgebung& eintrag : umgebung) {
        const bool gut = eintrag.setzen ? umgebungSetzen(eintrag.name, eintrag.wert)
                                        : umgebungEntfernen(eintrag.name);
        if (!gut) {
            std::fprintf(stderr, "fuhrlog-wirt: Umgebungsvariable \"%s\" laesst sich nicht %s\n",
                         eintrag.name.c_str(), eintrag.setzen ? "setzen" : "entfernen");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to precede the first output, so that error texts and help are written unconverted too.
    ausgabeBinaer();
    std::vector<std::string> argumente;
    Aufruf aufruf;
    Auftrag auftrag = Auftrag::spielen;
    std::string falsch;
    // The second call runs only if the first succeeded, so falsch holds the reason of the one that
    // failed.
    if (!argumenteLesen(argc, argv, argumente, falsch) ||
        !aufrufLesen(argumente, aufruf, auftrag, falsch)) {
        std::fprintf(stderr, "fuhrlog-wirt: %s\n", falsch.c_str());
        std::fputs(kAufruf, stderr);
        return kAusgangAufruf;
    }
    if (auftrag == Auftrag::hilfe) {
        std::fputs(kAufruf, stdout);
        return kAusgangGut;
    }
    if (auftrag == Auftrag::fassung) {
        // The two literals are joined at compile time, so FUHRLOG_FASSUNG must be a string
        // literal.
        std::puts("fuhrlog-wirt " FUHRLOG_FASSUNG);
        return kAusgangGut;
    }
    // aufrufLesen has ensured exactly two paths for this branch, so both indexes exist.
    const std::string& pluginPfad = aufruf.pfade[0];
    const std::string& skriptPfad = aufruf.pfade[1];

    std::string inhalt;
    std::string grund;
    // The script is read and parsed before the environment or the plug-in is touched, so a faulty
    // script ends the run without side effects on either.
    if (!dateiLesen(skriptPfad, inhalt, grund)) {
        std::fprintf(stderr, "fuhrlog-wirt: Skript \"%s\" laesst sich nicht lesen: %s\n",
                     skriptPfad.c_str(), grund.c_str());
        return kAusgangSkript;
    }
    std::vector<SkriptZeile> schritte;
    std::string fehler;
    if (!skriptLesen(inhalt, skriptPfad, schritte, fehler)) {
        // Printed without the program prefix; skriptLesen was given the path for its message.
        std::fprintf(stderr, "%s\n", fehler.c_str());
        return kAusgangSkript;
    }
    // Must come before the Wirt starts, so that the plug-in finds the changed variables when it is
    // loaded. A failure shares the exit code of a wrong call.
    if (!umgebungAnwenden(aufruf.umgebung)) return kAusgangAufruf;

    Wirt wirt(pluginPfad);
    // The result of the session becomes the exit code of the process.
    return wirt.spielen(schritte);
}
