# make run   installs what is missing, builds, starts the viewer on the sample collection
# make test  installs what is missing, builds, runs every test
BUILD  ?= build
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
# What the build and the tests need: the compiler, Qt with its SVG module, the
# fonts the window asks for, and the desktop validators the install checks run.
PAQUETS = cmake make g++ qt6-base-dev qt6-svg-dev \
          fonts-liberation fonts-comic-neue fonts-dejavu-core fontconfig \
          desktop-file-utils appstream libxml2-utils xdg-utils shared-mime-info \
          lintian dpkg-dev file libfile-mimeinfo-perl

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

clean:
	rm -rf $(BUILD) build-*
