# The two commands of the README: `make play` and `make test`.
BUILD      ?= build/release
BUILD_SAN  ?= build/sanitize
BUILD_FUZZ ?= build/fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 300
FUZZ_TARGETS = scene_loader input_script store_open
JOBS       ?= $(shell nproc)

# Configures a build folder: Ninja when it is installed (decided after the packages are), and the
# generator a folder was first made with afterwards.
configure = if [ -f $(1)/CMakeCache.txt ]; then cmake -S . -B $(1) $(2); \
	else cmake -S . -B $(1) $$(command -v ninja >/dev/null 2>&1 && echo -G Ninja) $(2); fi

.PHONY: play test build deps bench fuzz fuzz-build clean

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
	$(MAKE) --no-print-directory fuzz-build
	cd $(BUILD_FUZZ) && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets, built with clang in a folder of their own.
fuzz-build: deps
	@$(call configure,$(BUILD_FUZZ),-DCMAKE_BUILD_TYPE=Debug -DGRAPNEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++)
	cmake --build $(BUILD_FUZZ) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS on a corpus kept in the fuzz build; crashes land in
# $(BUILD_FUZZ)/artifacts/TARGET/ (move one to fuzz/regressions/TARGET/ to keep it as a case).
fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  echo "== fuzz $$t for $(FUZZ_SECONDS) s"; \
	  fuzz/run-fuzzer long $(BUILD_FUZZ)/fuzz/fuzz_$$t $$t $(BUILD_FUZZ) $(FUZZ_SECONDS) || exit 1; \
	done

bench: build
	$(BUILD)/bench/grapnel_bench
	GRAPNEL_BOSS_SCENE=C2Level5 $(BUILD)/bench/grapnel_bench --benchmark_filter=Boss
	GRAPNEL_BOSS_SCENE=C4Level5 $(BUILD)/bench/grapnel_bench --benchmark_filter=Boss

clean:
	rm -rf build
