// Die Umlenkungen auf alte glibc-Fassungen (plugin/glibc_fassungen.cpp) in einer Bibliothek,
// die wie fuhrlog.so gelinkt ist: Ausnahmen, stat, fstat und Zufall tun, was sie sollen. Welche
// Fassungen fuhrlog.so verlangt, prueft plugin_ausfuhr.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <string>

#include "tests/hilfen/tempordner.h"

namespace fuhrlog {
namespace {

class GlibcFassungen : public ::testing::Test {
  protected:
    void SetUp() override {
        bibliothek = ::dlopen(FUHRLOG_GLIBC_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(bibliothek, nullptr) << ::dlerror();
    }
    // Also runs when the ASSERT in SetUp failed, so the handle may still be null here.
    void TearDown() override {
        if (bibliothek != nullptr) ::dlclose(bibliothek);
    }
    template <typename F>
    F* funktion(const char* name) {
        // F is a plain function type such as int(). dlsym gives null for an unknown name, hence
        // the ASSERT in each test before the first call.
        return reinterpret_cast<F*>(::dlsym(bibliothek, name));
    }
    void* bibliothek = nullptr;
};

TEST_F(GlibcFassungen, AusnahmeWirdInDerBibliothekGefangen) {
    auto* ausnahme = funktion<std::size_t(std::size_t)>("probeAusnahme");
    ASSERT_NE(ausnahme, nullptr);
    // Empty, the longest text libstdc++ keeps inside the string object (15 characters), and one
    // that needs the heap.
    for (const std::size_t laenge : {0u, 15u, 4000u}) EXPECT_EQ(ausnahme(laenge), laenge);
}

TEST_F(GlibcFassungen, StatUndFstatLesenDieGroesse) {
    auto* groesse = funktion<long long(const char*, int)>("probeGroesse");
    ASSERT_NE(groesse, nullptr);
    test::TempOrdner ordner;
    const std::string datei = ordner.unter("zwoelf");
    test::dateiSchreiben(datei, "zwoelf Bytes");
    // 0 takes the path through stat, 1 the one through open and fstat. For the missing file with
    // 1, ENOENT already comes from open.
    for (const int ueberFd : {0, 1}) {
        EXPECT_EQ(groesse(datei.c_str(), ueberFd), 12) << ueberFd;
        // Cleared first, so that an ENOENT left over from earlier cannot satisfy the check below.
        errno = 0;
        EXPECT_EQ(groesse(ordner.unter("fehlt").c_str(), ueberFd), -1);
        EXPECT_EQ(errno, ENOENT);
    }
}

TEST_F(GlibcFassungen, ZufallFuelltDenPuffer) {
    auto* zufall = funktion<long(unsigned char*, std::size_t)>("probeZufall");
    ASSERT_NE(zufall, nullptr);
    std::array<unsigned char, 32> a{}, b{};
    EXPECT_EQ(zufall(a.data(), a.size()), 32);
    EXPECT_EQ(zufall(b.data(), b.size()), 32);
    // Both arrays start as zeros, so a call that reports 32 but writes nothing fails here.
    EXPECT_NE(a, b);
}

TEST_F(GlibcFassungen, LaufzeitRechnetImmerMitMehrerenThreads) {
    auto* einfaedig = funktion<int()>("probeEinfaedig");
    ASSERT_NE(einfaedig, nullptr);
    EXPECT_EQ(einfaedig(), 0);
}

}  // namespace
}  // namespace fuhrlog
