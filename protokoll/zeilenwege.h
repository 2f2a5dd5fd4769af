// Die Wege von einer Zeile zu ihrem Urteil, einzeln: zeileLesen nimmt den schnellen Leser, wo er
// annimmt, sonst den Parser; die Durchsicht prueft zuerst ohne Kopie, mit Beobachter samt Feldern.
// Einzeln sieht sie sonst nur, wer sie gegeneinander haelt (Tests und die Fuzzer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protokoll/zeilenpruefung.h"

namespace fuhrlog {

// Nur fuer Zeilen genau in der Gestalt, die der Schreiber erzeugt: dann true und dieselben
// Felder wie der Parser. false sagt nichts ueber die Zeile; der Parser entscheidet.
bool schreiberzeileLesen(std::string_view zeile, Zeilenfelder& felder);
// Der strenge Parser. false: kein gueltiges JSON-Objekt; stelle ist der Versatz des Bytes, an
// dem es scheitert. Ein NUL-Byte ist nirgends in einer Zeile gueltig.
bool parserzeileLesen(std::string_view zeile, Zeilenfelder& felder, std::size_t& stelle);

enum class Schreiberart : std::uint8_t { auftrag, abgeliefert, abgebrochen };

// Was die Durchsicht von einer Zeile des Schreibers braucht; sid zeigt in die Zeile.
struct Schreiberkopf {
    std::string_view sid;
    std::uint64_t seq = 0;
    Schreiberart art = Schreiberart::abgebrochen;
    // Die Zeile begann mit dem bekannten Anfang: sid ist dessen Kennung.
    bool bekannteKennung = false;
};

// Sieht ab anfang (hoechstens bis ende) eine Zeile genau in der Gestalt des Schreibers mit
// Formatfassung 1 und einer Stromkennung ohne Maskierung, direkt gefolgt von ihrem
// Zeilenvorschub. true: zeileLesen naehme die Zeile bis vor zeilenvorschub an, mit denselben
// sid, seq und art. false sagt nichts ueber die Zeile.
bool schreiberzeilePruefen(const char* anfang, const char* ende, Schreiberkopf& kopf,
                           const char*& zeilenvorschub);
// Ebenso, und eine Zeile, die mit bekannterAnfang (aus schreiberAnfang einer angenommenen
// Zeile) beginnt, hat diese Kennung; sid zeigt dann in bekannterAnfang.
bool schreiberzeilePruefen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                           Schreiberkopf& kopf, const char*& zeilenvorschub);
// Wie schreiberzeilePruefen, und fuer einen Beobachter: bei true stehen in felder und zeilenkopf
// genau die Werte, die zeileLesen fuer die Zeile bis vor zeilenvorschub ergaebe; bei false
// bleiben beide unberuehrt.
bool schreiberzeileLesen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                         Schreiberkopf& kopf, Zeilenfelder& felder, Zeilenkopf& zeilenkopf,
                         const char*& zeilenvorschub);
// Die Texte mit Maskierungen einer Zeile, ohne sie; jeder behaelt seinen Speicher.
struct Entmaskiert {
    std::string zeit, von, nach, ladung, karte;
};
// Ebenso, die Felder aber als Sichten in die Zeile (oder fuer einen Text mit Maskierungen in
// puffer); bei false bleiben sicht und puffer unberuehrt.
bool schreiberzeileSehen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                         Schreiberkopf& kopf, Zeilensicht& sicht, Entmaskiert& puffer,
                         const char*& zeilenvorschub);
// Wie schreiberzeileSehen fuer Zeile um Zeile, mit einer Sicht je Art: was bei einer Art immer
// gleich ist (Fassung, Art, die Felder der anderen Arten leer, die Typen der Texte), steht schon
// da, geschrieben wird je Zeile nur der Rest. Die Sicht gilt bis zum naechsten Aufruf.
class Schreibersichten {
  public:
    Schreibersichten();
    // nullptr, wenn schreiberzeileSehen false gaebe.
    const Zeilensicht* sehen(const char* anfang, const char* ende, std::string_view bekannterAnfang,
                             Schreiberkopf& kopf, Entmaskiert& puffer, const char*& zeilenvorschub);

  private:
    Zeilensicht sichten_[3];
};

// Der Text von "art" fuer eine Art des Schreibers.
std::string_view artText(Schreiberart art);
// Die Bytes einer Zeile des Schreibers bis vor "seq", fuer eine Kennung ohne Maskierung, wie
// schreiberzeilePruefen sie in sid angenommen hat.
std::string schreiberAnfang(std::string_view sid);

}  // namespace fuhrlog
