#!/usr/bin/env bash
# Checks the Debian packages the build and the tests need (with `lint`, also those of the
# lint and the format check); as root it installs the missing ones.
set -u
need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
have_cmd make || need+=(make)
have_cmd tmux || need+=(tmux)
have_cmd faketime || need+=(faketime)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
[ -f /usr/include/zlib.h ] || need+=(zlib1g-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)  # make bench only
have_cmd dpkg-shlibdeps || need+=(dpkg-dev)  # make package, and its test
have_cmd pkg-config || need+=(pkg-config)
[ -f /usr/include/cairo/cairo-pdf.h ] || need+=(libcairo2-dev)  # the pdf:DIR printer
[ -f /usr/include/cups/cups.h ] || need+=(libcups2-dev)  # the cups:QUEUE printer
[ -f /usr/include/fontconfig/fontconfig.h ] || need+=(libfontconfig-dev)
[ -f /usr/include/xlsxwriter.h ] || need+=(libxlsxwriter-dev)  # export --format xlsx
have_cmd unzip || need+=(unzip)  # reading exported workbooks back, in the tests
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || need+=(fonts-dejavu-core)
have_cmd pdftotext || need+=(poppler-utils)  # reading printed PDFs back, in the tests
have_cmd cupsd || need+=(cups)  # the print-queue test's own scheduler
have_cmd lp || need+=(cups-client)
[ -x /usr/lib/cups/backend/cups-pdf ] || need+=(printer-driver-cups-pdf)
[ -f /usr/include/term.h ] || need+=(libncurses-dev)  # terminfo (libtinfo)
[ -f /usr/include/microhttpd.h ] || need+=(libmicrohttpd-dev)  # quillstock serve
have_cmd chromium || need+=(chromium)  # the web view's browser test
have_cmd chromedriver || need+=(chromium-driver)
/usr/bin/python3 -c 'import selenium' 2>/dev/null || need+=(python3-selenium)
have_cmd lintian || need+=(lintian)  # the package test
have_cmd man || need+=(man-db)        # the manual page test (man -l)
[ -d /usr/share/i18n/locales ] || need+=(locales)  # the Latin-1 locale of the tests
if [ "${1:-}" = lint ]; then  # make lint and make format-check only
  have_cmd run-clang-tidy || need+=(clang-tidy)
  have_cmd clang-format || need+=(clang-format)
fi
# The tests read and write a Latin-1 terminal; as root the locale is generated once.
latin1() { [ "$(LC_ALL=en_US.ISO-8859-1 locale charmap 2>/dev/null)" = ISO-8859-1 ]; }
make_latin1() {
  latin1 || [ "$(id -u)" -ne 0 ] || localedef -i en_US -f ISO-8859-1 en_US.ISO-8859-1 2>/dev/null || true
}
[ ${#need[@]} -eq 0 ] && { make_latin1; exit 0; }
if [ "$(id -u)" -eq 0 ] && have_cmd apt-get; then
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null && apt-get install -y -qq "${need[@]}" >/dev/null || {
    echo "Could not install: ${need[*]}" >&2; exit 1; }
  make_latin1
  exit 0
fi
echo "Missing Debian packages: ${need[*]}" >&2
echo "Install them with: sudo apt-get install ${need[*]}" >&2
exit 1
