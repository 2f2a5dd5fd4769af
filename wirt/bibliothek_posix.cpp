/*
 * Implements the host's system layer with dlopen and plain file descriptors. A Bibliothek holds at
 * most one handle and keeps the path beside it, because unloading asks the loader by path whether
 * the library really left. The free functions share no state, and those that can fail return
 * false, with a text where the signature has one.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "wirt/bibliothek.h"

namespace fuhrlog::wirt {

Bibliothek::~Bibliothek() {
    entladen();
}

bool Bibliothek::laden(const std::string& pfad, std::string& fehler) {
    entladen();
    // RTLD_LOCAL: wie ein Spiel, das seine Plug-ins voneinander trennt.
    griff_ = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
    pfad_ = pfad;
    if (griff_ == nullptr) {
        // dlerror clears the message as it returns it, so it is called once and the result kept.
        const char* grund = dlerror();
        fehler = "Plug-in \"" + pfad +
                 "\" laesst sich nicht laden: " + (grund != nullptr ? grund : "unbekannter Grund");
        return false;
    }
    return true;
}

bool Bibliothek::entladen() noexcept {
    if (griff_ == nullptr) return true;
    dlclose(griff_);
    griff_ = nullptr;
    // RTLD_NOLOAD loads nothing and yields a handle only if the library is still resident. That
    // handle counts as a new reference, so it is closed again below.
    void* geblieben = dlopen(pfad_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (geblieben == nullptr) return true;
    dlclose(geblieben);
    return false;
}

void* Bibliothek::symbol(const char* name) const noexcept {
    // With glibc a null handle means RTLD_DEFAULT, so dlsym would search the whole process.
    return griff_ != nullptr ? dlsym(griff_, name) : nullptr;
}

bool argumenteLesen(int argc, char** argv, std::vector<std::string>& argumente, std::string&) {
    argumente.assign(argv, argv + argc);
    return true;
}

namespace {

struct Datei {
    int nummer;
    ~Datei() {
        if (nummer >= 0) close(nummer);
    }
};

}  // namespace

// Ohne iostreams: std::ifstream oeffnet auch einen Ordner, und beim Lesen wirft libstdc++ dann
// aus dem streambuf heraus std::ios_base::failure, an jeder Ausnahmemaske vorbei.
bool dateiLesen(const std::string& pfad, std::string& inhalt, std::string& fehler) {
    const Datei datei{open(pfad.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat art {};
    // fstat runs only on a valid descriptor, so errno belongs to whichever call failed.
    if (datei.nummer < 0 || fstat(datei.nummer, &art) != 0) {
        fehler = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(art.st_mode)) {
        fehler = "ist ein Ordner";
        return false;
    }
    inhalt.clear();
    char puffer[1 << 16];
    for (;;) {
        const ssize_t gelesen = read(datei.nummer, puffer, sizeof puffer);
        if (gelesen == 0) return true;
        if (gelesen > 0) {
            inhalt.append(puffer, static_cast<std::size_t>(gelesen));
        } else if (errno != EINTR) {
            fehler = std::strerror(errno);
            return false;
        }
    }
}

bool umgebungSetzen(const std::string& name, const std::string& wert) {
    return setenv(name.c_str(), wert.c_str(), 1) == 0;
}

bool umgebungEntfernen(const std::string& name) {
    return unsetenv(name.c_str()) == 0;
}

void ausgabeBinaer() noexcept {}

void warten(unsigned millisekunden) noexcept {
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep requires the second part below 10^9.
    timespec dauer{static_cast<time_t>(millisekunden / 1000),
                   static_cast<long>(millisekunden % 1000) * 1000000L};
    // An interrupted sleep writes the remaining time back into dauer, so the loop waits only for
    // the rest.
    while (nanosleep(&dauer, &dauer) != 0) {
    }
}

}  // namespace fuhrlog::wirt
