# make run   installs what is missing, builds, starts the viewer on the sample collection
# make test  installs what is missing, builds, runs every test
# make test-sanitize   the same suite built with the address and undefined-behaviour checks
# make captures       the screenshots of docs/ (Xvfb)
# make bench          speed and memory of the core and of the window (offscreen and X11)
# make fuzz SECONDS=N  builds the fuzz target (clang) and fuzzes the whole pipeline for N seconds
# make test-scalaire  the core and its tests with the search's SSE2 path left out
# make test-arm64     the core, tirlou-dump and the core tests cross-built for arm64, run under qemu
# make test-wayland   the window tests and the viewer end to end under a Wayland compositor (weston)
# make test-lecteur   the window walked by keyboard with a screen reader (Orca), what it speaks checked
BUILD  ?= build
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
# What the build and the tests need: the compiler, Qt with its SVG module and
# its French texts, SQLite for the database export, the fonts the window asks
# for, an X server for the title test (and xdotool, which imposes a size on
# the window there), a window manager for the command line's test on that
# server, Xlib for the benchmark that watches an X screen, the
# desktop validators the install checks run, and the JSON Schema validator of
# the export test.
PAQUETS = cmake make g++ qt6-base-dev qt6-svg-dev qt6-translations-l10n libsqlite3-dev \
          fonts-liberation fonts-comic-neue fonts-dejavu-core fontconfig \
          xvfb xauth x11-utils xdotool openbox libx11-dev libxext-dev \
          desktop-file-utils appstream libxml2-utils xdg-utils shared-mime-info \
          lintian dpkg-dev file libfile-mimeinfo-perl libglib2.0-bin \
          python3 python3-jsonschema clang-format

.PHONY: run test build deps clean package

run: build
	$(BUILD)/bin/tirlou $(BUILD)/bin/exemple.wzk

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Quiet: the makes that CMake runs below this one name no folders.
MAKEFLAGS += --no-print-directory

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Configured once; after that cmake --build configures again by itself
# whenever a CMake input changes.
# Warnings stop the build, so that none creeps in.
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

# The Debian package, $(BUILD)/tirlou_<version>_<arch>.deb (CPack).
package: build
	cmake --build $(BUILD) --target package

# The screenshots of docs/, taken from the real window under Xvfb, at 1x and 2x.
.PHONY: captures
captures: build
	@$(MAKE) --no-print-directory installer PAQUETS="xvfb xauth"
	xvfb-run -a -s "-screen 0 1024x768x24" $(BUILD)/bin/tirlou-captures docs $(BUILD)/bin/exemple.wzk
	QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2048x1536x24" \
	  $(BUILD)/bin/tirlou-captures docs $(BUILD)/bin/exemple.wzk @2x

# The benchmarks: the core, then the window offscreen and on an X desktop of
# its own (Xvfb, openbox, a session bus for the accessibility bridge).
.PHONY: bench
bench: build
	@$(MAKE) --no-print-directory installer PAQUETS="xvfb xauth openbox dbus at-spi2-core sqlite3"
	$(BUILD)/bin/tirlou-bench
	$(BUILD)/bin/tirlou-bench-fenetre

# Under Wayland: every window test under a weston of its own (on its X11
# backend inside an Xvfb of its own, so that xdotool gives it a real keyboard
# and pointer), then the real viewer end to end at scale 1 and 2, read over
# the accessibility bus of a session bus of its own. CAPTURES=docs takes the
# Wayland pictures of docs/ again.
WAYLAND_PAQUETS = weston qt6-wayland xvfb xauth xdotool imagemagick dbus at-spi2-core \
                  python3-pyatspi
.PHONY: test-wayland
test-wayland: build
	@$(MAKE) --no-print-directory installer PAQUETS="$(WAYLAND_PAQUETS)"
	cd $(BUILD)/wayland && $(if $(CAPTURES),TIRLOU_CAPTURES=$(abspath $(CAPTURES))) \
	  ctest --output-on-failure --no-tests=error -j $(JOBS)

