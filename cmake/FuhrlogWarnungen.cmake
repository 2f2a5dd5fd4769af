# Gemeinsame Schalter fuer alle eigenen Ziele.
add_library(fuhrlog_schalter INTERFACE)
# Der ganze Baum ist auch unter diesen sauber, mit g++, mingw und clang.
target_compile_options(fuhrlog_schalter INTERFACE -Wall -Wextra -Wpedantic
  -Wconversion -Wsign-conversion -Wold-style-cast -Wshadow)
if(FUHRLOG_WERROR)
  target_compile_options(fuhrlog_schalter INTERFACE -Werror)
endif()

# constinit, wo der Compiler es fuer std::string kann; clang 14 mit libstdc++ 12 kann es nicht
# (behoben in clang 15). Dort bleibt FUHRLOG_CONSTINIT leer, statt das Schluesselwort selbst
# als Makro zu definieren.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <string>
constinit std::string text;
int main() { return static_cast<int>(text.size()); }
]=] FUHRLOG_CONSTINIT_MOEGLICH)
if(FUHRLOG_CONSTINIT_MOEGLICH)
  target_compile_definitions(fuhrlog_schalter INTERFACE FUHRLOG_CONSTINIT=constinit)
else()
  target_compile_definitions(fuhrlog_schalter INTERFACE FUHRLOG_CONSTINIT=)
endif()

if(FUHRLOG_SANITIZER)
  target_compile_options(fuhrlog_schalter INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(fuhrlog_schalter INTERFACE -fsanitize=address,undefined)
endif()

if(WIN32)
  # Der Spieler kopiert eine Datei: nichts ausser den DLLs von Windows selbst.
  target_link_options(fuhrlog_schalter INTERFACE -static)
endif()
