# Entry points for a fresh Debian 12 machine. Each target installs what it needs first.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
SANITIZE_BUILD ?= build-asan
THREADS_BUILD ?= build-tsan
# Sanitizer builds: line tables are all a report needs, and they build much faster than
# full debug information.
SANITIZE_FLAGS ?= -O1 -g1 -DNDEBUG
# ON in CI: a warning fails the build.
PAGEWARDEN_WERROR ?= OFF
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

.PHONY: deps configure build install run package test test-sanitize test-threads fuzz fuzz-smoke format format-check bench clean

deps:
	bash scripts/install-deps.sh

# CI builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (PAGEWARDEN_SANITIZERS=address,undefined), so one build serves both.
PAGEWARDEN_SANITIZERS ?=
ifneq ($(strip $(PAGEWARDEN_SANITIZERS)),)
BUILD_FLAGS = -DPAGEWARDEN_SANITIZERS=$(PAGEWARDEN_SANITIZERS) -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SANITIZE_FLAGS)"
endif
# What a sanitizer report does: fail the test that caused it.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAGEWARDEN_WERROR=$(PAGEWARDEN_WERROR) $(BUILD_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Installs both programs with their resources into $(PREFIX)/opt/pagewarden, a desktop
# entry and an icon. The installed folder is writable, so the data lives there too and
# survives rebuilds.
PREFIX ?= $(HOME)/.local

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

run: install
	$(PREFIX)/opt/pagewarden/pagewarden

# The Debian package of both programs (CPack), in $(BUILD)/package/.
package: build
	cmake --build $(BUILD) --target package

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer: any report
# fails the test that caused it.
$(SANITIZE_BUILD)/build.ninja:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAGEWARDEN_BUILD_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SANITIZE_FLAGS)" \
	  -DPAGEWARDEN_SANITIZERS=address,undefined -DPAGEWARDEN_WERROR=$(PAGEWARDEN_WERROR)

test-sanitize: deps $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The server's tests built with ThreadSanitizer: the slots share state across threads.
# Qt and glibc are not built with it, so it cannot see their own locks: their accesses are
# left out (ignore_noninstrumented_modules), the project's are all checked. Child
# processes (nmcli, the mail server, D-Bus) start from a program with threads and exec at
# once, so the sanitizer is told not to stop them.
$(THREADS_BUILD)/build.ninja:
	cmake -S . -B $(THREADS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAGEWARDEN_BUILD_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SANITIZE_FLAGS)" \
	  -DPAGEWARDEN_SANITIZERS=thread -DPAGEWARDEN_WERROR=$(PAGEWARDEN_WERROR)

test-threads: deps $(THREADS_BUILD)/build.ninja
	cmake --build $(THREADS_BUILD) -j $(JOBS) --target server_tests
	cd $(THREADS_BUILD) && QT_QPA_PLATFORM=offscreen \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:ignore_noninstrumented_modules=1 \
	  ctest --output-on-failure -j $(JOBS) -L server

$(FUZZ_BUILD)/build.ninja:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPAGEWARDEN_BUILD_FUZZERS=ON -DPAGEWARDEN_BUILD_TESTS=OFF -DPAGEWARDEN_BUILD_BENCH=OFF

# Every fuzz target for FUZZ_SECONDS seconds each (60 by default).
fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	bash fuzz/run-all.sh $(FUZZ_BUILD)/fuzz $(FUZZ_SECONDS)

# The short run that CI does.
fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=10

bench: build
	bash bench/run.sh $(BUILD)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD) $(THREADS_BUILD)
