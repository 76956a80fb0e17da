# The front door. Every target first installs the Debian packages that it lacks.

# The default Boost is too old on Debian 12, and new enough from 13 on.
BOOST := $(shell grep -qs '^12\.' /etc/debian_version && echo 1.81)
PACKAGES := g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev liblog4cxx-dev \
            libboost$(BOOST)-dev libboost-filesystem$(BOOST)-dev libboost-json$(BOOST)-dev \
            libboost-thread$(BOOST)-dev
SOURCES = $(shell find host store engine examples tests bench fuzz cmake \
                       -name '*.h' -o -name '*.cpp')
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

windows: setup-clang
	@scripts/setup.sh g++-mingw-w64-x86-64-posix wine wine64 xz-utils
	scripts/compile-for-windows.sh build/windows/objects
	scripts/fetch-boost.sh build/windows/boost
	scripts/check-microsoft-exports.sh build/windows/boost build/windows
	scripts/run-under-wine.sh build/windows/boost build/windows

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
