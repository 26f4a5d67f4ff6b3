# The two set-up commands of the README: `make demo` (the engine alone, then
# the dipole) and `make check` (everything, then every test); `make fuzz` for
# the fuzzing campaign. JOBS build jobs run at once, one per core unless
# given (make check JOBS=2).
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
# Inputs per fuzzing target, the campaign's seed and a cap on each target's
# time in seconds (0: none).
FUZZ_RUNS    ?= 20000
FUZZ_SEED    ?= 1
FUZZ_SECONDS ?= 0
JOBS       ?= $(shell nproc)
DEMO_DECK  ?= examples/dipole.nec

.PHONY: all deps build demo check check-asan fuzz bench clean

all: build

deps:
	@sh tools/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: deps $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS)

# The engine alone: no test program and no plug-in.
demo: deps $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS) --target orvo
	@$(BUILD)/engine/orvo $(DEMO_DECK)

check: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --timeout 300 --output-on-failure

check-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --timeout 600 --output-on-failure

# The fuzzing targets of the deck and configuration readers, built with clang
# and its libFuzzer under the sanitizers (tools/fuzz.sh).
fuzz:
	@sh tools/install-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DORVO_SANITIZE=ON -DORVO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target orvo_deck_fuzzer orvo_config_fuzzer
	@sh tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_RUNS) $(FUZZ_SECONDS) $(FUZZ_SEED)

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DORVO_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
