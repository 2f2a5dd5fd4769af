// Windows rechnet mit den Regeln seiner Zone fuer das jeweilige Jahr; die C-Laufzeit mit TZ
// kennt nur die Sommerzeitregel der USA und bleibt darum aussen vor. Die Ex-Fassung der
// Umrechnung fehlt unter wine 8; die Regeln des Jahres und die einfache Fassung tun dasselbe.
#include <windows.h>

#include "fahrtenbuch/befehle/ortszeit.h"

namespace fuhrlog {

namespace {

// Sekunden von 1601 bis 1970.
constexpr std::int64_t kVon1601 = 11644473600;
// SYSTEMTIME reicht bis zum Jahr 30827; so weit muss niemand fahren.
constexpr std::int64_t kGrenze = 253402300799;  // 9999-12-31T23:59:59Z

class RechnerZone final : public Zeitzone {
  public:
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        const Ortszeit utc = utcZerlegen(sekunden);
        if (sekunden < -kVon1601 || sekunden > kGrenze) return utc;
        const TIME_ZONE_INFORMATION* regeln = regelnFuer(utc.jahr);
        if (regeln == nullptr) return utc;
        SYSTEMTIME welt{};
        welt.wYear = static_cast<WORD>(utc.jahr);
        welt.wMonth = static_cast<WORD>(utc.monat);
        welt.wDay = static_cast<WORD>(utc.tag);
        welt.wHour = static_cast<WORD>(utc.stunde);
        welt.wMinute = static_cast<WORD>(utc.minute);
        welt.wSecond = static_cast<WORD>(utc.sekunde);
        SYSTEMTIME ort{};
        if (!::SystemTimeToTzSpecificLocalTime(regeln, &welt, &ort)) return utc;
        Ortszeit ergebnis;
        ergebnis.jahr = ort.wYear;
        ergebnis.monat = ort.wMonth;
        ergebnis.tag = ort.wDay;
        ergebnis.stunde = ort.wHour;
        ergebnis.minute = ort.wMinute;
        ergebnis.sekunde = ort.wSecond;
        ergebnis.versatzMinuten = static_cast<int>((kalenderSekunden(ergebnis) - sekunden) / 60);
        return ergebnis;
    }

  private:
    // Die Regeln liest Windows aus der Registrierung; die Datensaetze eines Jahres folgen
    // aufeinander, also genuegt das zuletzt gelesene Jahr. Je Thread: Statistik, Datenblock und
    // CSV-Zeilen fragen die Zone zugleich.
    struct Jahresregeln {
        int jahr = -1;
        bool gelesen = false;
        TIME_ZONE_INFORMATION regeln{};
    };

    static const TIME_ZONE_INFORMATION* regelnFuer(int jahr) {
        thread_local Jahresregeln zuletzt;
        if (jahr != zuletzt.jahr) {
            zuletzt.jahr = jahr;
            zuletzt.gelesen = ::GetTimeZoneInformationForYear(static_cast<USHORT>(jahr), nullptr,
                                                              &zuletzt.regeln);
        }
        return zuletzt.gelesen ? &zuletzt.regeln : nullptr;
    }
};

}  // namespace

const Zeitzone& rechnerZeitzone() {
    static const RechnerZone zone;
    return zone;
}

}  // namespace fuhrlog
