# Front door: `make play` and `make test` install what is missing, configure, build and go.
PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev nlohmann-json3-dev \
            libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libfontconfig-dev zlib1g-dev
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
# Passed to the benchmark program, e.g. BENCH_ARGS=--benchmark_repetitions=5
BENCH_ARGS ?=

.PHONY: play tour test bench soak deps configure build debug-test clean

# The window needs a display; without one, the tour shows every screen as a picture instead.
play: build
	@if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "make play: no display here (DISPLAY and WAYLAND_DISPLAY are unset); run 'make tour' for screenshots of every screen in build/tour/"; \
	else ./build/murkhollow; fi

# A screenshot of every screen, drawn headlessly, into build/tour/.
tour: build
	tools/tour.sh build/murkhollow build/tour

test: build
	ctest --preset default -j $(JOBS)

bench: deps
	cmake --preset default -DMURKHOLLOW_BENCH=ON
	cmake --build build -j $(JOBS)
	./build/bench/murkhollow_bench $(BENCH_ARGS)

# The crash-safety soak: the game, playing by itself, killed at SOAK_KILLS random moments; every
# store a kill leaves must hold a whole saved run that the next launch restores. About a minute.
SOAK_KILLS ?= 200
SOAK_SEED ?= 1
soak: build
	./build/tests/murkhollow_soak --binary build/murkhollow --kills $(SOAK_KILLS) --seed $(SOAK_SEED)

# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer, halting on the first report.
debug-test: deps
	cmake --preset debug
	cmake --build build-debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

deps:
	@missing=""; for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake --preset default

build: configure
	cmake --build build -j $(JOBS)

clean:
	rm -rf build build-debug
