# Every dependency comes from Debian 12 packages installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(BROTLIENC REQUIRED IMPORTED_TARGET libbrotlienc)
pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
pkg_check_modules(POPPLER_CPP REQUIRED IMPORTED_TARGET poppler-cpp)  # PDF page text
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)  # PDF object model: page pictures
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)  # Excel statements: the package
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)  # Excel statements: its parts
pkg_check_modules(LIBICAL REQUIRED IMPORTED_TARGET libical)  # calendar: RRULE occurrences only
# Snowball's German stemmer, which ships no pkg-config file: the word forms of the document search
find_library(STEMMER_LIBRARY stemmer REQUIRED)
find_path(STEMMER_INCLUDE_DIR libstemmer.h REQUIRED)
# A German word list with its affix rules: which compound parts and stems are words
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
# --- text recognition: the engine with its picture library (platform layer) ---
pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract)
pkg_check_modules(LEPTONICA REQUIRED IMPORTED_TARGET lept)
find_package(OpenMP REQUIRED COMPONENTS CXX)  # the engine's threads, held to one
# --- end of text recognition ---
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)  # invoice PDF writing
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)  # invoice PDF text
# --- desktop window shell: window, browser view, tray; Ed25519 for signed updates ---
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)  # the window asks the display's OpenGL
pkg_check_modules(APPINDICATOR REQUIRED IMPORTED_TARGET ayatana-appindicator3-0.1)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)  # the window tests' close requests
# acting on the desktop: synthetic input, the focused control, desktop entries
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
pkg_check_modules(ATSPI REQUIRED IMPORTED_TARGET atspi-2)
pkg_check_modules(GIO_UNIX REQUIRED IMPORTED_TARGET gio-unix-2.0)
# --- end of desktop window shell ---
# --- voice: the sound server's client library and the speech synthesizer ---
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(ESPEAK_NG REQUIRED IMPORTED_TARGET espeak-ng)  # system voices, the TTS helper
# --- end of voice ---
# Argon2id for the backup key.
pkg_check_modules(ARGON2 REQUIRED IMPORTED_TARGET libargon2)
if(MIREVAST_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(MIREVAST_BUILD_TESTS OR MIREVAST_BUILD_BENCH)
  # Pictures of text and scanned pages drawn by the tests and benchmarks (cairo is the core's).
  pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
  pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)  # Flate data of the test PDFs
endif()
if(MIREVAST_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Standalone Asio is header-only.
add_library(asio_standalone INTERFACE)
target_compile_definitions(asio_standalone INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(asio_standalone INTERFACE Threads::Threads)