# The window as a blind user meets it: the real viewer on the sample, on an X
# desktop of its own (Xvfb, openbox, a session bus with the accessibility
# bus), walked by keyboard (xdotool) while the screen reader Orca runs; what
# Orca speaks, which it writes to its debug file, is checked at each step.
# No sound device is needed, nor any of the user's settings.
LECTEUR = orca speech-dispatcher espeak-ng at-spi2-core python3-pyatspi dbus \
          openbox xdotool wmctrl xvfb x11-utils
.PHONY: test-lecteur
test-lecteur: build
	@$(MAKE) --no-print-directory installer PAQUETS="$(LECTEUR)"
	python3 tests/lecteur/tst_lecteur.py $(BUILD)/bin

# Installs, with apt-get, the Debian packages of $(PAQUETS) that are not there yet.
deps:
	@$(MAKE) --no-print-directory installer PAQUETS="$(PAQUETS)"

.PHONY: installer
installer:
	@manque=""; \
	for p in $(PAQUETS); do dpkg -s $$p >/dev/null 2>&1 || manque="$$manque $$p"; done; \
	if [ -n "$$manque" ]; then \
	  sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	  echo "Installing:$$manque"; \
	  $$sudo apt-get update && \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y $$manque; \
	fi

# The whole suite, window tests included, built with the address and
# undefined-behaviour checks; any report fails the test that raised it.
SANITIZE = build-sanitize
SAN_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
.PHONY: test-sanitize
test-sanitize: deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DTIRLOU_FENETRE=ON \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
	  -DCMAKE_CXX_FLAGS="$(SAN_FLAGS) -O1" -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)"
	cmake --build $(SANITIZE) -j $(JOBS)
	cd $(SANITIZE) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

# libFuzzer over the whole pipeline: the seeds are rewritten by the collection
# writer, the corpus grows in $(FUZZ)/corpus across runs, and an input that
# fails lands in $(FUZZ)/trouvailles. FUZZ_JOBS > 1 runs that many workers
# side by side, each for SECONDS, their logs in $(FUZZ)/fuzz-N.log.
FUZZ      = build-fuzz
SECONDS  ?= 60
FUZZ_JOBS ?= 1
FUZZ_OPTIONS = $(shell sed -n 's/^\([a-z_]*\) *= *\(.*\)/-\1=\2/p' fuzz/tirlou-fuzz.options)
.PHONY: fuzz
fuzz:
	@$(MAKE) --no-print-directory installer PAQUETS="$(PAQUETS) clang libclang-rt-14-dev"
	cmake -S . -B $(FUZZ) -DTIRLOU_FUZZ=ON -DTIRLOU_FENETRE=OFF -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ) -j $(JOBS) --target tirlou-fuzz tirlou-semences exemple
	rm -rf $(FUZZ)/semences
	$(FUZZ)/bin/tirlou-semences $(FUZZ)/semences $(FUZZ)/bin/exemple.wzk
	mkdir -p $(FUZZ)/corpus $(FUZZ)/trouvailles
	cd $(FUZZ) && bin/tirlou-fuzz $(subst -dict=,-dict=$(CURDIR)/,$(FUZZ_OPTIONS)) \
	  -max_total_time=$(SECONDS) -artifact_prefix=trouvailles/ \
	  $(if $(filter-out 1,$(FUZZ_JOBS)),-jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS)) \
	  corpus semences $(CURDIR)/tests/corpus

# The core and the tests that search, built without the search's SSE2 path:
# the portable scan, which arm64 runs, must give the same results. The object is checked for
# SSE2's byte-mask instruction, so an option that no longer works cannot pass.
SCALAIRE = build-scalaire
SCALAIRE_TESTS = tst_recherche tst_corruption tst_regression tst_dump
.PHONY: test-scalaire
test-scalaire: deps
	cmake -S . -B $(SCALAIRE) -DTIRLOU_SIMD=OFF -DTIRLOU_FENETRE=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build $(SCALAIRE) -j $(JOBS) --target $(SCALAIRE_TESTS)
	@objet=$(SCALAIRE)/CMakeFiles/tirlou_core.dir/search/recherche.cpp.o; \
	if [ ! -f $$objet ]; then echo "test-scalaire: no $$objet to check"; exit 1; fi; \
	if objdump -d $$objet | grep -q pmovmskb; then \
	  echo "test-scalaire: the search still holds its SSE2 path"; exit 1; fi
	cd $(SCALAIRE) && ctest --output-on-failure --no-tests=error -j $(JOBS) -R '^($(subst $(eval) ,|,$(SCALAIRE_TESTS)))$$'

