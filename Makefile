# Front door: `make play` and `make test` install what is missing, configure, build and go.
PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev nlohmann-json3-dev \
            libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libfontconfig-dev zlib1g-dev libstb-dev libjemalloc-dev
# The fuzzers and clang-tidy come from Debian's clang 19, the first with both coroutine checks.
FUZZ_PACKAGES := clang-19 libclang-rt-19-dev
TIDY_PACKAGES := clang-tidy-19
# The same-seed check's clang build with libc++.
LIBCXX_PACKAGES := clang-19 libc++-19-dev libc++abi-19-dev
# The web build: Debian's clang 19 for wasm32-wasi, wasi-libc and the wasm runtimes (whose libc++ is
# rebuilt with exceptions from Debian's own source package, see tools/web/build-runtime.sh); the
# site's module is optimised by binaryen, its fonts cut by fonttools and written as WOFF2 (brotli).
WEB_PACKAGES := clang-19 lld-19 llvm-19 wasi-libc libc++-19-dev-wasm32 libc++abi-19-dev-wasm32 \
                libclang-rt-19-dev-wasm32 xz-utils binaryen python3-fonttools python3-brotli
# The Debian package and its checks (tools/deb/build-deb.sh).
DEB_PACKAGES := dpkg-dev lintian appstream desktop-file-utils
# The phone test: Debian's Chromium (chromedriver), firefox-esr and WebKitGTK's driver under Xvfb, driven
# from node through selenium-webdriver from npm; the measures drive Chromium through playwright-core.
PHONE_TEST_PACKAGES := chromium chromium-driver firefox-esr webkit2gtk-driver xvfb nodejs
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
# Passed to the benchmark program, e.g. BENCH_ARGS=--benchmark_repetitions=5
BENCH_ARGS ?=

# How long `make fuzz` runs each fuzzer, in seconds, and how many run side by side.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 2
# Inputs up to this size: room for files nested to the readers' depth limit and beyond it.
FUZZ_MAX_LEN ?= 16384
FUZZERS := scene template preferences script
FUZZ_RUNS := $(addprefix fuzz-,$(FUZZERS))

# clang-tidy must find nothing (beyond advice) in the engine and the runner; the game's folders are reported.
TIDY_STRICT := src/scene src/platform src/app
TIDY_REPORTED := src/content src/run src/enemies src/player src/inventory src/save src/frontend src/ambient src/draw src/client
# GCC 12's own headers use what clang 19 calls deprecated (std::stable_sort's temporary buffer); our
# own deprecated calls are caught by the -Werror build.
TIDY_ARGS := --extra-arg=-Wno-deprecated-declarations

.PHONY: install deb play tour test bench bench-window soak soak-window deps configure build debug-test fuzz fuzz-build $(FUZZ_RUNS) tidy clean \
        web-toolchain web-core web-suites web web-serve web-test web-measure libcxx-build same-seed-test

# Installs the Debian packages named in $(1) that are not there yet.
define install_missing
	@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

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

# The window's steady CPU next to a bare SDL2 loop, on a private Xvfb display (bench/window-cpu.sh).
bench-window: deps
	$(call install_missing,xvfb xdotool)
	cmake --preset default -DMURKHOLLOW_BENCH=ON
	cmake --build build -j $(JOBS)
	bench/window-cpu.sh build

# The crash-safety soak: the game, playing by itself, killed at SOAK_KILLS random moments; every
# store a kill leaves must hold a whole saved run that the next launch restores. About a minute.
SOAK_KILLS ?= 200
SOAK_SEED ?= 1
soak: build
	./build/tests/murkhollow_soak --binary build/murkhollow --kills $(SOAK_KILLS) --seed $(SOAK_SEED)

# The same with the game in its window under SDL's offscreen driver. A window's frames follow the
# clock, so its runs are not replayed; the kills fall up to 6 s in, for play to happen. About 11 minutes.
soak-window: build
	./build/tests/murkhollow_soak --binary build/murkhollow --window --kills $(SOAK_KILLS) --seed $(SOAK_SEED) --max-ms 6000

# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer, halting on the first report.
# Then 50 whole simulated runs on the same build, where a sanitizer report or a broken invariant fails.
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
debug-test: deps
	cmake --preset debug
	cmake --build build-debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)
	$(SANITIZER_ENV) ./build-debug/murkhollow simulate --runs 50 --seed 1 --bot careful --jobs $(JOBS)

# libFuzzer targets for the files the game reads: scenes, templates, preferences and scripts. Each
# runs FUZZ_SECONDS from the seeds in fuzz/corpus/ and stops at the first crash, hang or leak; what
# it finds is kept in build-fuzz/artifacts/, the grown corpus in build-fuzz/corpus/.
fuzz: fuzz-build
	@$(MAKE) --no-print-directory --output-sync=target -j $(FUZZ_JOBS) $(FUZZ_RUNS)

fuzz-build: deps
	$(call install_missing,$(FUZZ_PACKAGES))
	cmake --preset fuzz
	cmake --build build-fuzz -j $(JOBS)

