# Gemeinsame Schalter fuer alle eigenen Ziele.
add_library(fuhrlog_schalter INTERFACE)
target_compile_options(fuhrlog_schalter INTERFACE -Wall -Wextra -Wpedantic)

if(FUHRLOG_SANITIZER)
  target_compile_options(fuhrlog_schalter INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(fuhrlog_schalter INTERFACE -fsanitize=address,undefined)
endif()

if(WIN32)
  # Der Spieler kopiert eine Datei: nichts ausser den DLLs von Windows selbst.
  target_link_options(fuhrlog_schalter INTERFACE -static)
endif()
