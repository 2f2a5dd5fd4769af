#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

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
    void* geblieben = dlopen(pfad_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (geblieben == nullptr) return true;
    dlclose(geblieben);
    return false;
}

void* Bibliothek::symbol(const char* name) const noexcept {
    return griff_ != nullptr ? dlsym(griff_, name) : nullptr;
}

bool umgebungSetzen(const std::string& name, const std::string& wert) {
    return setenv(name.c_str(), wert.c_str(), 1) == 0;
}

bool umgebungEntfernen(const std::string& name) {
    return unsetenv(name.c_str()) == 0;
}

void ausgabeBinaer() noexcept {}

void warten(unsigned millisekunden) noexcept {
    timespec dauer{static_cast<time_t>(millisekunden / 1000),
                   static_cast<long>(millisekunden % 1000) * 1000000L};
    while (nanosleep(&dauer, &dauer) != 0) {
    }
}

}  // namespace fuhrlog::wirt
