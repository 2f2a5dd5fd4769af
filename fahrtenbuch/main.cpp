#include <exception>
#include <iostream>
#include <new>

#include "fahrtenbuch/befehle/befehle.h"
#include "fahrtenbuch/befehle/umgebung.h"

int main(int argc, char** argv) {
    fuhrlog::konsoleEinrichten();
    try {
        return fuhrlog::fahrtenbuchAusfuehren(argc, argv, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "fahrtenbuch: Zu wenig Speicher fuer diese Datei.\n";
    } catch (const std::exception& fehler) {
        std::cerr << "fahrtenbuch: Unerwarteter Fehler: " << fehler.what() << "\n";
    }
    return 2;
}
