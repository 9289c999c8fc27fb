# Set-up, build, run and test in one command each; see README.md.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
# Warnings fail the build in CI.
WERROR     ?= $(if $(CI),ON,OFF)
DEMO_TEXT  ?= CQ CQ DE TOLVEK
DEMO_FILE  ?= $(BUILD)/demo.wav

.PHONY: all deps build run demo test sanitize fuzz fuzz-ci bench bench-identity compare format clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEK_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): keying a demo instead."; \
	    $(MAKE) --no-print-directory demo; \
	elif [ -x $(BUILD)/ui/tolvek ]; then \
	    $(BUILD)/ui/tolvek; \
	else \
	    $(MAKE) --no-print-directory demo; \
	fi

demo:
	@$(BUILD)/cli/tolvek-cli string -o $(DEMO_FILE) "$(DEMO_TEXT)"
	@echo "Keyed \"$(DEMO_TEXT)\" into $(DEMO_FILE)"

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The core and its tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTOLVEK_WERROR=$(WERROR) \
	    -DTOLVEK_SANITIZE=ON -DTOLVEK_BUILD_UI=OFF -DTOLVEK_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Google benchmarks: ns per sample of the tone paths, the keyer, the jobs and the writer.
bench: build
	@$(BUILD)/bench/tolvek_bench

# Every sample of every burst the window can give, and whole tones, fast path against the
# exact one (about two minutes).
bench-identity: build
	@$(BUILD)/bench/tone_identity

# tolvek-cli against sox and ebook2cw, and the window against tolvek-cli.
compare: build
	@BUILD=$(BUILD) bench/compare.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
