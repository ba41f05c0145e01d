# Every library comes from Debian's packages (scripts/deps installs them).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(box2d REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(SDL2TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_library(CSV_LIBRARY NAMES csv REQUIRED)
find_path(CSV_INCLUDE_DIR csv.h REQUIRED)

# The platform libraries that only the engine links against.
add_library(quiver_platform_deps INTERFACE)
target_link_libraries(quiver_platform_deps INTERFACE
  SDL2::SDL2 PkgConfig::SDL2TTF PkgConfig::CAIRO PkgConfig::OPENAL PkgConfig::FONTCONFIG
  box2d::box2d CURL::libcurl OpenSSL::Crypto ${CSV_LIBRARY})
target_include_directories(quiver_platform_deps INTERFACE ${CSV_INCLUDE_DIR})

if(QUIVER_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The local web server that the web fetch tests talk to.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(QUIVER_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
