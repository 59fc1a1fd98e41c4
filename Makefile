# The two set-up commands: `make run` and `make test` (see README.md).
SHOP ?= shop
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps clean package

deps:
	@bash scripts/ensure-deps.sh

build: deps
	@[ -f build/CMakeCache.txt ] || cmake -S . -B build $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@cmake --build build -j $(JOBS)

run: build
	@mkdir -p "$(SHOP)"
	@cd "$(SHOP)" && exec "$(CURDIR)/build/quillstock"

test: build
	@[ -f build-asan/CMakeCache.txt ] || cmake -S . -B build-asan $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQS_SANITIZE=ON
	@cmake --build build-asan -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

package: build
	@cd build && cpack -G DEB >/dev/null && ls -1 "$(CURDIR)"/build/*.deb

clean:
	rm -rf build build-asan
