# make run   - install what is missing, build (Release) and start Hourbloom
# make test  - the same set-up, then build and run every test
# make bench - build and run the benchmarks, printing ratios against their baselines
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench clean

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/app/hourbloom

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} \
		ctest --output-on-failure -j $(JOBS)

bench: CMAKE_FLAGS += -DHOURBLOOM_BENCH=ON
bench: build
	bench/run-all $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
