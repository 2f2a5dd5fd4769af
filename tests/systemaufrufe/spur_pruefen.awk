# Prueft eine Spur von "strace -f -y -s 256" des Wiedergabe-Wirts: was der Wirt als bestaetigt
# meldet, muss zu dem Zeitpunkt auf dem Geraet sein.
#   awk -v journal=PFAD -v wurzel=ORDNER [-v ordner=1] [-v cloexec=1] [-v bestaetigt=N]
#       [-v gekuerzt=1] [-v eintr=1] -f spur_pruefen.awk SPUR
# journal: echter Pfad des Fahrtenbuchs; wurzel: nur Ordner darunter zaehlen.
# Regeln:
#  - Bei "wirt: Datensatz N bestaetigt" ist jedes Byte, das in das Fahrtenbuch geschrieben wurde,
#    durch ein erfolgreiches fsync gedeckt.
#  - ordner=1: bis dahin ist auch jeder Ordner ueber dem Fahrtenbuch festgeschrieben, in dem ein
#    Eintrag entstand (mkdir, open mit O_CREAT).
#  - Ein ftruncate des Fahrtenbuchs ist festgeschrieben, bevor sein Griff geschlossen oder das
#    Fahrtenbuch wieder beschrieben wird.
#  - Nach einem fsync des Fahrtenbuchs, das nicht an EINTR scheiterte, folgt kein weiteres.
#  - cloexec=1: jedes open des Fahrtenbuchs traegt O_CLOEXEC.

function fehler(text) {
    meldungen[++anzahl_fehler] = NR ": " text
}

# Pfad eines Griffs aus der Anzeige von -y: "13</tmp/x>".
function griffpfad(text,    a) {
    if (match(text, /^[0-9]+<[^>]*>/)) {
        a = substr(text, RSTART, RLENGTH)
        sub(/^[0-9]+</, "", a)
        sub(/>$/, "", a)
        return a
    }
    return ""
}

function griffnummer(text) {
    if (match(text, /^[0-9]+/)) return substr(text, RSTART, RLENGTH)
    return ""
}

# Unter wine gehen Pfade ueber dosdevices/z:, das auf / zeigt.
function echt(pfad) {
    sub(/^.*\/dosdevices\/z:/, "", pfad)
    return pfad
}

function eltern(pfad) {
    sub(/\/[^\/]*$/, "", pfad)
    return pfad
}

function ueberJournal(pfad) {
    return index(journal, pfad "/") == 1 && index(pfad "/", wurzel "/") == 1
}

function eintragGeaendert(pfad,    o) {
    o = eltern(pfad)
    if (ueberJournal(o)) offen_ordner[o] = 1
}

BEGIN {
    sub(/\/$/, "", wurzel)
    if (journal == "" || wurzel == "") {
        print "spur_pruefen.awk: -v journal=... und -v wurzel=... fehlen" > "/dev/stderr"
        exit 2
    }
}

{
    zeile = $0
    pid = $1
    sub(/^[0-9]+ +/, "", zeile)
    if (zeile ~ / <unfinished \.\.\.>$/) {
        sub(/ <unfinished \.\.\.>$/, "", zeile)
        angefangen[pid] = zeile
        next
    }
    if (match(zeile, /^<\.\.\. [a-z0-9_]+ resumed>/)) {
        zeile = angefangen[pid] substr(zeile, RLENGTH + 1)
        delete angefangen[pid]
    }
    if (!match(zeile, /^[a-z0-9_]+\(/)) next
    aufruf = substr(zeile, 1, RLENGTH - 1)
    argumente = substr(zeile, RLENGTH + 1)
    ergebnis = zeile
    if (!sub(/.*\) += /, "", ergebnis)) next
    erfolg = ergebnis !~ /^-1 /
    pfad = griffpfad(argumente)
    griff = griffnummer(argumente)

    if (aufruf == "mkdir" || aufruf == "mkdirat") {
        if (erfolg && match(argumente, /"[^"]*"/)) {
            eintragGeaendert(echt(substr(argumente, RSTART + 1, RLENGTH - 2)))
        }
    } else if (aufruf == "openat" || aufruf == "open" || aufruf == "creat") {
        if (!erfolg) next
        neu = griffpfad(ergebnis)
        if (argumente ~ /O_CREAT/ || aufruf == "creat") eintragGeaendert(neu)
        if (neu == journal) {
            ++journal_geoeffnet
            if (cloexec && argumente !~ /O_CLOEXEC/) fehler("Fahrtenbuch ohne O_CLOEXEC geoeffnet")
        }
    } else if (aufruf ~ /^(write|writev|pwrite64|pwritev|pwritev2)$/) {
        if (pfad == journal && erfolg && ergebnis + 0 > 0) {
            if (kuerzung_offen) fehler("Fahrtenbuch beschrieben, bevor das Kuerzen fest ist")
            ungesichert = 1
            ++journal_geschrieben
        }
        if (match(argumente, /wirt: Datensatz [0-9]+ bestaetigt/)) {
            ++bestaetigungen
            was = substr(argumente, RSTART + 6, RLENGTH - 6)
            if (ungesichert) fehler(was ", aber die Zeile ist nicht festgeschrieben")
            if (kuerzung_offen) fehler(was ", aber das Kuerzen ist nicht festgeschrieben")
            if (ordner) {
                for (o in offen_ordner) {
                    if (offen_ordner[o]) fehler(was ", aber Ordner " o " ist nicht festgeschrieben")
                }
            }
        }
    } else if (aufruf == "fsync" || aufruf == "fdatasync") {
        if (pfad == journal) {
            if (nach_fehler) fehler("fsync des Fahrtenbuchs nach einem Fehler wiederholt")
            if (erfolg) {
                ungesichert = 0
                kuerzung_offen = 0
                ++journal_gesichert
            } else if (ergebnis ~ /EINTR/) {
                ++unterbrochen
            } else {
                nach_fehler = 1
            }
        } else if (erfolg && pfad in offen_ordner) {
            offen_ordner[pfad] = 0
        }
    } else if (aufruf == "ftruncate") {
        if (pfad == journal && erfolg) {
            kuerzung_offen = 1
            ++kuerzungen
        }
    } else if (aufruf == "close") {
        if (pfad == journal && kuerzung_offen) {
            fehler("Griff " griff " nach dem Kuerzen geschlossen, ohne es festzuschreiben")
        }
    }
}

END {
    # Unter wine oeffnet der wineserver die Datei und reicht den Griff weiter; beschrieben wird sie
    # im Prozess des Wirts.
    if (journal_geschrieben == 0) fehler("Fahrtenbuch " journal " nie beschrieben")
    if (bestaetigt != "" && bestaetigungen != bestaetigt) {
        fehler(bestaetigungen + 0 " Bestaetigungen statt " bestaetigt)
    }
    if (gekuerzt && kuerzungen == 0) fehler("kein ftruncate des Fahrtenbuchs")
    if (eintr && unterbrochen == 0) fehler("kein fsync des Fahrtenbuchs an EINTR gescheitert")
    for (i = 1; i <= anzahl_fehler; ++i) print "Spur " meldungen[i] > "/dev/stderr"
    if (anzahl_fehler > 0) exit 1
    printf "Spur in Ordnung: %d Bestaetigungen, %d Zeilen geschrieben, %d fsync des Fahrtenbuchs\n", \
        bestaetigungen, journal_geschrieben, journal_gesichert
}
