// Eine Bibliothek, gelinkt wie fuhrlog.so (fuhrlog_laufzeit_einbauen), die jede umgelenkte
// Funktion von glibc wirklich braucht; glibc_fassungen_test laedt sie mit dlopen.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#define PROBE extern "C" __attribute__((visibility("default")))

// Wirft und faengt in der Bibliothek: die eingebaute libstdc++ mit dem Abwickler des Systems.
PROBE std::size_t probeAusnahme(std::size_t laenge) {
    try {
        throw std::runtime_error(std::string(laenge, 'x'));
    } catch (const std::runtime_error& fehler) {
        return std::string(fehler.what()).size();
    }
}

// Groesse ueber stat und ueber fstat; -1 bei einem Fehler.
PROBE long long probeGroesse(const char* pfad, int ueberFd) {
    struct stat info {};
    if (ueberFd == 0) return ::stat(pfad, &info) == 0 ? info.st_size : -1;
    const int fd = ::open(pfad, O_RDONLY);
    if (fd < 0) return -1;
    const int ergebnis = ::fstat(fd, &info);
    ::close(fd);
    return ergebnis == 0 ? info.st_size : -1;
}

PROBE long probeZufall(unsigned char* puffer, std::size_t laenge) {
    return ::getrandom(puffer, laenge, 0);
}

// Was die eingebaute Laufzeit ueber die Zahl der Threads liest. Die Umlenkung sagt immer
// "vielleicht mehrere" (0), auch in einem Prozess mit einem einzigen Thread, wo glibc 1 hielte.
extern "C" char __libc_single_threaded;
PROBE int probeEinfaedig() {
    return __libc_single_threaded;
}
