// Der reine Kern des Zuruecklesens: Ordner eines Pfades und Durchsicht von Bytes.
#include "protokoll/durchsicht.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protokoll/pfad.h"

namespace fuhrlog {
namespace {

TEST(OrdnerTeil, BeideTrennerUndWurzelBleibt) {
    struct Fall {
        std::string pfad;
        std::string ordner;
    };
    const Fall faelle[] = {
        {"C:\\x.jsonl", "C:\\"},
        {"C:/x.jsonl", "C:/"},
        {"C:\\Users\\a\\.fuhrlog\\spiel\\ets2.jsonl", "C:\\Users\\a\\.fuhrlog\\spiel"},
        {"/x", "/"},
        {"/home/a/x", "/home/a"},
        {"a/b", "a"},
        {"a\\\\b", "a"},
        {"a//b", "a"},
        {"a\\b/c", "a\\b"},
        {"a/b\\\\/c", "a/b"},
        {"\\\\server\\freigabe\\x", "\\\\server\\freigabe"},
        {"ets2.jsonl", ""},
        {"", ""},
        // Die Wurzel ist ihr eigener Ordner; dort endet das Hinaufsteigen beim Anlegen.
        {"/", "/"},
        {"C:\\", "C:\\"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(ordnerTeil(fall.pfad), fall.ordner) << "Pfad: " << fall.pfad;
    }
}

std::string zeile(std::uint64_t seq) {
    return "{\"v\":1,\"sid\":\"s\",\"seq\":" + std::to_string(seq) +
           ",\"zeit\":\"z\",\"art\":\"abgebrochen\"}\n";
}

TEST(Durchsehen, BeobachterSiehtJedenDatensatzMitZeileUndVersatz) {
    const std::string inhalt = zeile(1) + "\r\n" + zeile(2) + "{\"v\":1";
    std::vector<std::size_t> zeilen, versaetze;
    Durchsicht ergebnis;
    std::string fehler = "unberuehrt";
    ASSERT_TRUE(durchsehen(inhalt, ergebnis, fehler, [&](const GeleseneZeile& gelesen) {
        zeilen.push_back(gelesen.zeile);
        versaetze.push_back(gelesen.versatz);
        EXPECT_EQ(gelesen.wert.at("seq").get<std::uint64_t>(), gelesen.kopf.seq);
    }));
    EXPECT_EQ(fehler, "unberuehrt");
    EXPECT_EQ(zeilen, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(versaetze, (std::vector<std::size_t>{0, zeile(1).size() + 2}));
    EXPECT_EQ(ergebnis.datensaetze, 2u);
    EXPECT_EQ(ergebnis.vollstaendigeLaenge, inhalt.size() - 6);
}

TEST(Durchsehen, AblehnungNenntZeileUndVersatzIhresAnfangs) {
    const std::string inhalt = zeile(1) + "\n" + zeile(3) + zeile(2) + zeile(4);
    Durchsicht ergebnis;
    std::string fehler;
    ASSERT_FALSE(durchsehen(inhalt, ergebnis, fehler));
    EXPECT_EQ(fehler, "Die laufende Nummer faellt zurueck (2 nach 3).");
    EXPECT_EQ(ergebnis.fehlerZeile, 4u);
    EXPECT_EQ(ergebnis.fehlerVersatz, zeile(1).size() + 1 + zeile(3).size());
}

}  // namespace
}  // namespace fuhrlog
