// Pruefung einer einzelnen vollstaendigen Zeile beim Zuruecklesen, ohne Dokumentbaum: die Zeile
// wird geprueft, und nur die Mitglieder der obersten Ebene, die das Zuruecklesen ansieht,
// bleiben stehen. So kostet eine tiefe Schachtelung ein Bit je Ebene, und beim Aufraeumen
// wird nichts mehr angefordert.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuhrlog {

struct Zeilenkopf {
    std::string sid;
    std::uint64_t seq = 0;
    std::string art;
};

// Ein Mitglied der obersten Ebene, wie das Parsen der Zeile es ergaebe; bei einem wiederholten
// Schluessel zaehlt der letzte Wert. Zahlen in der Art, in der der Parser sie liefert.
struct Feldwert {
    enum class Typ : std::uint8_t { fehlt, text, ohneVorzeichen, mitVorzeichen, bruch, anderer };
    Typ typ = Typ::fehlt;
    std::string text;
    std::uint64_t ohneVorzeichen = 0;
    std::int64_t mitVorzeichen = 0;
    double bruch = 0;

    bool istZahl() const {
        return typ == Typ::ohneVorzeichen || typ == Typ::mitVorzeichen || typ == Typ::bruch;
    }
    // Jede Zuweisung setzt alle Teile, damit zwei gleich gelesene Werte gleich sind.
    void leeren() { setzen(Typ::fehlt); }
    void setzen(Typ neu) {
        typ = neu;
        text.clear();
        ohneVorzeichen = 0;
        mitVorzeichen = 0;
        bruch = 0;
    }
    bool operator==(const Feldwert&) const = default;
};

// Die Mitglieder, die das Zuruecklesen und das Fahrtenbuch-Programm ansehen.
struct Zeilenfelder {
    Feldwert v, sid, seq, zeit, art;
    Feldwert von, nach, ladung, masseKg, karte;
    Feldwert streckeKm, fahrzeitMinuten, erloesCents, schadenProzent;

    void leeren();
    bool operator==(const Zeilenfelder&) const = default;
};

// Ein Mitglied wie Feldwert, der Text aber nur als Sicht: sie zeigt in den Lesepuffer oder in
// Speicher der Durchsicht und gilt nur, solange ein Beobachter aufgerufen ist.
struct Feldsicht {
    Feldwert::Typ typ = Feldwert::Typ::fehlt;
    std::string_view text;
    std::uint64_t ohneVorzeichen = 0;
    std::int64_t mitVorzeichen = 0;
    double bruch = 0;

    bool istZahl() const {
        return typ == Feldwert::Typ::ohneVorzeichen || typ == Feldwert::Typ::mitVorzeichen ||
               typ == Feldwert::Typ::bruch;
    }
    void leeren() { setzen(Feldwert::Typ::fehlt); }
    void setzen(Feldwert::Typ neu) {
        *this = Feldsicht{};
        typ = neu;
    }
};

// Dieselben Mitglieder wie Zeilenfelder, als Sichten.
struct Zeilensicht {
    Feldsicht v, sid, seq, zeit, art;
    Feldsicht von, nach, ladung, masseKg, karte;
    Feldsicht streckeKm, fahrzeitMinuten, erloesCents, schadenProzent;
};

// Sicht auf einen Feldwert; sie gilt, solange er unveraendert besteht.
Feldsicht sichtAuf(const Feldwert& feld);
// Der Feldwert, den die Sicht zeigt; der Text kommt in den Speicher von ziel.
void uebernehmen(const Feldsicht& sicht, Feldwert& ziel);
void uebernehmen(const Zeilensicht& sicht, Zeilenfelder& ziel);

// Der Platz fuer ein Mitglied dieses Namens, nullptr fuer jedes andere.
Feldwert* platzFuer(Zeilenfelder& felder, std::string_view schluessel);

// true: die Zeile ist ein brauchbarer Datensatz dieser Formatfassung, kopf ist gefuellt.
// false: grund ist durch eine kurze deutsche Begruendung ersetzt. Wirft nur std::bad_alloc.
bool zeilePruefen(std::string_view zeile, Zeilenkopf& kopf, std::string& grund);

// Wie zeilePruefen, gibt aber auch die Felder heraus. stelle: bei einer Ablehnung der Versatz
// des Bytes in der Zeile, an dem sie scheitert (bei einem Feld der Zeilenanfang, also 0).
bool zeileLesen(std::string_view zeile, Zeilenfelder& felder, Zeilenkopf& kopf, std::string& grund,
                std::size_t& stelle);

// Prueft die Felder einer gueltigen JSON-Zeile in der festen Reihenfolge.
bool kopfPruefen(const Zeilenfelder& felder, Zeilenkopf& kopf, std::string& grund);

inline constexpr std::string_view kKeinObjekt = "kein gueltiges JSON-Objekt";

}  // namespace fuhrlog
