#!/bin/sh
# Compiles the library, the stand-in and the example for 64-bit Windows into the folder given.
# This is the check against log4cxx's real headers; without its library, nothing can be linked.
set -eu
out=$1

# Only these two of the system's headers may be seen.
mkdir -p "$out/include" "$out/engine" "$out/store" "$out/host/standin" "$out/examples"
ln -sfn /usr/include/boost "$out/include/boost"
ln -sfn /usr/include/log4cxx "$out/include/log4cxx"

compile() {
    role=$1
    shift
    # log4cxx's headers use __pragma, which only Microsoft's compiler has.
    printf '%s\n' "$@" | xargs -P "$(nproc)" -I {} x86_64-w64-mingw32-g++-posix \
        -std=c++17 -Wall -Wextra -Werror -D'__pragma(x)=' -D_WIN32_WINNT=0x0A00 "$role" \
        -I . -isystem "$out/include" -c {} -o "$out/{}.obj"
    echo "Compiled for Windows: $*"
}

compile -DINDEXDATA_BUILDING engine/*.cpp store/*.cpp
compile -DINDEXDATA_BUILDING_HOST host/standin/*.cpp
compile -UINDEXDATA_BUILDING examples/*.cpp
