# Set-up, build, run and test in one command each; see README.md.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
# Warnings fail the build in CI.
WERROR     ?= $(if $(CI),ON,OFF)
FUZZ_TIME  ?= 600
FUZZ_TARGETS = sample_rate_text text_job text_decoder text_parts
DEMO_TEXT  ?= CQ CQ DE TOLVEK
DEMO_FILE  ?= $(BUILD)/demo.wav

.PHONY: all deps build build-run run window demo test package sanitize fuzz-build fuzz fuzz-ci bench \
        bench-identity bench-playback compare format clean walk

all: build

deps:
	@scripts/install-deps run build test package

# Everything, the tests and benchmarks included.
build: deps
	@scripts/configure $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEK_WERROR=$(WERROR) \
	    -DBUILD_TESTING=ON -DTOLVEK_BUILD_BENCH=ON
	@cmake --build $(BUILD) -j $(JOBS)

# Only the two programs; a folder configured before keeps its tests and benchmarks.
build-run:
	@scripts/install-deps run build
	@scripts/configure $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEK_WERROR=$(WERROR) \
	    $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF -DTOLVEK_BUILD_BENCH=OFF)
	@cmake --build $(BUILD) -j $(JOBS) --target tolvek tolvek-cli

# The window on the display that answers; without one, a demo file instead.
run: build-run
	@$(MAKE) --no-print-directory window

# The window as built: the program checks the display itself, and where it cannot open it says
# why and ends with 1, so the demo follows the very check the window makes.
window:
	@$(BUILD)/ui/tolvek; status=$$?; \
	if [ $$status -eq 1 ]; then \
	    echo "Keying a demo instead."; \
	    $(MAKE) --no-print-directory demo; \
	else \
	    exit $$status; \
	fi

demo:
	@$(BUILD)/cli/tolvek-cli string -o $(DEMO_FILE) "$(DEMO_TEXT)"
	@echo "Keyed \"$(DEMO_TEXT)\" into $(DEMO_FILE)"

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# A long seeded walk through the real window on a virtual X server: STEPS per seed (default
# 2000), SEED one seed or a comma-separated list (default 1,2,3,4).
STEPS ?= 2000
SEED  ?= 1,2,3,4
walk: build
	@TOLVEK_WALK_STEPS=$(STEPS) TOLVEK_WALK_SEEDS=$(SEED) \
	    $(BUILD)/tests/desktop/tolvek_desktop_tests --gtest_filter='Walk.*'

# The Debian package from debian/, built by dpkg-buildpackage in a copy of the sources under
# $(BUILD)/deb/, where the .deb lands: the two programs only, no tests.
package: deps
	@packaging/build-package $(BUILD)

# The core and its tests once more under AddressSanitizer and UndefinedBehaviorSanitizer; the
# playback that must keep a sound card fed in real time is heard in make test, not here, where
# the sanitizers slow every sample down.
sanitize: deps
	@scripts/configure $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTOLVEK_WERROR=$(WERROR) \
	    -DTOLVEK_SANITIZE=ON -DTOLVEK_BUILD_UI=OFF -DTOLVEK_BUILD_BENCH=OFF
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/leak-suppressions:print_suppressions=0 \
	    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS) \
	    -E '^(Commands/PlaybackTest|KeysTest)\.'

# The libFuzzer targets, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
fuzz-build:
	@scripts/install-deps build fuzz
	@CC=clang CXX=clang++ scripts/configure $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTOLVEK_WERROR=$(WERROR) -DTOLVEK_BUILD_FUZZ=ON -DTOLVEK_BUILD_UI=OFF \
	    -DTOLVEK_BUILD_BENCH=OFF -DBUILD_TESTING=OFF
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

# A long run by hand: FUZZ_TIME seconds per target (default 600), a new seed each time.
fuzz: fuzz-build
	@for target in $(FUZZ_TARGETS); do fuzz/run $(FUZZ_BUILD) $$target $(FUZZ_TIME) || exit 1; done

# CI: a minute per target with a fixed seed.
fuzz-ci: fuzz-build
	@for target in $(FUZZ_TARGETS); do fuzz/run $(FUZZ_BUILD) $$target 60 -seed=1 || exit 1; done

# Google benchmarks: ns per sample of the tone paths, the keyer, the jobs and the writer;
# one MP3 file on 1 to 8 encoders, and an EPUB book's reading against its keying.
bench: build
	@$(BUILD)/bench/tolvek_bench
	@$(BUILD)/bench/mp3_segments_bench
	@$(BUILD)/bench/book_bench

# Every sample of every burst the window can give, and whole tones, fast path against the
# exact one (half an hour and more on two cores; see doc/performance.md).
bench-identity: build
	@$(BUILD)/bench/tone_identity

# Playback against a PulseAudio server of its own: the first sound, the latency, the
# underruns and the stop by Ctrl+C.
bench-playback: build
	@bench/playback.sh $(BUILD)

# tolvek-cli against sox and ebook2cw, and the window against tolvek-cli.
compare: build
	@BUILD=$(BUILD) bench/compare.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
