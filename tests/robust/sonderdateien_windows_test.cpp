// Unter Windows: ein Geraet (NUL) und eine benannte Pipe am Pfad des Fahrtenbuchs werden nach
// dem Blick auf die Art des Griffs sofort abgelehnt, ohne zu lesen.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "protokoll/plattform.h"
#include "protokoll/protokoll.h"
#include "tests/hilfen/meldungen.h"

namespace fuhrlog::test {
namespace {

TEST(Sonderdatei, GeraetUndPipeWerdenOhneLesenAbgelehnt) {
    const std::string pipe = "\\\\.\\pipe\\fuhrlog-test-" + std::to_string(::GetCurrentProcessId());
    const HANDLE server = ::CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1,
                                             4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    Protokoll protokoll;
    std::string fehler;
    EXPECT_FALSE(protokoll.oeffnen("NUL", fehler));
    EXPECT_EQ(fehler, keineGewoehnlicheDatei("NUL"));
    EXPECT_FALSE(protokoll.offen());
    // Ueber "\\.\pipe" legt oeffnen keinen Ordner an; die Naht selbst lehnt die Pipe ab.
    std::FILE* datei = nullptr;
    std::error_code code;
    EXPECT_EQ(systemPlattform().journalOeffnen(pipe, Zugriff::lesenUndAnhaengen, datei, code),
              Oeffnung::keineDatei);
    EXPECT_EQ(datei, nullptr);
    ::CloseHandle(server);
}

}  // namespace
}  // namespace fuhrlog::test
