// Nur in fuhrlog.so unter Linux: die eingebaute C++-Laufzeit (libstdc++, libgcc) und der eigene
// Code verlangen von glibc Funktionen in Fassungen von 2014 bis 2022. Der Linker lenkt sie mit
// --wrap hierher um (plugin/CMakeLists.txt), und hier rufen sie, was es schon in glibc 2.2.5
// gab. So laedt das Plug-in auch neben einer alten glibc, wie Spiele sie oft vorfinden.
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {

// Die Fassungen vor 2.34 lagen in libpthread; seither haelt libc sie zur Kompatibilitaet.
// Schwach: ohne geladene libpthread (glibc vor 2.34) gibt es sie nicht, dann auch keine Threads.
int fuhrlogPthreadOnce(pthread_once_t*, void (*)()) __attribute__((weak));
int fuhrlogPthreadKeyCreate(pthread_key_t*, void (*)(void*)) __attribute__((weak));
__asm__(".symver fuhrlogPthreadOnce,pthread_once@GLIBC_2.2.5");
__asm__(".symver fuhrlogPthreadKeyCreate,__pthread_key_create@GLIBC_2.2.5");

// Vor glibc 2.33 war stat eine Inline-Huelle um diese beiden, mit _STAT_VER_LINUX (1 auf
// x86-64) als Fassung von struct stat.
int __xstat(int fassung, const char* pfad, struct stat* info);
int __fxstat(int fassung, int fd, struct stat* info);
constexpr int kStatFassung = 1;

// memcpy@GLIBC_2.14 ist memcpy ohne Ueberlappung; memmove kann beides.
void* __wrap_memcpy(void* ziel, const void* quelle, std::size_t laenge) {
    return std::memmove(ziel, quelle, laenge);
}

int __wrap_stat(const char* pfad, struct stat* info) {
    return __xstat(kStatFassung, pfad, info);
}

int __wrap_fstat(int fd, struct stat* info) {
    return __fxstat(kStatFassung, fd, info);
}

// getrandom kam mit glibc 2.25; der Systemaufruf ist derselbe.
ssize_t __wrap_getrandom(void* puffer, std::size_t laenge, unsigned int schalter) {
    return ::syscall(SYS_getrandom, puffer, laenge, schalter);
}

// Ab glibc 2.32 sagt libc der C++-Laufzeit, ob nur ein Thread laeuft, damit sie Zaehler ohne
// atomare Befehle aendern darf. 0 heisst "vielleicht mehrere": immer richtig, nur etwas langsamer.
char __wrap___libc_single_threaded = 0;

int __wrap_pthread_once(pthread_once_t* einmal, void (*aufruf)()) {
    if (fuhrlogPthreadOnce != nullptr) return fuhrlogPthreadOnce(einmal, aufruf);
    // Ohne libpthread laeuft nur ein Thread.
    if (*einmal == PTHREAD_ONCE_INIT) {
        *einmal = PTHREAD_ONCE_INIT + 1;
        aufruf();
    }
    return 0;
}

int __wrap___pthread_key_create(pthread_key_t* schluessel, void (*ende)(void*)) {
    if (fuhrlogPthreadKeyCreate != nullptr) return fuhrlogPthreadKeyCreate(schluessel, ende);
    return ENOSYS;
}

}  // extern "C"

namespace {

struct Suche {
    std::uintptr_t adresse;
    dl_find_object* ergebnis;
    bool gefunden;
};

// Liegt die Adresse in einem Ladeabschnitt dieses Objekts, traegt es seine Grenzen und seine
// Tabelle fuer die Ausnahmebehandlung (PT_GNU_EH_FRAME) ein.
int objektPruefen(dl_phdr_info* info, std::size_t, void* daten) {
    Suche& suche = *static_cast<Suche*>(daten);
    std::uintptr_t anfang = UINTPTR_MAX;
    std::uintptr_t ende = 0;
    bool darin = false;
    void* tabelle = nullptr;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& kopf = info->dlpi_phdr[i];
        const std::uintptr_t start = info->dlpi_addr + kopf.p_vaddr;
        if (kopf.p_type == PT_LOAD) {
            anfang = start < anfang ? start : anfang;
            ende = start + kopf.p_memsz > ende ? start + kopf.p_memsz : ende;
            darin = darin || (suche.adresse >= start && suche.adresse < start + kopf.p_memsz);
        } else if (kopf.p_type == PT_GNU_EH_FRAME) {
            tabelle = reinterpret_cast<void*>(start);
        }
    }
    if (!darin) return 0;
    *suche.ergebnis = dl_find_object{};
    suche.ergebnis->dlfo_map_start = reinterpret_cast<void*>(anfang);
    suche.ergebnis->dlfo_map_end = reinterpret_cast<void*>(ende);
    suche.ergebnis->dlfo_eh_frame = tabelle;
    suche.gefunden = true;
    return 1;
}

}  // namespace

extern "C" {

// Ab GCC 12 sucht libgcc beim Werfen einer Ausnahme die Tabellen mit _dl_find_object (glibc
// 2.35); vorher tat es das mit dl_iterate_phdr, und das tut es hier wieder.
int __wrap__dl_find_object(void* adresse, dl_find_object* ergebnis) {
    Suche suche{reinterpret_cast<std::uintptr_t>(adresse), ergebnis, false};
    ::dl_iterate_phdr(&objektPruefen, &suche);
    return suche.gefunden ? 0 : -1;
}

}  // extern "C"
