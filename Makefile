# The two commands of the README: `make play` and `make test`.
BUILD      ?= build/release
BUILD_SAN  ?= build/sanitize
JOBS       ?= $(shell nproc)

# Configures a build folder: Ninja when it is installed (decided after the packages are), and the
# generator a folder was first made with afterwards.
configure = if [ -f $(1)/CMakeCache.txt ]; then cmake -S . -B $(1) $(2); \
	else cmake -S . -B $(1) $$(command -v ninja >/dev/null 2>&1 && echo -G Ninja) $(2); fi

.PHONY: play test build deps bench clean

deps:
	@scripts/install-deps

build: deps
	@$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/grapnel

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(call configure,$(BUILD_SAN),-DCMAKE_BUILD_TYPE=Debug -DGRAPNEL_SANITIZE=ON)
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/grapnel_bench
	$(BUILD)/bench/grapnel_frame_bench

clean:
	rm -rf build
