# Zentrove: `make run` sets everything up and starts the game;
# `make test` sets everything up and runs every test headless;
# `make web` builds the browser version into build-web/ (with
# zentrove-verify.js, the verifier of recorded runs for Node);
# `make windows` builds the Windows version's zip into build-windows/;
# `make deb` builds the Debian package, `make deb ARCH=arm64` the arm64 one.
BUILD ?= build
JOBS ?= 2
ARCH ?= amd64

.PHONY: run test deps build clean data web windows deb

run: build
	cd $(BUILD) && ./zentrove

test: build
	scripts/run-tests $(BUILD)

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

web: deps
	scripts/build-web

deb: deps
	scripts/build-deb $(ARCH) $(if $(filter amd64,$(ARCH)),$(BUILD))

windows: deps
	scripts/build-windows

data: deps
	tools/gen-data

clean:
	rm -rf $(BUILD) build-web build-windows
