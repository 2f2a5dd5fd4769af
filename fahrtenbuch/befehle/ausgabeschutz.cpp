#include "fahrtenbuch/befehle/ausgabeschutz.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "fahrtenbuch/befehle/ein_ausgabe.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/pfad_utf8.h"

namespace fuhrlog {

namespace {

bool gleicheDatei(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code fehler;
    return std::filesystem::equivalent(pfadAusUtf8(a), pfadAusUtf8(b), fehler);
}

}  // namespace

bool ausgabeSchreiben(const std::string& pfad, std::string_view inhalt,
                      const std::vector<std::string>& eingaben, std::ostream& fehler) {
    for (const std::string& eingabe : eingaben) {
        if (gleicheDatei(pfad, eingabe)) {
            fehler << "fahrtenbuch: Die Ausgabe \"" << konsolenSicher(pfad)
                   << "\" ist das Fahrtenbuch selbst; es wird nicht ueberschrieben.\n";
            return false;
        }
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> datei(zumSchreibenOeffnen(pfad), &std::fclose);
    bool geschrieben = datei != nullptr &&
                       std::fwrite(inhalt.data(), 1, inhalt.size(), datei.get()) == inhalt.size();
    if (datei) geschrieben = std::fclose(datei.release()) == 0 && geschrieben;
    if (!geschrieben) {
        fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad)
               << "\" laesst sich nicht schreiben.\n";
    }
    return geschrieben;
}

}  // namespace fuhrlog
