// Nur in fuhrlog.so unter Linux: die eingebaute C++-Laufzeit (libstdc++) und der eigene Code
// verlangen von glibc Funktionen in Fassungen von 2011 bis 2021. Der Linker lenkt sie mit --wrap
// hierher um (plugin/CMakeLists.txt), und hier rufen sie, was es schon in glibc 2.2.5 gab. So
// laedt das Plug-in auch neben einer alten glibc, wie Spiele sie oft vorfinden.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

extern "C" {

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

}  // extern "C"
