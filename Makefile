# The two set-up commands: `make run` and `make test` (see README.md).
SHOP ?= shop
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX ?= /usr/local
DESTDIR ?=
# Warnings stop every build these targets make; a packager turns that off with WERROR=OFF.
WERROR ?= ON

.PHONY: run test build deps clean package fuzz bench install uninstall lint format-check

FUZZ_SECONDS ?= 60

deps:
	@bash scripts/ensure-deps.sh

# Configures build/ when it has no cache, and again only when the warning switch differs from
# the cached one. The tests run `make install` from build/ while other tests start its
# program: a configure there that changed a flag would relink the program under them.
define configure_build
	@[ -f build/CMakeCache.txt ] || cmake -S . -B build $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQS_WERROR=$(WERROR)
	@grep -qx 'QS_WERROR:BOOL=$(WERROR)' build/CMakeCache.txt || cmake -S . -B build -DQS_WERROR=$(WERROR) >/dev/null
endef

build: deps
	$(configure_build)
	@cmake --build build -j $(JOBS)

run: build
	@mkdir -p "$(SHOP)"
	@cd "$(SHOP)" && exec "$(CURDIR)/build/quillstock"

test: build
	@[ -f build-asan/CMakeCache.txt ] || cmake -S . -B build-asan $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQS_SANITIZE=ON
	@cmake -S . -B build-asan -DQS_WERROR=$(WERROR) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The program, its manual page and its documents under $(DESTDIR)$(PREFIX).
install: build
	@DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# Removes what `make install` put under $(DESTDIR)$(PREFIX), and the folders it made that are
# left empty.
uninstall:
	@cmake -DPREFIX="$(PREFIX)" -DDESTDIR="$(DESTDIR)" -DLIST=build/installed_files.txt -P cmake/uninstall.cmake

# clang-tidy with the repository's .clang-tidy over every file of the compile database, in
# parallel; a finding fails the target. It shares build/ with `make build`, so it configures
# it the same way; clang's own warnings are the compiler's business, not a lint finding.
lint:
	@bash scripts/ensure-deps.sh lint
	$(configure_build)
	@run-clang-tidy -p build -j $(JOBS) -quiet -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-error "$(CURDIR)/" >build/lint.log 2>&1; status=$$?; \
	  grep -v -e '^[0-9]* warnings* generated\.$$' -e '^[0-9]* warnings and [0-9]* errors* generated\.$$' -e '^clang-tidy-[0-9]* ' build/lint.log; \
	  exit $$status

# Every C++ file of the repository as the repository's .clang-format lays it out.
format-check:
	@bash scripts/ensure-deps.sh lint
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

package: build
	@cd build && cpack -G DEB >/dev/null && ls -1 "$(CURDIR)"/build/*.deb

# The benchmarks of docs/performance.md, on the program of `make build` (RelWithDebInfo).
bench: build
	@cmake -S . -B build >/dev/null
	@cmake --build build -j $(JOBS) --target quillstock_bench
	./build/bench/quillstock_bench

# Runs each fuzz target for FUZZ_SECONDS, growing the saved corpus; crashes land in tests/fuzz/crashes.
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang and libclang-rt-14-dev"; exit 1; }
	@[ -f build-fuzz/CMakeCache.txt ] || CXX=clang++ cmake -S . -B build-fuzz $(GENERATOR) -DQS_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@cmake --build build-fuzz -j $(JOBS)
	@mkdir -p tests/fuzz/crashes/keys tests/fuzz/crashes/files tests/fuzz/crashes/csv tests/fuzz/crashes/journal
	build-fuzz/keys_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -artifact_prefix=tests/fuzz/crashes/keys/ tests/fuzz/keys_corpus
	build-fuzz/files_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -artifact_prefix=tests/fuzz/crashes/files/ tests/fuzz/files_corpus
	build-fuzz/csv_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -artifact_prefix=tests/fuzz/crashes/csv/ tests/fuzz/csv_corpus
	build-fuzz/journal_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 -artifact_prefix=tests/fuzz/crashes/journal/ tests/fuzz/journal_corpus

clean:
	rm -rf build build-asan build-fuzz
