# nlohmann/json und GoogleTest kommen aus den Debian-Paketen. Beim Kreuzbau fuer Windows darf
# /usr/include nicht in den Suchpfad: dort liegen die Kopfdateien von glibc.
if(CMAKE_CROSSCOMPILING)
  find_path(FUHRLOG_JSON_KOPF nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(_json_kopie "${CMAKE_BINARY_DIR}/fremd/include")
  file(COPY "${FUHRLOG_JSON_KOPF}/nlohmann" DESTINATION "${_json_kopie}")
  add_library(nlohmann_json INTERFACE)
  target_include_directories(nlohmann_json SYSTEM INTERFACE "${_json_kopie}")
  add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
else()
  find_package(nlohmann_json 3.11 REQUIRED)
endif()
