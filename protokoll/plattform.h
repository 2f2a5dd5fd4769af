// Die schmale Naht zum Betriebssystem. Die Logik des Fahrtenbuchs kennt nur diese Aufrufe;
// plattform_posix.cpp und plattform_windows.cpp setzen sie um, CMake waehlt eine davon.
// Tests schieben eigene Umsetzungen dazwischen, um Fehler an jeder Stelle auszuloesen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

namespace fuhrlog {

// Wozu die Datei des Fahrtenbuchs geoeffnet wird.
enum class Zugriff {
    // Nur lesen; fehlt die Datei, scheitert das Oeffnen.
    lesen,
    // Lesen, abschneiden und anhaengen ueber denselben Griff; fehlt die Datei, wird sie angelegt.
    lesenUndAnhaengen,
};

enum class Oeffnung {
    geoeffnet,
    // Die Datei gab es nicht; jetzt gibt es sie, leer.
    angelegt,
    // Am Pfad steht etwas anderes als eine gewoehnliche Datei oder ein Ordner (eine Pipe, ein
    // Geraet); nichts ist offen geblieben, und niemand hat darauf gewartet.
    keineDatei,
    gescheitert,
};

enum class Sperre {
    gesperrt,
    // Ein anderer Griff auf die Datei haelt sie, auch einer im selben Prozess.
    belegt,
    gescheitert,
};

class Plattform {
  public:
    virtual ~Plattform() = default;

    // Oeffnet die Datei des Fahrtenbuchs ein einziges Mal: binaer, ohne Sperre fuer andere
    // Prozesse, nicht vererbbar, ohne auf eine Pipe oder ein Geraet zu warten. Bei
    // Zugriff::lesenUndAnhaengen landet jedes Schreiben am jeweiligen Dateiende. datei ist nur
    // bei geoeffnet und angelegt gesetzt und gehoert dann dem Aufrufer (schliessen).
    virtual Oeffnung journalOeffnen(const std::string& pfad, Zugriff zugriff, std::FILE*& datei,
                                    std::error_code& fehler) noexcept = 0;
    // Liest ab versatz hoechstens laenge Bytes, unabhaengig von der Position des Stroms; gelesen
    // 0 heisst Dateiende.
    virtual bool lesen(std::FILE* datei, std::uint64_t versatz, char* puffer, std::size_t laenge,
                       std::size_t& gelesen) noexcept = 0;
    virtual bool groesse(std::FILE* datei, std::uint64_t& bytes) noexcept = 0;
    // Kuerzt die offene Datei auf laenge Bytes und schreibt das fest. Verlaengert nie: ist die
    // Datei kuerzer als laenge, scheitert es und aendert nichts.
    virtual bool kuerzen(std::FILE* datei, std::uint64_t laenge,
                         std::error_code& fehler) noexcept = 0;

    // Nur ein Schreiber je Fahrtenbuch: sperrt die offene Datei gegen jeden weiteren Griff, der
    // sie ebenso sperren will, bis sie geschlossen wird (auch beim Absturz). Leser merken nichts.
    virtual Sperre sperren(std::FILE* datei, std::error_code& fehler) noexcept = 0;
    // Anzahl der geschriebenen Bytes, wie fwrite.
    virtual std::size_t schreiben(std::FILE* datei, const char* daten,
                                  std::size_t laenge) noexcept = 0;
    // Puffer der C-Laufzeit an das Betriebssystem.
    virtual bool leeren(std::FILE* datei) noexcept = 0;
    // Daten der Datei auf das Geraet (_commit bzw. fsync).
    virtual bool festschreiben(std::FILE* datei) noexcept = 0;
    virtual void schliessen(std::FILE* datei) noexcept = 0;

    // false auch dann, wenn der Zustand sich nicht lesen laesst.
    virtual bool gibtEs(const std::string& pfad) noexcept = 0;
    virtual bool istOrdner(const std::string& pfad) noexcept = 0;
    // Genau eine Ebene; der Elternordner muss bestehen.
    virtual bool ordnerErstellen(const std::string& pfad, std::error_code& fehler) noexcept = 0;
    // Macht die Eintraege eines Ordners dauerhaft. Wo das Dateisystem das selbst tut, true.
    virtual bool ordnerFestschreiben(const std::string& pfad) noexcept = 0;

    // Fuer das Retten eines Fahrtenbuchs (fahrtenbuch retten); das Plug-in braucht sie nicht.
    // Wer sie nicht umsetzt, scheitert mit function_not_supported.
    //
    // Legt eine neue Datei zum Schreiben an, binaer, nicht vererbbar; steht am Pfad schon etwas,
    // scheitert es. datei gehoert dann dem Aufrufer (schliessen).
    virtual bool neueDatei(const std::string& pfad, std::FILE*& datei,
                           std::error_code& fehler) noexcept;
    // Ersetzt ziel in einem Schritt durch quelle aus demselben Ordner, auch wenn ziel besteht:
    // nach einem Absturz steht am Pfad das eine oder das andere. Unter Windows durchgeschrieben.
    virtual bool umbenennen(const std::string& quelle, const std::string& ziel,
                            std::error_code& fehler) noexcept;
    virtual bool entfernen(const std::string& pfad, std::error_code& fehler) noexcept;
    // Ob umbenennen eine Datei ersetzen kann, die ein Griff dieses Prozesses offen haelt. Windows
    // kann es nicht, solange der Griff das Loeschen nicht teilt (so oeffnet journalOeffnen).
    virtual bool offeneDateiErsetzbar() const noexcept { return true; }

    // Eine gleichverteilte Zahl aus dem kryptografischen Zufall des Betriebssystems.
    virtual bool zufallsZahl(std::uint32_t& wert) noexcept = 0;

    // Meldungstext des Betriebssystems zu einem Fehlercode dieser Plattform.
    virtual std::string systemText(const std::error_code& fehler) = 0;
};

// Die echte Plattform; ohne eigenen Zustand.
Plattform& systemPlattform() noexcept;

// Besitzt eine offene Datei der Plattform und schliesst sie beim Zerstoeren ueber sie.
class Dateigriff {
  public:
    Dateigriff() = default;
    Dateigriff(Plattform& plattform, std::FILE* datei) : plattform_(&plattform), datei_(datei) {}
    Dateigriff(Dateigriff&& anderer) noexcept
        : plattform_(anderer.plattform_), datei_(std::exchange(anderer.datei_, nullptr)) {}
    Dateigriff& operator=(Dateigriff&& anderer) noexcept {
        if (this != &anderer) {
            schliessen();
            plattform_ = anderer.plattform_;
            datei_ = std::exchange(anderer.datei_, nullptr);
        }
        return *this;
    }
    ~Dateigriff() { schliessen(); }

    std::FILE* datei() const { return datei_; }
    explicit operator bool() const { return datei_ != nullptr; }
    // Gibt die Datei ab, ohne sie zu schliessen.
    std::FILE* freigeben() { return std::exchange(datei_, nullptr); }
    void schliessen() noexcept {
        if (datei_ != nullptr) plattform_->schliessen(std::exchange(datei_, nullptr));
    }

  private:
    Plattform* plattform_ = nullptr;
    std::FILE* datei_ = nullptr;
};

}  // namespace fuhrlog
