# The two everyday commands: `make play` and `make test`. Both install missing
# Debian packages first (as root) and build with the default CMake preset.
PRESET ?= default
BUILD  := build/$(PRESET)
CMAKE_FLAGS := $(if $(CI),-DSWELL_WERROR=ON,)

.PHONY: deps configure build play test bench web serve clean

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
	@ctest --preset $(PRESET) -LE long

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done

clean:
	rm -rf build
