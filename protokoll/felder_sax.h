// Der strenge Parser von nlohmann/json als SAX: derselbe Lexer und dieselbe Strenge wie parse,
// aber es entsteht kein Wert. Nur fuer protokoll/; als Vorlage, weil die Durchsicht eine Zeile
// auch stueckweise aus der Datei einspeist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "protokoll/zeilenpruefung.h"

namespace fuhrlog::sax {

class Feldersammler {
  public:
    explicit Feldersammler(Zeilenfelder& felder) : felder_(felder) { felder_.leeren(); }

    bool null() { return anderer(); }
    bool boolean(bool) { return anderer(); }
    bool number_integer(std::int64_t wert) {
        if (Feldwert* ziel = wertplatz()) {
            ziel->setzen(Feldwert::Typ::mitVorzeichen);
            ziel->mitVorzeichen = wert;
        }
        return true;
    }
    bool number_unsigned(std::uint64_t wert) {
        if (Feldwert* ziel = wertplatz()) {
            ziel->setzen(Feldwert::Typ::ohneVorzeichen);
            ziel->ohneVorzeichen = wert;
        }
        return true;
    }
    bool number_float(double wert, const std::string&) {
        if (Feldwert* ziel = wertplatz()) {
            ziel->setzen(Feldwert::Typ::bruch);
            ziel->bruch = wert;
        }
        return true;
    }
    bool string(std::string& wert) {
        if (Feldwert* ziel = wertplatz()) {
            ziel->setzen(Feldwert::Typ::text);
            ziel->text.swap(wert);
        }
        return true;
    }
    bool binary(nlohmann::json::binary_t&) { return anderer(); }
    bool start_object(std::size_t) { return hinein(true); }
    bool end_object() { return hinaus(); }
    bool start_array(std::size_t) { return hinein(false); }
    bool end_array() { return hinaus(); }
    bool key(std::string& schluessel) {
        if (tiefe_ == 1) platz_ = platzFuer(felder_, schluessel);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        position_ = position;
        return false;
    }

    bool istObjekt() const { return objekt_; }
    // Wie nlohmann sie zaehlt: gelesene Bytes, das scheiternde eingeschlossen.
    std::size_t position() const { return position_; }

  private:
    // Der Wert eines Mitglieds der obersten Ebene, das gebraucht wird; sonst nullptr.
    Feldwert* wertplatz() {
        if (tiefe_ != 1) return nullptr;
        Feldwert* ziel = platz_;
        platz_ = nullptr;
        return ziel;
    }
    bool anderer() {
        if (Feldwert* ziel = wertplatz()) ziel->setzen(Feldwert::Typ::anderer);
        return true;
    }
    bool hinein(bool objekt) {
        if (tiefe_ == 0) objekt_ = objekt;
        anderer();
        ++tiefe_;
        return true;
    }
    bool hinaus() {
        --tiefe_;
        return true;
    }

    Zeilenfelder& felder_;
    Feldwert* platz_ = nullptr;
    std::size_t tiefe_ = 0;
    std::size_t position_ = 0;
    bool objekt_ = false;
};

// true: die Bytes sind genau ein JSON-Objekt (ohne Blick auf NUL-Bytes, die der Lexer als
// Eingabeende nimmt; das prueft der Aufrufer). false: position wie in Feldersammler, 0 bei
// gueltigem JSON, das kein Objekt ist.
template <typename Iterator>
bool felderParsen(Iterator anfang, Iterator ende, Zeilenfelder& felder, std::size_t& position) {
    Feldersammler sammler(felder);
    const bool gueltig = nlohmann::json::sax_parse(std::move(anfang), std::move(ende), &sammler,
                                                   nlohmann::json::input_format_t::json,
                                                   /*strict=*/true, /*ignore_comments=*/false);
    position = gueltig ? 0 : sammler.position();
    return gueltig && sammler.istObjekt();
}

}  // namespace fuhrlog::sax
