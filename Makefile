# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CTEST_PARALLEL ?= $(JOBS)

.PHONY: all deps configure build run test clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/bin/ZapraV10

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(CTEST_PARALLEL)

clean:
	rm -rf $(BUILD_DIR)
