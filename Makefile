# The two everyday commands: `make play` and `make test`. Both install missing
# Debian packages first (as root) and build with the default CMake preset.
PRESET ?= default
BUILD  := build/$(PRESET)
# Labels left out of `make test`: the long runs (kill test x1000, 1,000-level soaks).
TEST_EXCLUDE ?= long
CMAKE_FLAGS ?= $(if $(CI),-DSWELL_WERROR=ON,)

.PHONY: deps configure build play test bench fuzz web serve clean

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

# With a display: the window. Without one: the headless runner plays a few levels.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && $(BUILD)/app/swell --has-window; then \
	  $(BUILD)/app/swell; \
	else \
	  echo "no display: running the headless game (swell --headless)"; \
	  $(BUILD)/app/swell --headless --levels 5 --seed 1; \
	fi

test: build
	@ctest --preset $(PRESET) -LE '$(TEST_EXCLUDE)'

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done

# Each fuzz target (clang, libFuzzer, ASan and UBSan, built in FUZZ_BUILD) from its seed corpus
# in fuzz/corpus/<name>, FUZZ_JOBS at a time: FUZZ_SECONDS each (default 60), or FUZZ_RUNS
# executions each when set. A finding fails the run (fuzz/README.md).
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 2
FUZZ_BUILD ?= build/fuzz
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSWELL_FUZZ=ON $(FUZZ_CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) --target fuzzers
	@FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_BUILD=$(FUZZ_BUILD) fuzz/run.sh $(if $(FUZZ_RUNS),-runs=$(FUZZ_RUNS),-max_total_time=$(FUZZ_SECONDS))

# The web page (emscripten, WebGL 2) in build/web/site; `make serve` serves it, gzip-compressed,
# on 127.0.0.1:8000 (WEB_HOST=0.0.0.0 for a phone on the local network: see the README).
WEB_PORT ?= 8000
WEB_HOST ?= 127.0.0.1
web: deps
	@cmake -DSRC=$(CURDIR) -DOUT=$(CURDIR)/build/web -P app/web/BuildWeb.cmake
	@echo "web build: build/web/site/index.html (make serve)"

# WEB_CERT/WEB_KEY (PEM files): https, for a phone that installs the game over the network.
serve:
	@python3 app/web/serve.py --dir build/web/site --host $(WEB_HOST) --port $(WEB_PORT) \
	  $(if $(WEB_CERT),--cert $(WEB_CERT) --key $(WEB_KEY),)

clean:
	rm -rf build
