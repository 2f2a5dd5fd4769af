#include "protokoll/zeilenpruefung.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace fuhrlog {
namespace {

using namespace std::string_literals;

const std::string kKeinObjekt = "kein gueltiges JSON-Objekt";
const std::string kV = "Feld \"v\" fehlt oder ist keine ganze Zahl";
const std::string kSid = "Feld \"sid\" fehlt oder ist leer";
const std::string kSeq = "Feld \"seq\" fehlt oder ist keine ganze Zahl";
const std::string kZeit = "Feld \"zeit\" fehlt oder ist leer";
const std::string kArt = "Feld \"art\" fehlt oder ist leer";

const std::string kGut =
    R"({"v":1,"sid":"5c0e9a17b2d43f68","seq":7,"zeit":"2026-03-14T08:15:30Z","art":"auftrag"})";

// Die fuenf Kopffelder als rohe JSON-Werte; nullopt laesst das Feld weg.
using Felder = std::map<std::string, std::optional<std::string>>;

std::string zeileMit(const Felder& aenderungen) {
    const std::pair<const char*, const char*> standard[] = {{"v", "1"},
                                                            {"sid", R"("5c0e9a17b2d43f68")"},
                                                            {"seq", "7"},
                                                            {"zeit", R"("2026-03-14T08:15:30Z")"},
                                                            {"art", R"("auftrag")"}};
    std::string zeile = "{";
    for (const auto& [schluessel, wert] : standard) {
        std::optional<std::string> roh = wert;
        if (const auto it = aenderungen.find(schluessel); it != aenderungen.end()) roh = it->second;
        if (!roh) continue;
        if (zeile.size() > 1) zeile += ',';
        zeile += '"' + std::string(schluessel) + "\":" + *roh;
    }
    return zeile + "}";
}

struct Abgelehnt {
    std::string zeile;
    std::string grund;
};

TEST(ZeilePruefen, AblehnungenMitIhremGrund) {
    const Abgelehnt faelle[] = {
        // Kein einzelnes Objekt
        {"", kKeinObjekt},
        {"\xef\xbb\xbf", kKeinObjekt},
        {kGut + "x", kKeinObjekt},
        {kGut + kGut, kKeinObjekt},
        {kGut + " {}", kKeinObjekt},
        {"[" + kGut + "]", kKeinObjekt},
        {R"("text")", kKeinObjekt},
        {"17", kKeinObjekt},
        {"null", kKeinObjekt},
        {kGut + " // Kommentar", kKeinObjekt},
        {"/* Kommentar */" + kGut, kKeinObjekt},
        {kGut.substr(0, kGut.size() - 1) + ",}", kKeinObjekt},
        {kGut.substr(0, kGut.size() - 1), kKeinObjekt},
        {zeileMit({{"sid", "\"\xff\""}}), kKeinObjekt},
        {zeileMit({{"sid", "\"a\x80z\""}}), kKeinObjekt},
        {zeileMit({{"sid", "\"\xc0\xaf\""}}), kKeinObjekt},
        {zeileMit({{"sid", "\"\xc3\""}}), kKeinObjekt},
        {zeileMit({{"sid", "\"\xed\xa0\x80\""}}), kKeinObjekt},
        {zeileMit({{"sid", R"("\x41")"}}), kKeinObjekt},
        {zeileMit({{"sid", "\"a\tb\""}}), kKeinObjekt},
        // "v"
        {zeileMit({{"v", std::nullopt}}), kV},
        {zeileMit({{"v", "1.0"}}), kV},
        {zeileMit({{"v", "1e0"}}), kV},
        {zeileMit({{"v", "-1"}}), kV},
        {zeileMit({{"v", "-0"}}), kV},
        {zeileMit({{"v", R"("1")"}}), kV},
        {zeileMit({{"v", "true"}}), kV},
        {zeileMit({{"v", "null"}}), kV},
        {zeileMit({{"v", "[1]"}}), kV},
        {zeileMit({{"v", "18446744073709551616"}}), kV},
        {zeileMit({{"v", "0"}}), "Formatfassung 0 ist nicht diese (1)"},
        {zeileMit({{"v", "2"}}), "Formatfassung 2 ist nicht diese (1)"},
        {zeileMit({{"v", "18446744073709551615"}}),
         "Formatfassung 18446744073709551615 ist nicht diese (1)"},
        // "sid"
        {zeileMit({{"sid", std::nullopt}}), kSid},
        {zeileMit({{"sid", R"("")"}}), kSid},
        {zeileMit({{"sid", "12"}}), kSid},
        {zeileMit({{"sid", "null"}}), kSid},
        // "seq"
        {zeileMit({{"seq", std::nullopt}}), kSeq},
        {zeileMit({{"seq", "18446744073709551616"}}), kSeq},
        {zeileMit({{"seq", "-1"}}), kSeq},
        {zeileMit({{"seq", "-0"}}), kSeq},
        {zeileMit({{"seq", "7.0"}}), kSeq},
        {zeileMit({{"seq", "7e0"}}), kSeq},
        {zeileMit({{"seq", R"("7")"}}), kSeq},
        {zeileMit({{"seq", "false"}}), kSeq},
        // "zeit"
        {zeileMit({{"zeit", std::nullopt}}), kZeit},
        {zeileMit({{"zeit", R"("")"}}), kZeit},
        {zeileMit({{"zeit", "0"}}), kZeit},
        // "art"
        {zeileMit({{"art", std::nullopt}}), kArt},
        {zeileMit({{"art", R"("")"}}), kArt},
        {zeileMit({{"art", "{}"}}), kArt},
        // Reihenfolge: nur der erste Mangel zaehlt
        {"{}", kV},
        {zeileMit({{"v", std::nullopt}, {"sid", std::nullopt}}), kV},
        {zeileMit({{"v", "1.0"}, {"art", std::nullopt}}), kV},
        {R"({"v":2})", "Formatfassung 2 ist nicht diese (1)"},
        {zeileMit({{"sid", R"("")"}, {"seq", std::nullopt}}), kSid},
        {zeileMit({{"seq", "-1"}, {"zeit", std::nullopt}, {"art", std::nullopt}}), kSeq},
        {zeileMit({{"zeit", R"("")"}, {"art", R"("")"}}), kZeit},
    };
    for (const auto& fall : faelle) {
        Zeilenkopf kopf;
        std::string grund = "alter Grund";
        EXPECT_FALSE(zeilePruefen(fall.zeile, kopf, grund)) << fall.zeile;
        EXPECT_EQ(grund, fall.grund) << fall.zeile;
    }
}

struct Angenommen {
    std::string zeile;
    Zeilenkopf erwartet;
};

TEST(ZeilePruefen, AngenommeneZeilenGebenIhrenKopf) {
    std::string zwanzigMehr = kGut.substr(0, kGut.size() - 1);
    for (int i = 0; i < 20; ++i) zwanzigMehr += ",\"feld" + std::to_string(i) + "\":[null,{}]";
    zwanzigMehr += '}';

    const Zeilenkopf gut{"5c0e9a17b2d43f68", 7, "auftrag"};
    const Angenommen faelle[] = {
        {kGut, gut},
        {kGut + "\r", gut},
        {" \t" + kGut + " \t\r", gut},
        {"\xef\xbb\xbf" + kGut, gut},
        {R"({ "art" : "auftrag" , "zeit" : "2026-03-14T08:15:30Z" , "seq" : 7 ,)"
         R"( "sid" : "5c0e9a17b2d43f68" , "v" : 1 })",
         gut},
        {zwanzigMehr, gut},
        {zeileMit({{"seq", "0"}}), {"5c0e9a17b2d43f68", 0, "auftrag"}},
        {zeileMit({{"seq", "18446744073709551615"}}), {"5c0e9a17b2d43f68", UINT64_MAX, "auftrag"}},
        {zeileMit({{"zeit", R"("gestern")"}, {"art", R"("tankstopp")"}}),
         {"5c0e9a17b2d43f68", 7, "tankstopp"}},
        {zeileMit({{"sid", R"("a\"b\\c\u00e4\u0000\/")"}}), {"a\"b\\c\xc3\xa4\0/"s, 7, "auftrag"}},
        {zeileMit({{"sid", "\"K\xc3\xb6ln\""}, {"art", R"("abgebrochen")"}}),
         {"K\xc3\xb6ln", 7, "abgebrochen"}},
    };
    for (const auto& fall : faelle) {
        Zeilenkopf kopf;
        std::string grund = "alter Grund";
        ASSERT_TRUE(zeilePruefen(fall.zeile, kopf, grund)) << fall.zeile << "\n" << grund;
        EXPECT_EQ(kopf.sid, fall.erwartet.sid) << fall.zeile;
        EXPECT_EQ(kopf.seq, fall.erwartet.seq) << fall.zeile;
        EXPECT_EQ(kopf.art, fall.erwartet.art) << fall.zeile;
        EXPECT_EQ(grund, "alter Grund") << fall.zeile;
    }
}

TEST(TextFeld, LeererTextWirdUebernommenAberNichtAngenommen) {
    const auto objekt = nlohmann::json::parse(R"({"a":"","b":"x","c":5})");
    std::string ziel = "alt";
    EXPECT_FALSE(textFeld(objekt, "a", ziel));
    EXPECT_EQ(ziel, "");
    EXPECT_TRUE(textFeld(objekt, "b", ziel));
    EXPECT_EQ(ziel, "x");
    EXPECT_FALSE(textFeld(objekt, "c", ziel));
    EXPECT_FALSE(textFeld(objekt, "fehlt", ziel));
}

}  // namespace
}  // namespace fuhrlog
