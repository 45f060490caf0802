# The two set-up commands: `make run` plays the game, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES = g++ cmake make pkg-config libsqlite3-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
  libsdl2-mixer-dev fonts-ipafont-gothic libbox2d-dev nlohmann-json3-dev libtinyxml2-dev \
  libcurl4-openssl-dev librsvg2-dev googletest libgtest-dev libgmock-dev libbenchmark-dev openssl libssl-dev \
  python3 git clang-format
# Extra cmake settings for every build this file configures, e.g. CMAKE_ARGS=-DZOMBIE_WERROR=ON (what .ci/run
# builds with: warnings become errors). Given, they reconfigure $(BUILD); cmake keeps them in its cache.
CMAKE_ARGS ?=
CLANG_FORMAT ?= clang-format

.PHONY: all deps configure build run test test-asan soak bench fuzz format format-check clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q $$missing; \
	fi

ifneq ($(strip $(CMAKE_ARGS)),)
.PHONY: $(BUILD)/CMakeCache.txt
endif
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/zombie $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 300 -j $(JOBS) -LE soak

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer; -O1 with line tables keeps the build and
# the run short while the reports still name file and line. Any report fails its test. Only the test
# programs and what they load are built (not the game's program nor the benchmarks). The build-time tools
# run sanitized too, without the leak check (the font and SVG libraries keep caches until exit).
ASAN_FLAGS = -O1 -g1
# A sanitizer build configured in $(1); the environment a sanitized test runs in.
ASAN_CONFIGURE = cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$(ASAN_FLAGS)" \
  -DCMAKE_C_FLAGS_DEBUG="$(ASAN_FLAGS)" -DZOMBIE_SANITIZE=ON $(CMAKE_ARGS)
ASAN_RUN = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test-asan: deps
	$(call ASAN_CONFIGURE,$(BUILD)-asan)
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(BUILD)-asan --target test_programs -j $(JOBS)
	cd $(BUILD)-asan && $(ASAN_RUN) ctest --output-on-failure --timeout 600 -j $(JOBS) -LE soak

# The soak (tests/soak): ten minutes of game time of seeded random touches on every screen, in a sanitizer
# build of its own with the leak check on. ZOMBIE_SOAK_SEED and ZOMBIE_SOAK_MINUTES change the run.
soak: deps
	$(call ASAN_CONFIGURE,$(BUILD)-soak)
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(BUILD)-soak -j $(JOBS) --target test_soak
	cd $(BUILD)-soak && $(ASAN_RUN) ctest --output-on-failure --timeout 3600 -L soak -V

# libFuzzer over the JSON readers (tools/fuzz): FUZZ_SECONDS of fuzzing from the shipped JSON files and a
# deeply nested sample, under AddressSanitizer and UBSan; any crash, report or broken assertion fails. Needs
# clang++ (libFuzzer comes with it): without it the step says so and is skipped.
FUZZ_SECONDS ?= 45
FUZZ_SOURCES = tools/fuzz/JsonReadersFuzz.cpp engine/core/JsonRead.cpp engine/core/Log.cpp \
  engine/device/Device.cpp engine/prefs/Prefs.cpp engine/resources/FieldCodec.cpp
fuzz:
	@if ! command -v clang++ >/dev/null 2>&1; then echo "fuzz: clang++ is not installed; skipped"; exit 0; fi; \
	if ! printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' | \
	  clang++ -x c++ -fsanitize=fuzzer - -o /dev/null >/dev/null 2>&1; then \
	  echo "fuzz: clang++ has no libFuzzer runtime (libclang-rt-dev); skipped"; exit 0; fi; \
	set -e; mkdir -p $(BUILD)-fuzz; rm -rf $(BUILD)-fuzz/corpus; mkdir -p $(BUILD)-fuzz/corpus; \
	clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. \
	  $(FUZZ_SOURCES) -o $(BUILD)-fuzz/json_readers; \
	n=0; for f in $$(find assets/resources -name '*.json' | sort | head -200); do \
	  cp "$$f" $(BUILD)-fuzz/corpus/seed-$$n.json; n=$$((n+1)); done; \
	python3 -c 'print("{\"format\":1,\"int\":{\"a\":" + "["*3000 + "]"*3000 + "}}")' > $(BUILD)-fuzz/corpus/deep.json; \
	cd $(BUILD)-fuzz; set +e; ./json_readers -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=10 \
	  -print_final_stats=1 corpus > fuzz.log 2>&1; status=$$?; \
	grep -v '^#\|^INFO\|^\s*"' fuzz.log | tail -n 25; echo "fuzz: status $$status (log in $(BUILD)-fuzz/fuzz.log)"; \
	exit $$status

bench: build
	$(BUILD)/bench

# Every tracked C++ file rewritten in the repository's clang-format style; format-check (run first by .ci/run)
# names the files that are not in it and fails.
format: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 -r -n 50 -P $(JOBS) $(CLANG_FORMAT) -i

format-check: deps
	CLANG_FORMAT=$(CLANG_FORMAT) JOBS=$(JOBS) .ci/format-check

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-soak
