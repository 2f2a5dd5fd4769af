/*
 * Plays the host for a plug-in under test: it hands out an init record of C function pointers,
 * records what arrives through them and can refuse or throw on command. The pointers carry no
 * context, so the static functions find their object through one file-wide pointer, set by the
 * constructor and cleared by the destructor. They record a call before they refuse or throw, so a
 * failed attempt still shows up. The second half builds attribute lists that end in an entry with
 * a null name and whose strings belong to the builder.
 */
#include "tests/plugin_testwirt.h"

#include <new>
#include <stdexcept>

#include "tests/hilfen/speicherstoerung.h"

namespace fuhrlog::test {

namespace {

TestWirt* aktueller = nullptr;

TestWirt& wirt() {
    if (aktueller == nullptr) throw std::logic_error("kein TestWirt");
    return *aktueller;
}

}  // namespace

TestWirt::TestWirt() {
    // A constructor that throws runs no destructor, so the first host stays registered.
    if (aktueller != nullptr) throw std::logic_error("schon ein TestWirt");
    aktueller = this;
}

TestWirt::~TestWirt() {
    aktueller = nullptr;
}

scs::InitSatz TestWirt::satz(const char* spielId, std::uint32_t spielFassung) const {
    return scs::InitSatz{"Testspiel", spielId, spielFassung, &log, &anmelden, &abmelden};
}

// Refusals, throwing ids and the throw flags stay set, so a prepared failure also applies to the
// next init.
void TestWirt::vergessen() {
    angemeldet_.clear();
    verlauf.clear();
    zeilen.clear();
}

scs::EreignisRueckruf TestWirt::rueckruf(scs::EreignisId ereignis) const {
    const auto gefunden = angemeldet_.find(ereignis);
    return gefunden == angemeldet_.end() ? nullptr : gefunden->second;
}

void TestWirt::log(scs::LogTyp typ, const char* text) {
    // Was der Wirt fuer sich belegt, ist nicht der Speicher des Plug-ins.
    const SpeicherUngestoert ungestoert;
    TestWirt& w = wirt();
    w.zeilen.push_back({typ, text});
    w.verlauf.push_back("log " + std::to_string(typ) + " " + text);
    // Checked first, so logWirft wins when both flags are set.
    if (w.logWirft) throw std::runtime_error("Log des Wirts");
    if (w.logWirftSpeicher) throw std::bad_alloc();
}

scs::Ergebnis TestWirt::anmelden(scs::EreignisId ereignis, scs::EreignisRueckruf rueckruf,
                                 void* kontext) {
    // Was der Wirt fuer sich belegt, ist nicht der Speicher des Plug-ins.
    const SpeicherUngestoert ungestoert;
    TestWirt& w = wirt();
    w.verlauf.push_back("anmelden " + std::to_string(ereignis) +
                        (kontext != nullptr ? " mit Kontext" : ""));
    // An id that is both set to throw and refused throws.
    if (w.werfend_.count(ereignis) != 0) throw std::runtime_error("Anmeldung des Wirts");
    if (const auto ablehnung = w.abgelehnt_.find(ereignis); ablehnung != w.abgelehnt_.end())
        return ablehnung->second;
    // Registering an id again replaces its callback.
    w.angemeldet_[ereignis] = rueckruf;
    return scs::kErfolg;
}

scs::Ergebnis TestWirt::abmelden(scs::EreignisId ereignis) {
    // Was der Wirt fuer sich belegt, ist nicht der Speicher des Plug-ins.
    const SpeicherUngestoert ungestoert;
    TestWirt& w = wirt();
    std::string eintrag = "abmelden " + std::to_string(ereignis);
    // Called before the entry is stored and the callback removed, so the text describes the
    // plug-in at the moment of the call.
    if (w.beiAbmelden) eintrag += " " + w.beiAbmelden();
    w.verlauf.push_back(std::move(eintrag));
    // Removed before the throw, so even a throwing unregistration leaves no callback behind.
    w.angemeldet_.erase(ereignis);
    if (w.abmeldungWirft) throw std::runtime_error("Abmeldung des Wirts");
    return scs::kErfolg;
}

scs::BenannterWert& Attribute::neu(const char* name, std::uint32_t typ, std::uint32_t index) {
    // Drops the end entry of an earlier liste() call, otherwise new entries would lie behind the
    // end.
    if (!eintraege_.empty() && eintraege_.back().name == nullptr) eintraege_.pop_back();
    scs::BenannterWert eintrag{};
    // A deque keeps its elements in place when it grows at the back, so earlier c_str() pointers
    // stay valid.
    eintrag.name = texte_.emplace_back(name).c_str();
    eintrag.index = index;
    eintrag.wert.typ = typ;
    return eintraege_.emplace_back(eintrag);
}

Attribute& Attribute::text(const char* name, const char* wert, std::uint32_t index) {
    neu(name, scs::kTypText, index).wert.daten.text =
        wert != nullptr ? texte_.emplace_back(wert).c_str() : nullptr;
    return *this;
}

Attribute& Attribute::wahr(const char* name, std::uint8_t byte) {
    neu(name, scs::kTypBool, skalar).wert.daten.wahr = byte;
    return *this;
}

Attribute& Attribute::s32(const char* name, std::int32_t wert) {
    neu(name, scs::kTypS32, skalar).wert.daten.s32 = wert;
    return *this;
}

Attribute& Attribute::u32(const char* name, std::uint32_t wert) {
    neu(name, scs::kTypU32, skalar).wert.daten.u32 = wert;
    return *this;
}

Attribute& Attribute::u64(const char* name, std::uint64_t wert) {
    neu(name, scs::kTypU64, skalar).wert.daten.u64 = wert;
    return *this;
}

Attribute& Attribute::f32(const char* name, float wert, std::uint32_t index) {
    neu(name, scs::kTypFloat, index).wert.daten.f = wert;
    return *this;
}

Attribute& Attribute::f64(const char* name, double wert) {
    neu(name, scs::kTypDouble, skalar).wert.daten.d = wert;
    return *this;
}

Attribute& Attribute::s64(const char* name, std::int64_t wert) {
    neu(name, scs::kTypS64, skalar).wert.daten.s64 = wert;
    return *this;
}

Attribute& Attribute::roh(const char* name, std::uint32_t typ) {
    neu(name, typ, skalar);
    return *this;
}

const scs::BenannterWert* Attribute::liste() {
    // Repeated calls add no second end entry. The pointer holds until the next entry is added.
    if (eintraege_.empty() || eintraege_.back().name != nullptr) {
        eintraege_.push_back(scs::BenannterWert{});
    }
    return eintraege_.data();
}

}  // namespace fuhrlog::test