# arm64: the cross compilers and qemu-user-static are installed (amd64
# packages); the arm64 Qt Core and Test and SQLite, their development files
# and the libraries they need are downloaded with apt-get and unpacked into
# $(ARM64)/racine (again when that list changes), not installed, so the
# host's packages stay as they are. The programs are then compared with the
# host's on the sample collection.
ARM64 = build-arm64
# Unpacked alone: the headers, CMake files and mkspecs of Qt for arm64.
ARM64_DEV = qt6-base-dev qmake6 libsqlite3-dev
# Unpacked with every library they need...
ARM64_QT = libqt6core6 libqt6test6 libsqlite3-0
# ...but those the cross toolchain gives (in /usr/aarch64-linux-gnu) and data.
ARM64_FOURNIS = libc6|libgcc-s1|libstdc\+\+6|gcc-12-base|shared-mime-info
ARM64_VUES = "" "--view 0" "--view 1" "--view 2" "--view 3" "--view 1 --second-sort" \
             "--view genre" "--search paroles planète" "--export json" "--export csv" \
             "--news" "--search 1 la" "--search 2 _e" "--search 4 ar" "--sheet 0" "--sheet 349"
.PHONY: test-arm64
test-arm64: build
	@$(MAKE) --no-print-directory installer PAQUETS="crossbuild-essential-arm64 qemu-user-static"
	@sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	if ! apt-cache show libqt6core6:arm64 >/dev/null 2>&1; then \
	  $$sudo dpkg --add-architecture arm64 && $$sudo apt-get update; fi
	@if [ "$$(cat $(ARM64)/racine/.paquets 2>/dev/null)" != "$(ARM64_DEV) $(ARM64_QT)" ]; then \
	  set -e; rm -rf $(ARM64)/racine $(ARM64)/paquets; mkdir -p $(ARM64)/paquets; \
	  liste=$$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
	    --no-breaks --no-replaces --no-enhances --no-pre-depends \
	    $(addsuffix :arm64,$(ARM64_QT)) | grep -E '^[a-z0-9][^ ]*:arm64$$' | sort -u | \
	    grep -vxE '($(ARM64_FOURNIS)):arm64'); \
	  liste="$(addsuffix :arm64,$(ARM64_DEV)) $$liste"; \
	  echo "Downloading for arm64:" $$liste; \
	  cd $(ARM64)/paquets && apt-get download $$liste && cd $(CURDIR); \
	  for p in $(ARM64)/paquets/*.deb; do dpkg-deb -x $$p $(ARM64)/racine; done; \
	  echo "$(ARM64_DEV) $(ARM64_QT)" > $(ARM64)/racine/.paquets; fi
	cmake -S . -B $(ARM64) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	  -DTIRLOU_RACINE_ARM64=$(CURDIR)/$(ARM64)/racine -DTIRLOU_FENETRE=OFF
	cmake --build $(ARM64) -j $(JOBS)
	cd $(ARM64) && ctest --output-on-failure -j $(JOBS)
	cmp $(BUILD)/bin/exemple.wzk $(ARM64)/bin/exemple.wzk
	@for v in $(ARM64_VUES); do \
	  $(BUILD)/bin/tirlou-dump $(BUILD)/bin/exemple.wzk $$v > $(ARM64)/hote.txt; \
	  $(ARM64)/tests/tirlou-dump-emule $(BUILD)/bin/exemple.wzk $$v > $(ARM64)/arm64.txt; \
	  cmp -s $(ARM64)/hote.txt $(ARM64)/arm64.txt || \
	    { echo "tirlou-dump $$v: arm64 prints otherwise"; exit 1; }; \
	done; echo "tirlou-dump: arm64 prints as the host does"

clean:
	rm -rf $(BUILD) build-*
