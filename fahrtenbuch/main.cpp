/*
 * Prepares the console, reads the arguments into strings and hands them to fahrtenbuchAusfuehren,
 * whose result becomes the exit code. Unreadable arguments and exceptions that arrive here end
 * with a message on stderr and code 2.
 */
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/befehle.h"
#include "fahrtenbuch/befehle/ein_ausgabe.h"

int main(int argc, char** argv) {
    fuhrlog::konsoleEinrichten();
    try {
        std::vector<std::string> argumente;
        std::string falsch;
        if (!fuhrlog::argumenteLesen(argc, argv, argumente, falsch)) {
            std::cerr << "fahrtenbuch: " << falsch << "\n";
            return 2;
        }
        std::vector<const char*> zeiger;
        // The pointers refer into argumente, which must stay alive and unchanged until the call
        // returns.
        for (const std::string& argument : argumente) zeiger.push_back(argument.c_str());
        return fuhrlog::fahrtenbuchAusfuehren(static_cast<int>(zeiger.size()), zeiger.data(),
                                              std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "fahrtenbuch: Zu wenig Speicher fuer diese Datei.\n";
    } catch (const std::exception& fehler) {
        std::cerr << "fahrtenbuch: Unerwarteter Fehler: " << fehler.what() << "\n";
    }
    return 2;
}
