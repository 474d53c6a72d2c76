# make run   - install what building and running lack, build (Release) and start Hourbloom
# make test  - install what the tests lack as well, then build and run every test
# make bench - build and run the benchmarks, printing ratios against their baselines
# make check - the whole suite again, built with AddressSanitizer and UBSan
# make fuzz  - the fuzz targets with clang's libFuzzer, each for FUZZ_SECONDS
# make package - validate the desktop files and build the .deb (in build/)
BUILD_DIR ?= build
CHECK_DIR ?= build-check
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= markdown sequence manifest minisign wav records settings backup calendar caldav
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Which packages scripts/install-deps sees to: "run" (building and running)
# or "test" (that, and what only the tests, benchmarks and package check need).
DEPS ?= run

.PHONY: all deps configure build run test bench check fuzz package clean

all: build

deps:
	scripts/install-deps $(DEPS)

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/app/hourbloom

test: DEPS = test
test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} \
		ctest --output-on-failure -j $(JOBS)

bench: CMAKE_FLAGS += -DHOURBLOOM_BENCH=ON
bench: DEPS = test
bench: build
	bench/run-all $(BUILD_DIR)

check: DEPS = test
check: deps
	cmake -S . -B $(CHECK_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHOURBLOOM_SANITIZE=ON
	cmake --build $(CHECK_DIR) -j $(JOBS)
	cd $(CHECK_DIR) && QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

fuzz: DEPS = test
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DHOURBLOOM_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	for target in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_DIR)/corpus/$$target && \
		$(FUZZ_DIR)/tests/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
			$(FUZZ_DIR)/corpus/$$target tests/fuzz/corpus/$$target || exit 1; \
	done

package: DEPS = test
package: build
	scripts/check-desktop-files
	cd $(BUILD_DIR) && cpack
	scripts/check-package $(BUILD_DIR)/hourbloom_*.deb

clean:
	rm -rf $(BUILD_DIR) $(CHECK_DIR) $(FUZZ_DIR)
