// Der Prozess eines Tests und seine Kinder: Umgebungsvariablen setzen und wiederherstellen,
// Programme starten, vererbte Dateien erkennen; auf beiden Plattformen gleich.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fuhrlog::test {

// nullopt, wenn die Variable nicht gesetzt ist.
std::optional<std::string> umgebungLesen(const char* name);
// wert nullopt entfernt die Variable; leerer Text setzt sie leer.
void umgebungSetzen(const char* name, const std::optional<std::string>& wert);

// Startet ein Programm (argumente[0]) mit dieser Umgebung und wartet auf sein Ende; seine
// Standardausgabe geht in die Datei ausgabe. Exit-Code, -1 wenn es sich nicht starten liess.
int programmAusfuehren(const std::vector<std::string>& argumente, const std::string& ausgabe);

// Ob ein Kindprozess die offene Datei erben wuerde (FD_CLOEXEC bzw. HANDLE_FLAG_INHERIT).
bool wirdVererbt(std::FILE* datei);

// Merkt sich die Variablen und stellt sie beim Zerstoeren wieder her.
class UmgebungsWache {
  public:
    explicit UmgebungsWache(std::vector<const char*> namen);
    ~UmgebungsWache();
    UmgebungsWache(const UmgebungsWache&) = delete;
    UmgebungsWache& operator=(const UmgebungsWache&) = delete;

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> gemerkt_;
};

}  // namespace fuhrlog::test