$(FUZZ_RUNS): fuzz-%: fuzz-build
	@mkdir -p build-fuzz/corpus/$* build-fuzz/artifacts
	@echo "fuzz_$*: $(FUZZ_SECONDS) s"
	@build-fuzz/fuzz/fuzz_$* -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	  -artifact_prefix=build-fuzz/artifacts/$*- build-fuzz/corpus/$* fuzz/corpus/$* > build-fuzz/fuzz_$*.log 2>&1 \
	  || { tail -n 60 build-fuzz/fuzz_$*.log; echo "fuzz_$*: FAILED (input kept in build-fuzz/artifacts/)"; exit 1; }
	@grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' build-fuzz/fuzz_$*.log | sed 's/^/fuzz_$*: /'

# bugprone-* and the coroutine checks of .clang-tidy, over the compile commands of the default build.
tidy: configure
	$(call install_missing,$(TIDY_PACKAGES))
	@files=$$(find $(TIDY_STRICT) -name '*.cpp' -not -path '*/wasi/*' | sort); \
	echo "clang-tidy: $$(echo $$files | wc -w) files in $(TIDY_STRICT)"; \
	echo $$files | xargs -n 1 -P $(JOBS) clang-tidy-19 -p build --quiet $(TIDY_ARGS) \
	  --header-filter='.*/src/(scene|platform|app)/.*' 2>/dev/null
	@files=$$(find $(TIDY_REPORTED) -name '*.cpp' 2>/dev/null | sort); \
	if [ -n "$$files" ]; then \
	  echo "clang-tidy: $$(echo $$files | wc -w) game files (findings reported, not failing)"; \
	  echo $$files | xargs -n 1 -P $(JOBS) clang-tidy-19 -p build --quiet $(TIDY_ARGS) 2>/dev/null || true; \
	fi

# The wasm toolchain: the packages, then libc++ with wasm exceptions, cached in build-web/runtime.
web-toolchain: deps
	$(call install_missing,$(WEB_PACKAGES))
	@command -v node >/dev/null || $(MAKE) --no-print-directory install-node
	tools/web/build-runtime.sh build-web $(JOBS)

install-node:
	$(call install_missing,nodejs)

# The C++ core for wasm32-wasi: the libraries, the command build murkhollow.wasm (the desktop's
# command line without the window) and the engine and game suites, in build-web/core.
web-core: web-toolchain
	cmake --preset web
	cmake --build build-web/core -j $(JOBS)

# The phone's build: the module, then the site around it (page, assets, fonts, icons, manifest,
# offline cache) in build-web/site.
WEB_SITE := build-web/site
WEB_PORT ?= 8000
web: web-core
	node web/tools/build-site.mjs --wasm build-web/core/murkhollow_web.wasm --out $(WEB_SITE)

# Serves the site to phones on the same network from node, printing the addresses it answers on.
web-serve: web
	node web/tools/serve-site.mjs --site $(WEB_SITE) --port $(WEB_PORT)

# The engine, game and page suites built for wasm under node's WASI (what needs processes, fork or
# threads stays in `make test`: tests/wasi/CMakeLists.txt says which).
web-suites: web-core
	ctest --test-dir build-web/core -j $(JOBS) --output-on-failure

# The game binary built by clang 19 against libc++, in build-libcxx: nothing else, it only plays.
libcxx-build: deps
	$(call install_missing,$(LIBCXX_PACKAGES))
	cmake --preset libcxx
	cmake --build build-libcxx -j $(JOBS) --target murkhollow

# The same seed gives the same feed, line for line, from GCC, clang with libc++ and wasm.
same-seed-test: build libcxx-build web-core
	tests/same-seed/feed.sh build/murkhollow build-libcxx/murkhollow build-web/core/murkhollow.wasm

# The wasm suites, the page's own units under node, then the phone test in Chromium, Gecko and WebKit
# (one count per engine); shots in build-web/shots.
web-test: web-suites web
	$(call install_missing,$(PHONE_TEST_PACKAGES))
	cd web/test && npm ci --no-audit --no-fund --loglevel=error
	node --test web/test/unit/
	node web/test/phone-test.mjs --site $(WEB_SITE) --shots build-web/shots

# Size, first frame and frame times of the web build (the figures in docs/performance.md).
web-measure: web
	$(call install_missing,$(PHONE_TEST_PACKAGES))
	cd web/test && npm ci --no-audit --no-fund --loglevel=error
	node web/test/measure.mjs --site $(WEB_SITE)

# The game installed under PREFIX (in DESTDIR, when given, as packagers stage it): the binary, which
# finds its assets as ../share/murkhollow, the fonts, desktop entry, icons, metainfo and manual.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# The Debian package, built in build-deb and checked with lintian and appstreamcli.
deb: deps
	$(call install_missing,$(DEB_PACKAGES))
	tools/deb/build-deb.sh build-deb $(JOBS)

deps:
	$(call install_missing,$(PACKAGES))

configure: deps
	cmake --preset default

build: configure
	cmake --build build -j $(JOBS)

clean:
	rm -rf build build-debug build-fuzz build-web build-libcxx build-deb
