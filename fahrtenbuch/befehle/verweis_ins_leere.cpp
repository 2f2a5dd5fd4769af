/*
 * Follows a chain of symbolic links by hand to find the missing file it ends at, and words the
 * finding for the user. A path that is no link, or whose end exists or cannot be examined, yields
 * nullopt.
 */
#include "fahrtenbuch/befehle/verweis_ins_leere.h"

#include <filesystem>

#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/pfad_utf8.h"

namespace fuhrlog {

std::optional<VerweisInsLeere> verweisInsLeere(const std::string& pfad) {
    namespace fs = std::filesystem;
    // So vielen Verweisen hintereinander folgt auch Linux, danach ELOOP.
    constexpr int kHoechstens = 40;
    std::error_code code;
    fs::path ziel = pfadAusUtf8(pfad);
    int schritte = 0;
    fs::file_status art = fs::symlink_status(ziel, code);
    // symlink_status examines the link itself; status would follow it and hide the intermediate
    // targets.
    for (; fs::is_symlink(art); art = fs::symlink_status(ziel, code)) {
        // Forty links are followed and the forty-first gives up, which also ends a cycle.
        if (++schritte > kHoechstens) return std::nullopt;
        const fs::path weiter = fs::read_symlink(ziel, code);
        if (code) return std::nullopt;
        // A relative target counts from the folder of its link: /a/b pointing to c leads to /a/c.
        ziel = weiter.is_absolute() ? weiter : ziel.parent_path() / weiter;
    }
    // Steht am Ende etwas, das sich nur nicht lesen liess, ist es kein Verweis ins Leere.
    if (schritte == 0 || art.type() != fs::file_type::not_found) return std::nullopt;
    // A bare file name has no parent path, so the current folder is tested.
    const fs::path ordner = ziel.has_parent_path() ? ziel.parent_path() : fs::path(".");
    return VerweisInsLeere{utf8AusPfad(ziel), fs::is_directory(ordner, code)};
}

std::string verweisText(const VerweisInsLeere& verweis) {
    std::string text = "Verweis ins Leere auf \"" + konsolenSicher(verweis.ziel) + "\"; ";
    text += verweis.anlegbar ? "das Plug-in legt diese Datei beim ersten Start an"
                             : "dessen Ordner fehlt, deshalb kann das Plug-in die Datei nicht "
                               "anlegen und meldet beim Start, dass sie sich nicht zum "
                               "Anhaengen oeffnen laesst";
    return text;
}

}  // namespace fuhrlog
