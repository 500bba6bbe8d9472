# Shortcuts for scripts/run.sh and scripts/test.sh (which need no make).
# make run   - set up, build and run the program (ARGS="/L" passes options)
# make test  - set up, build and run every test
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build setup setup-run configure bench package clean

run:
	BUILD=$(BUILD) bash scripts/run.sh $(ARGS)

test:
	BUILD=$(BUILD) bash scripts/test.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

bench: build
	for b in $(BUILD)/bench/*_bench; do $$b; done

package: build
	cd $(BUILD) && cpack -G DEB

setup:
	bash scripts/setup.sh

setup-run:
	bash scripts/setup.sh --run-only

clean:
	rm -rf $(BUILD) build-*
