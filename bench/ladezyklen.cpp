// fuhrlog_ladezyklen [PLUGIN] [ZYKLEN]
// Wie viel Speicher ein Wirt je Laden und Entladen des Plug-ins behaelt, gemessen an dem, was
// malloc danach noch als belegt fuehrt. Der erste Zyklus zaehlt nicht: er laedt, was der Lader
// selbst einmal anlegt.
#include <dlfcn.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool zyklus(const char* pfad) {
    void* griff = ::dlopen(pfad, RTLD_NOW | RTLD_LOCAL);
    if (griff == nullptr) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return false;
    }
    ::dlclose(griff);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* pfad = argc > 1 ? argv[1] : FUHRLOG_PLUGIN;
    const long zyklen = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1000;
    if (zyklen <= 0 || !zyklus(pfad)) return 1;
    const std::size_t vorher = ::mallinfo2().uordblks;
    for (long i = 0; i < zyklen; ++i) {
        if (!zyklus(pfad)) return 1;
    }
    const std::size_t nachher = ::mallinfo2().uordblks;
    const double zuwachs = static_cast<double>(nachher - vorher);
    std::printf("%ld Zyklen mit %s: %.0f Bytes mehr belegt, %.0f je Zyklus\n", zyklen, pfad,
                zuwachs, zuwachs / static_cast<double>(zyklen));
    return 0;
}
