// SHA-256 und Base64 fuer die Content-Security-Policy des HTML-Berichts: sie erlaubt genau das
// eine eingebettete Skript, dessen Pruefsumme sie nennt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuhrlog {

std::array<std::uint8_t, 32> sha256(std::string_view daten);

// Base64 mit "=" am Ende, wie die Policy es verlangt.
std::string base64(std::string_view bytes);

// "sha256-..." fuer script-src.
std::string skriptPruefsumme(std::string_view skript);

}  // namespace fuhrlog
