# make run   installs what is missing, builds, starts the viewer on the sample collection
# make test  installs what is missing, builds, runs every test
# make test-sanitize   the same suite built with the address and undefined-behaviour checks
# make captures       the screenshots of docs/ (Xvfb)
# make fuzz SECONDS=N  builds the fuzz target (clang) and fuzzes the whole pipeline for N seconds
BUILD  ?= build
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
# What the build and the tests need: the compiler, Qt with its SVG module and
# its French texts, the fonts the window asks for, an X server for the title
# test, and the desktop validators the install checks run.
PAQUETS = cmake make g++ qt6-base-dev qt6-svg-dev qt6-translations-l10n \
          fonts-liberation fonts-comic-neue fonts-dejavu-core fontconfig \
          xvfb xauth x11-utils \
          desktop-file-utils appstream libxml2-utils xdg-utils shared-mime-info \
          lintian dpkg-dev file libfile-mimeinfo-perl libglib2.0-bin

.PHONY: run test build deps clean package

run: build
	$(BUILD)/bin/tirlou $(BUILD)/bin/exemple.wzk

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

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
	  -DCMAKE_CXX_FLAGS="$(SAN_FLAGS) -O1" -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)"
	cmake --build $(SANITIZE) -j $(JOBS)
	cd $(SANITIZE) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

# libFuzzer over the whole pipeline: the seeds are rewritten by the fixture's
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

clean:
	rm -rf $(BUILD) build-*
