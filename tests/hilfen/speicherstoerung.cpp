/*
 * Replaces the program's global operator new and delete so that one chosen allocation can fail.
 * speicherScheitertBei arms a countdown, both forms of operator new consult it through
 * jetztScheitern, and speicherStoerungAufheben disarms it and reports the outcome. Memory comes
 * from malloc and must go back through free, so new and delete have to be replaced together.
 */
#include "tests/hilfen/speicherstoerung.h"

#include <cstdlib>
#include <new>

namespace fuhrlog::test {

namespace {

// Die Tests laufen auf einem Faden.
bool aktiv = false;
std::size_t bisZumFehler = 0;
bool gescheitert = false;

bool jetztScheitern() noexcept {
    if (!aktiv) return false;
    // For k = 3 the counter runs 2, 1, 0 and the third request fails. Clearing aktiv right after
    // that keeps the next request from wrapping the counter below zero.
    if (--bisZumFehler != 0) return false;
    aktiv = false;
    gescheitert = true;
    return true;
}

void* belegen(std::size_t groesse) {
    if (jetztScheitern()) throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // takes one byte.
    if (void* speicher = std::malloc(groesse == 0 ? 1 : groesse)) return speicher;
    throw std::bad_alloc();
}

void* belegenOhneAusnahme(std::size_t groesse) noexcept {
    if (jetztScheitern()) return nullptr;
    return std::malloc(groesse == 0 ? 1 : groesse);
}

}  // namespace

void speicherScheitertBei(std::size_t k) {
    bisZumFehler = k;
    gescheitert = false;
    aktiv = k != 0;
}

bool speicherStoerungAufheben() {
    aktiv = false;
    return gescheitert;
}

SpeicherUngestoert::SpeicherUngestoert() : vorher_(aktiv) {
    aktiv = false;
}
SpeicherUngestoert::~SpeicherUngestoert() {
    aktiv = vorher_;
}

}  // namespace fuhrlog::test

void* operator new(std::size_t groesse) {
    return fuhrlog::test::belegen(groesse);
}
void* operator new[](std::size_t groesse) {
    return fuhrlog::test::belegen(groesse);
}
void* operator new(std::size_t groesse, const std::nothrow_t&) noexcept {
    return fuhrlog::test::belegenOhneAusnahme(groesse);
}
void* operator new[](std::size_t groesse, const std::nothrow_t&) noexcept {
    return fuhrlog::test::belegenOhneAusnahme(groesse);
}
void operator delete(void* speicher) noexcept {
    std::free(speicher);
}
void operator delete[](void* speicher) noexcept {
    std::free(speicher);
}
void operator delete(void* speicher, std::size_t) noexcept {
    std::free(speicher);
}
void operator delete[](void* speicher, std::size_t) noexcept {
    std::free(speicher);
}
void operator delete(void* speicher, const std::nothrow_t&) noexcept {
    std::free(speicher);
}
void operator delete[](void* speicher, const std::nothrow_t&) noexcept {
    std::free(speicher);
}
