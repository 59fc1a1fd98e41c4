#!/usr/bin/env bash
# Checks the Debian packages the build and the tests need; as root it installs the missing ones.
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
[ -f /usr/include/zlib.h ] || need+=(zlib1g-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)  # make bench only
have_cmd dpkg-shlibdeps || need+=(dpkg-dev)  # make package, and its test
[ ${#need[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ] && have_cmd apt-get; then
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null && apt-get install -y -qq "${need[@]}" >/dev/null || {
    echo "Could not install: ${need[*]}" >&2; exit 1; }
  exit 0
fi
echo "Missing Debian packages: ${need[*]}" >&2
echo "Install them with: sudo apt-get install ${need[*]}" >&2
exit 1
