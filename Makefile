# Zentrove: `make run` sets everything up and starts the game;
# `make test` sets everything up and runs every test headless;
# `make web` builds the browser version into build-web/;
# `make windows` builds the Windows version's zip into build-windows/.
BUILD ?= build
JOBS ?= 2

.PHONY: run test deps build clean data web windows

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

windows: deps
	scripts/build-windows

data: deps
	tools/gen-data

clean:
	rm -rf $(BUILD) build-web build-windows
