/*
 * Collects output in memory and spills it to a temporary file; replay sends the file first, then
 * the buffer, which holds the newest text.
 */
#include "fahrtenbuch/befehle/zwischenablage.h"

namespace fuhrlog {

Zwischenablage::~Zwischenablage() {
    if (datei_ != nullptr) std::fclose(datei_);
}

void Zwischenablage::auslagern() {
    if (datei_ == nullptr && heil_) datei_ = zwischendateiOeffnen();
    // Once a step fails, heil_ stays false and later text is dropped, so the buffer still cannot
    // pile up.
    heil_ = heil_ && datei_ != nullptr &&
            std::fwrite(puffer_.data(), 1, puffer_.size(), datei_) == puffer_.size();
    puffer_.clear();
}

bool Zwischenablage::ausgeben(const std::function<bool(std::string_view)>& schreiben) {
    if (!heil_) return false;
    if (datei_ != nullptr) {
        if (std::fflush(datei_) != 0 || std::fseek(datei_, 0, SEEK_SET) != 0) return false;
        // A limit of 0 still needs one byte here, or fread would return 0 at once and skip the
        // file.
        std::string stueck(grenze_ > 0 ? grenze_ : 1, '\0');
        std::size_t gelesen = 0;
        while ((gelesen = std::fread(stueck.data(), 1, stueck.size(), datei_)) > 0) {
            if (!schreiben(std::string_view(stueck.data(), gelesen))) return false;
        }
        if (std::ferror(datei_) != 0) return false;
    }
    return schreiben(puffer_);
}

}  // namespace fuhrlog
