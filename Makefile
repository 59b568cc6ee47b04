# make run   installs what is missing, builds, starts the program
# make test  installs what is missing, builds, runs every test
BUILD  ?= build
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
PAQUETS = cmake make g++ qt6-base-dev

.PHONY: run test build deps clean

run: build
	$(BUILD)/bin/tirlou-dump $(BUILD)/bin/exemple.wzk

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# Installs, with apt-get, the Debian packages that are not there yet.
deps:
	@manque=""; \
	for p in $(PAQUETS); do dpkg -s $$p >/dev/null 2>&1 || manque="$$manque $$p"; done; \
	if [ -n "$$manque" ]; then \
	  sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	  echo "Installing:$$manque"; \
	  $$sudo apt-get update && \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y $$manque; \
	fi

clean:
	rm -rf $(BUILD)
