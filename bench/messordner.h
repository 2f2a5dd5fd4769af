// Ein Ordner fuer die Dateien eines Messlaufs, auf einem echten Datentraeger (TMPDIR oder
// /tmp), der am Ende wieder verschwindet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/erzeuger.h"

namespace fuhrlog::bench {

class MessOrdner {
  public:
    MessOrdner();
    ~MessOrdner();
    MessOrdner(const MessOrdner&) = delete;
    MessOrdner& operator=(const MessOrdner&) = delete;

    std::string unter(const std::string& name) const { return (pfad_ / name).string(); }

  private:
    std::filesystem::path pfad_;
};

MessOrdner& messOrdner();

// Ein erzeugtes Fahrtenbuch samt Pfad; je Groesse einmal je Lauf gebaut. Es liegt, wo das
// Plug-in es mit diesem Benutzerordner (USERPROFILE) fuer Euro Truck Simulator 2 sucht.
struct Vorlage {
    std::string benutzer;
    std::string pfad;
    ErzeugtesFahrtenbuch inhalt;
};

// Feste Saat: jeder Lauf misst dieselben Bytes.
inline constexpr std::uint64_t kSaat = 20'260'314;

const Vorlage& vorlage(std::uint64_t anzahl);

// Haengt den abgerissenen Rest wieder an, falls das Oeffnen ihn abgeschnitten hat, und
// schreibt ihn fest: so laege er nach einem Absturz auf dem Geraet.
bool restWiederherstellen(const Vorlage& vorlage);
// Schneidet einen vorhandenen Rest ab und haengt ihn neu an: vor jeder Messung derselbe Zustand.
bool restErneuern(const Vorlage& vorlage);

}  // namespace fuhrlog::bench
