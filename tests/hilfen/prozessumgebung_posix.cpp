/*
 * Implements the helpers with getenv, setenv, fcntl and posix_spawn. The child receives the
 * current environ, so whatever umgebungSetzen changed beforehand reaches it.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/hilfen/prozessumgebung.h"

namespace fuhrlog::test {

std::optional<std::string> umgebungLesen(const char* name) {
    const char* wert = std::getenv(name);
    if (wert == nullptr) return std::nullopt;
    // Copied, because a later setenv may invalidate the pointer from getenv.
    return std::string(wert);
}

void umgebungSetzen(const char* name, const std::optional<std::string>& wert) {
    const int rc = wert ? ::setenv(name, wert->c_str(), 1) : ::unsetenv(name);
    if (rc != 0) throw std::runtime_error(std::string("Umgebung nicht setzbar: ") + name);
}

bool wirdVererbt(std::FILE* datei) {
    return (::fcntl(::fileno(datei), F_GETFD) & FD_CLOEXEC) == 0;
}

int programmAusfuehren(const std::vector<std::string>& argumente, const std::string& ausgabe) {
    std::vector<char*> zeiger;
    for (const std::string& a : argumente) zeiger.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn finds the end of the arguments by this null pointer.
    zeiger.push_back(nullptr);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    // Opened in the child only, as its descriptor 1; the test's own standard output stays as it
    // is.
    posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, ausgabe.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t kind = 0;
    const int gestartet = posix_spawn(&kind, zeiger[0], &aktionen, nullptr, zeiger.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (gestartet != 0) return -1;
    int status = 0;
    // A signal can interrupt waitpid with -1, so it waits again.
    while (::waitpid(kind, &status, 0) < 0) {
    }
    // A child ended by a signal has no exit code and also yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace fuhrlog::test
