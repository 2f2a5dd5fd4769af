// Die Schreibersperre unter Windows an ihren Aufrufen: ein Byte weit hinter jedem moeglichen
// Dateiende, damit Leser der Daten nichts merken, und vor dem Schliessen ausdruecklich geloest,
// solange der Griff noch offen ist.
#include "protokoll/sperre_windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/hilfen/tempordner.h"

namespace fuhrlog {
namespace {

// One record per lock or unlock call. The flags stay 0 for an unlock, because UnlockFileEx takes
// none, and griffOffen is sampled during the call, since asking later would only show the state
// after closing.
struct Aufruf {
    bool sperren;
    HANDLE griff;
    DWORD schalter;
    DWORD laengeUnten, laengeOben;
    DWORD versatzUnten, versatzOben;
    bool griffOffen;
};

// Global because the two recorders below are plain functions that cannot capture a local list; the
// test clears it before use.
std::vector<Aufruf> aufrufe;

// GetHandleInformation fails on a closed handle, so its success serves as the probe; the flags it
// reads are dropped.
bool offen(HANDLE griff) {
    DWORD schalter = 0;
    return ::GetHandleInformation(griff, &schalter) != 0;
}

// Records first, then forwards to the real LockFileEx, so the lock is actually taken and the
// platform sees the genuine result.
BOOL WINAPI sperrenMerken(HANDLE griff, DWORD schalter, DWORD reserviert, DWORD unten, DWORD oben,
                          LPOVERLAPPED stelle) {
    aufrufe.push_back(
        {true, griff, schalter, unten, oben, stelle->Offset, stelle->OffsetHigh, offen(griff)});
    return ::LockFileEx(griff, schalter, reserviert, unten, oben, stelle);
}

BOOL WINAPI loesenMerken(HANDLE griff, DWORD reserviert, DWORD unten, DWORD oben,
                         LPOVERLAPPED stelle) {
    aufrufe.push_back(
        {false, griff, 0, unten, oben, stelle->Offset, stelle->OffsetHigh, offen(griff)});
    return ::UnlockFileEx(griff, reserviert, unten, oben, stelle);
}

TEST(SperreWindows, EinByteBei2Hoch62UndGeloestVorDemSchliessen) {
    aufrufe.clear();
    const auto plattform = plattformMitSperraufrufen({&sperrenMerken, &loesenMerken});
    test::TempOrdner ordner;
    std::FILE* datei = nullptr;
    std::error_code fehler;
    ASSERT_EQ(plattform->journalOeffnen(ordner.unter("ets2.jsonl"), Zugriff::lesenUndAnhaengen,
                                        datei, fehler),
              Oeffnung::angelegt);
    ASSERT_EQ(plattform->sperren(datei, fehler), Sperre::gesperrt);
    plattform->schliessen(datei);

    // One lock from sperren and one unlock from schliessen, in that order.
    ASSERT_EQ(aufrufe.size(), 2u);
    for (const Aufruf& aufruf : aufrufe) {
        EXPECT_EQ(aufruf.griff, aufrufe[0].griff);
        EXPECT_EQ(aufruf.laengeUnten, 1u);
        EXPECT_EQ(aufruf.laengeOben, 0u);
        EXPECT_EQ(aufruf.versatzUnten, 0u);
        // As the high word, 0x40000000 times 2^32 gives offset 2^62.
        EXPECT_EQ(aufruf.versatzOben, 0x40000000u);
        EXPECT_TRUE(aufruf.griffOffen);
    }
    EXPECT_TRUE(aufrufe[0].sperren);
    // LOCKFILE_FAIL_IMMEDIATELY makes a contested lock return at once instead of waiting.
    EXPECT_EQ(aufrufe[0].schalter, DWORD{LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY});
    EXPECT_FALSE(aufrufe[1].sperren);
    // Danach ist der Griff zu.
    EXPECT_FALSE(offen(aufrufe[0].griff));
}

}  // namespace
}  // namespace fuhrlog
