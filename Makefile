# SPDX-License-Identifier: MIT
# Shortcuts for scripts/run.sh and scripts/test.sh (which need no make).
# make run   - set up, build and run the program (ARGS="/L" passes options)
# make test  - set up, build and run every test
# make arm64 - the arm64 cross build and its tests under qemu (on x86-64)
# make i386  - the i386 cross build and its tests, natively (on x86-64)
# make armhf - the armhf cross build and its tests under qemu (on x86-64)
# make web   - the program as a web page: a static folder in build-web/web-page
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test arm64 i386 armhf web build setup setup-run configure bench package clean

run:
	BUILD=$(BUILD) bash scripts/run.sh $(ARGS)

test:
	BUILD=$(BUILD) bash scripts/test.sh

arm64:
	BUILD=$(BUILD) bash scripts/arm64.sh

i386:
	BUILD=$(BUILD) bash scripts/i386.sh

armhf:
	BUILD=$(BUILD) bash scripts/armhf.sh

web:
	bash scripts/web.sh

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
