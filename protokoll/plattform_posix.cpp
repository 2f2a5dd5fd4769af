// POSIX: dauerhaft heisst hier auch, dass der Ordnereintrag einer neuen Datei auf dem Geraet
// ist; fsync der Datei allein leistet das nicht.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>

#include "protokoll/plattform.h"

namespace fuhrlog {

namespace {

std::error_code letzterFehler() {
    return {errno, std::generic_category()};
}

// Ein Signal (auf FUSE und NFS gesehen) ist kein Fehler des Geraets: noch einmal. EIO und die
// anderen nicht, ein wiederholtes fsync kann dann Erfolg melden, obwohl die Daten fort sind.
bool festschreibenOhneUnterbrechung(int datei) {
    for (;;) {
        if (::fsync(datei) == 0) return true;
        if (errno != EINTR) return false;
    }
}

bool zustand(const std::string& pfad, struct stat& info) {
    return ::stat(pfad.c_str(), &info) == 0;
}

// Ohne O_CREAT zuerst: so weiss der Aufrufer, ob die Datei neu ist und ihr Ordnereintrag noch
// auf das Geraet muss. O_NONBLOCK laesst das Oeffnen einer Pipe nicht auf die Gegenseite warten.
int dateiOeffnen(const std::string& pfad, Zugriff zugriff, bool& angelegt) {
    angelegt = false;
    const int art = zugriff == Zugriff::lesen ? O_RDONLY : O_RDWR | O_APPEND;
    const int flags = art | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    for (int versuch = 0; versuch < 2; ++versuch) {
        const int datei = ::open(pfad.c_str(), flags);
        if (datei >= 0 || errno != ENOENT || zugriff == Zugriff::lesen) return datei;
        const int neu = ::open(pfad.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (neu >= 0) angelegt = true;
        // Ein anderer hat sie dazwischen angelegt: dann eben die vorhandene.
        if (neu >= 0 || errno != EEXIST) return neu;
    }
    // Ein Verweis ins Leere sagt immer wieder beides: fehlt (open folgt ihm) und gibt es (O_EXCL
    // folgt ihm nie). Dann folgt O_CREAT ihm und legt das Ziel an, wenn dessen Ordner besteht.
    // Ob die Datei dabei entstand, sagt open nicht; ein Festschreiben des Ordners zu viel schadet
    // nicht.
    const int datei = ::open(pfad.c_str(), flags | O_CREAT, 0666);
    angelegt = datei >= 0;
    return datei;
}

// Ein Kind aus fork() ohne exec (Absturzmelder, Starter, Helfer im Spiel) erbt jeden Griff und
// mit ihm die flock-Sperre, die an der offenen Datei haengt: solange es lebt, wiese das Plug-in
// nach dem Beenden und einem neuen Init sein eigenes Fahrtenbuch ab. Darum gibt jedes Kind beim
// fork seine Kopien der Schreibgriffe ab. Die Sperre bleibt dabei beim Spiel, erst der letzte
// Griff auf die offene Datei loest sie; ein flock(LOCK_UN) im Kind loeste sie auch dort. Windows
// kennt kein fork, und seine Griffe sind nicht vererbbar.
//
// Das Plug-in hat nie mehr als ein Fahrtenbuch offen; die weiteren Plaetze sind fuer Werkzeuge
// und Tests. Sind alle belegt, bleibt ein weiterer Griff im Kind offen wie zuvor.
constexpr std::size_t kSchreibgriffe = 8;
constexpr int kFrei = -1;

struct Schreibgriff {
    std::atomic<int> nummer{kFrei};
};

// Nur Atome: der Rueckruf im Kind darf keine Sperre brauchen, die beim fork ein anderer Faden
// gerade hielt.
constinit Schreibgriff schreibgriffe[kSchreibgriffe];
constinit std::atomic<bool> kindRueckrufAngemeldet{false};

// close allein gaebe die Nummer frei. Oeffnete das Kind danach eine Datei, bekaeme sie die
// Nummer, und der geerbte FILE-Strom (glibc leert beim exit alle Stroeme, der Zerstoerer des
// Plug-ins schliesst ihn) schriebe in sie und schloesse sie. /dev/null auf derselben Nummer laesst
// die Sperre genauso los und den Strom ins Leere laufen. Nur Aufrufe, die nach fork erlaubt sind;
// dup2 loescht FD_CLOEXEC.
void imKindAbgeben(int nummer) noexcept {
    const int leer = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (leer < 0 || ::dup2(leer, nummer) < 0) {
        ::close(nummer);
    } else {
        ::fcntl(nummer, F_SETFD, FD_CLOEXEC);
    }
    if (leer >= 0) ::close(leer);
}

void imKindAlleAbgeben() noexcept {
    for (Schreibgriff& griff : schreibgriffe) {
        const int nummer = griff.nummer.load(std::memory_order_relaxed);
        if (nummer != kFrei) imKindAbgeben(nummer);
    }
}

// Einmal je Laden. pthread_atfork meldet mit dem __dso_handle dieser Bibliothek an (glibc,
// libc_nonshared): dlclose nimmt den Rueckruf wieder ab, ein fork danach springt nicht ins Leere.
void kindRueckrufAnmelden() noexcept {
    if (kindRueckrufAngemeldet.exchange(true)) return;
    if (::pthread_atfork(nullptr, nullptr, &imKindAlleAbgeben) != 0)
        kindRueckrufAngemeldet.store(false);
}

// Ein fork zwischen open und hier haelt die Datei noch; die Luecke ist so klein wie moeglich.
void schreibgriffMerken(int nummer) noexcept {
    kindRueckrufAnmelden();
    for (Schreibgriff& griff : schreibgriffe) {
        int frei = kFrei;
        if (griff.nummer.compare_exchange_strong(frei, nummer)) return;
    }
}

// Vor dem Schliessen: danach kann dieselbe Nummer schon einer anderen Datei gehoeren.
void schreibgriffVergessen(int nummer) noexcept {
    for (Schreibgriff& griff : schreibgriffe) {
        int gemerkt = nummer;
        if (griff.nummer.compare_exchange_strong(gemerkt, kFrei)) return;
    }
}

void nummerSchliessen(int nummer) noexcept {
    schreibgriffVergessen(nummer);
    ::close(nummer);
}

class PosixPlattform final : public Plattform {
  public:
    Oeffnung journalOeffnen(const std::string& pfad, Zugriff zugriff, std::FILE*& datei,
                            std::error_code& fehler) noexcept override {
        datei = nullptr;
        bool angelegt = false;
        const int nummer = dateiOeffnen(pfad, zugriff, angelegt);
        if (nummer < 0) {
            fehler = letzterFehler();
            return Oeffnung::gescheitert;
        }
        if (zugriff == Zugriff::lesenUndAnhaengen) schreibgriffMerken(nummer);
        struct stat info {};
        if (::fstat(nummer, &info) != 0) {
            fehler = letzterFehler();
            nummerSchliessen(nummer);
            return Oeffnung::gescheitert;
        }
        if (!S_ISREG(info.st_mode)) {
            nummerSchliessen(nummer);
            fehler = std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory
                                                                : std::errc::invalid_argument);
            return S_ISDIR(info.st_mode) ? Oeffnung::gescheitert : Oeffnung::keineDatei;
        }
        const int schalter = ::fcntl(nummer, F_GETFL);
        if (schalter != -1) ::fcntl(nummer, F_SETFL, schalter & ~O_NONBLOCK);
        datei = ::fdopen(nummer, zugriff == Zugriff::lesen ? "rb" : "ab");
        if (datei == nullptr) {
            fehler = letzterFehler();
            nummerSchliessen(nummer);
            return Oeffnung::gescheitert;
        }
        return angelegt ? Oeffnung::angelegt : Oeffnung::geoeffnet;
    }

    bool lesen(std::FILE* datei, std::uint64_t versatz, char* puffer, std::size_t laenge,
               std::size_t& gelesen) noexcept override {
        for (;;) {
            const ssize_t n = ::pread(::fileno(datei), puffer, laenge, static_cast<off_t>(versatz));
            if (n >= 0) {
                gelesen = static_cast<std::size_t>(n);
                return true;
            }
            if (errno != EINTR) return false;
        }
    }

    bool groesse(std::FILE* datei, std::uint64_t& bytes) noexcept override {
        struct stat info {};
        if (::fstat(::fileno(datei), &info) != 0 || info.st_size < 0) return false;
        bytes = static_cast<std::uint64_t>(info.st_size);
        return true;
    }

    bool kuerzen(std::FILE* datei, std::uint64_t laenge,
                 std::error_code& fehler) noexcept override {
        std::uint64_t jetzt = 0;
        if (!groesse(datei, jetzt)) {
            fehler = letzterFehler();
            return false;
        }
        if (jetzt < laenge) {
            fehler = std::make_error_code(std::errc::invalid_argument);
            return false;
        }
        const int nummer = ::fileno(datei);
        const bool gekuerzt = ::ftruncate(nummer, static_cast<off_t>(laenge)) == 0 &&
                              festschreibenOhneUnterbrechung(nummer);
        if (!gekuerzt) fehler = letzterFehler();
        return gekuerzt;
    }

    // flock gehoert zur offenen Datei, nicht zum Prozess wie eine fcntl-Sperre: auch zwei Kopien
    // der Bibliothek im selben Spiel schliessen einander aus.
    Sperre sperren(std::FILE* datei, std::error_code& fehler) noexcept override {
        for (;;) {
            if (::flock(::fileno(datei), LOCK_EX | LOCK_NB) == 0) return Sperre::gesperrt;
            if (errno == EINTR) continue;
            if (errno == EWOULDBLOCK) return Sperre::belegt;
            fehler = letzterFehler();
            return Sperre::gescheitert;
        }
    }

    std::size_t schreiben(std::FILE* datei, const char* daten,
                          std::size_t laenge) noexcept override {
        return std::fwrite(daten, 1, laenge, datei);
    }

    bool leeren(std::FILE* datei) noexcept override { return std::fflush(datei) == 0; }

    bool festschreiben(std::FILE* datei) noexcept override {
        return festschreibenOhneUnterbrechung(::fileno(datei));
    }

    void schliessen(std::FILE* datei) noexcept override {
        schreibgriffVergessen(::fileno(datei));
        std::fclose(datei);
    }

    bool gibtEs(const std::string& pfad) noexcept override {
        struct stat info {};
        return zustand(pfad, info);
    }

    bool istOrdner(const std::string& pfad) noexcept override {
        struct stat info {};
        return zustand(pfad, info) && S_ISDIR(info.st_mode);
    }

    bool ordnerErstellen(const std::string& pfad, std::error_code& fehler) noexcept override {
        if (::mkdir(pfad.c_str(), 0777) == 0) return true;
        fehler = letzterFehler();
        return false;
    }

    bool ordnerFestschreiben(const std::string& pfad) noexcept override {
        const int ordner = ::open(pfad.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (ordner < 0) return false;
        // Manche Dateisysteme kennen fsync fuer Ordner nicht (EINVAL); dort gibt es nichts
        // festzuschreiben, was nicht schon mit der Datei auf dem Geraet ist.
        const bool fest = festschreibenOhneUnterbrechung(ordner) || errno == EINVAL;
        ::close(ordner);
        return fest;
    }

    bool neueDatei(const std::string& pfad, std::FILE*& datei,
                   std::error_code& fehler) noexcept override {
        datei = nullptr;
        const int nummer =
            ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (nummer < 0) {
            fehler = letzterFehler();
            return false;
        }
        datei = ::fdopen(nummer, "wb");
        if (datei != nullptr) return true;
        fehler = letzterFehler();
        ::close(nummer);
        ::unlink(pfad.c_str());
        return false;
    }

    bool umbenennen(const std::string& quelle, const std::string& ziel,
                    std::error_code& fehler) noexcept override {
        if (::rename(quelle.c_str(), ziel.c_str()) == 0) return true;
        fehler = letzterFehler();
        return false;
    }

    bool entfernen(const std::string& pfad, std::error_code& fehler) noexcept override {
        if (::unlink(pfad.c_str()) == 0) return true;
        fehler = letzterFehler();
        return false;
    }

    bool zufallsZahl(std::uint32_t& wert) noexcept override {
        for (;;) {
            const ssize_t gezogen = ::getrandom(&wert, sizeof wert, 0);
            if (gezogen == static_cast<ssize_t>(sizeof wert)) return true;
            if (gezogen < 0 && errno != EINTR) return false;
        }
    }

    std::string systemText(const std::error_code& fehler) override { return fehler.message(); }
};

}  // namespace

// Nie zerstoert: das Fahrtenbuch lebt bis zum Entladen und schliesst seine Datei erst danach
// ueber diese Plattform; eine gewoehnliche statische waere dann schon abgebaut. Ohne Zustand
// geht dabei nichts verloren.
Plattform& systemPlattform() noexcept {
    alignas(PosixPlattform) static unsigned char speicher[sizeof(PosixPlattform)];
    static PosixPlattform* const plattform = ::new (speicher) PosixPlattform;
    return *plattform;
}

}  // namespace fuhrlog
