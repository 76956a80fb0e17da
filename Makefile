# The front door. Every target first installs the Debian packages that it lacks.

PACKAGES := g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev liblog4cxx-dev libboost1.81-dev \
            libboost-filesystem1.81-dev libboost-json1.81-dev libboost-thread1.81-dev
SOURCES = $(shell find host store engine examples tests bench fuzz -name '*.h' -o -name '*.cpp')
JOBS := $(shell nproc)

# $(call build,PRESET[,TARGET]) and $(call run-tests,PRESET)
build = cmake --preset $1 --log-level=WARNING >/dev/null && cmake --build build/$1 $(if $2,--target $2)
run-tests = ctest --test-dir build/$1 --parallel $(JOBS) --output-on-failure --no-tests=error

.PHONY: all setup demo test bench format clean
.NOTPARALLEL:

all: setup
	$(call build,release)

setup:
	@scripts/setup.sh $(PACKAGES)

demo: setup
	@$(call build,release,demo)
	@build/release/examples/demo build/demo-data

test: all
	$(call run-tests,release)

bench: setup
	@$(call build,release,bench)
	cd build && release/bench/bench

format:
	@scripts/setup.sh clang-format
	@clang-format -i $(SOURCES)

clean:
	rm -rf build
