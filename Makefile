# Quick start: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

# Extra CMake settings for both builds, such as CMAKE_FLAGS=-DKESTRO_WERROR=ON (CI's).
CMAKE_FLAGS ?=

.PHONY: all deps build run test install package test-sanitize windows test-windows bench fuzz format check-format clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/kestro

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Installs the programs, the module, manual pages, desktop entry, icon and bash completion
# under PREFIX (DESTDIR=/stage for a staged install; PREFIX=/usr/local by default).
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package of the same install, under /usr, in $(BUILD_DIR)/package/.
package: build
	@cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)/package
	@ls $(BUILD_DIR)/package/*.deb

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DKESTRO_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# kestro-cli.exe, the core libraries and their tests for Windows, cross-built with MinGW-w64
# and statically linked (no Qt: the window is not built); make test-windows runs the tests
# under Wine, headless, with a Wine prefix of their own in $(WINDOWS_DIR)/wine.
WINDOWS_DIR ?= build-windows
windows:
	@scripts/install-deps --windows
	@JOBS=$(JOBS) scripts/build-windows-deps $(WINDOWS_DIR)/deps
	@cmake -S . -B $(WINDOWS_DIR) $(GENERATOR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DKESTRO_WITH_QT=OFF \
	  -DKESTRO_WINDOWS_DEPS=$(abspath $(WINDOWS_DIR))/deps/prefix $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WINDOWS_DIR) -j $(JOBS)

test-windows: windows
	@JOBS=$(JOBS) scripts/run-windows-tests $(WINDOWS_DIR)

bench: build
	bench/run.sh

# Every libFuzzer target for FUZZ_SECONDS each (clang, with the sanitizers).
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/install-deps --fuzz
	scripts/run-fuzzers $(FUZZ_SECONDS)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.hpp')

# Fails when a file is not formatted as .clang-format says.
check-format: deps
	@clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.hpp')

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(WINDOWS_DIR) build-fuzz
