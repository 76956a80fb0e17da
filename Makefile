# The front door. Every target first installs the Debian packages that it lacks.

PACKAGES := g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev liblog4cxx-dev \
            libboost1.81-dev libboost-filesystem1.81-dev libboost-json1.81-dev \
            libboost-thread1.81-dev
SOURCES = $(shell find host store engine examples tests bench fuzz -name '*.h' -o -name '*.cpp')
JOBS := $(shell nproc)
FUZZ_SECONDS ?= 10

# $(call configure,PRESET), $(call build,PRESET,TARGET) and $(call run-tests,PRESET)
configure = cmake --preset $1 >/dev/null
build = $(call configure,$1) && cmake --build build/$1 --target $2
run-tests = ctest --test-dir build/$1 --parallel $(JOBS) --output-on-failure --no-tests=error

.PHONY: all setup setup-clang demo test bench check check-format tidy asan tsan fuzz windows \
        check-install format clean
.NOTPARALLEL:

all: setup
	$(call build,release,all)

setup:
	@scripts/setup.sh $(PACKAGES)

setup-clang: setup
	@scripts/setup.sh clang libclang-rt-dev clang-format clang-tidy

demo: setup
	@$(call build,release,demo)
	@build/release/examples/demo build/demo-data

test: all
	$(call run-tests,release)

bench: setup
	@$(call build,release,bench)
	cd build && release/bench/bench

check: check-format tidy asan tsan fuzz windows check-install

check-format: setup-clang
	@clang-format --dry-run --Werror $(SOURCES)

tidy: setup-clang
	@$(call configure,fuzz)
	@printf '%s\n' $(filter %.cpp,$(SOURCES)) | \
	    xargs -n 1 -P $(JOBS) clang-tidy -p build/fuzz --quiet --extra-arg=-fno-caret-diagnostics

asan tsan: setup
	$(call build,$@,tests)
	$(call run-tests,$@)

fuzz: setup-clang
	$(call build,fuzz,fuzzers)
	scripts/fuzz.sh build/fuzz/fuzz $(FUZZ_SECONDS)

windows: setup
	@scripts/setup.sh g++-mingw-w64-x86-64-posix
	scripts/compile-for-windows.sh build/windows

# Builds and runs the example as an outsider would.
check-install: setup
	$(call build,release,indexdata)
	rm -rf build/installed
	cmake --install build/release --prefix build/installed/prefix
	cmake -S examples -B build/installed/demo -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_PREFIX_PATH="$(CURDIR)/build/installed/prefix"
	cmake --build build/installed/demo
	build/installed/demo/demo build/installed/data

format: setup-clang
	@clang-format -i $(SOURCES)

clean:
	rm -rf build
