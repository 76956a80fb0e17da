#!/bin/sh
# Builds and installs both DLLs for 64-bit Windows, builds the example and the Windows test against
# that package, and runs the two under Wine. Takes Boost's source and the folder to work in.
set -eu
boost=$(realpath "$1")
out=$(realpath -m "$2")
project=$PWD

# build SOURCE NAME [CMAKE OPTION...]
build() {
    source=$project/$1 tree=$out/$2
    shift 2
    cmake -S "$source" -B "$tree" -G Ninja --toolchain "$project/cmake/windows/Toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$out/dependencies;$out/installed" \
        --no-warn-unused-cli "$@" >/dev/null
    cmake --build "$tree"
}

build cmake/windows dependencies -DBOOST_SOURCE="$boost"
build . library -DCMAKE_COMPILE_WARNING_AS_ERROR="${CI:-}"
rm -rf "$out/installed" "$out/data"
cmake --install "$out/library" --prefix "$out/installed"
build examples example
build tests/windows test

# Wine needs neither .NET nor a browser here, and finds DLLs on its own path.
export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
WINEPATH="$out/installed/bin;$out/dependencies"
for runtime in libstdc++-6.dll libwinpthread-1.dll; do
    WINEPATH="$WINEPATH;$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=$runtime)")"
done
export WINEPATH
trap 'wineserver --kill || true' EXIT

mkdir "$out/data"
cd "$out/data"
timeout 600 wine "$out/example/demo.exe" demo-data
test -s demo-data/MOM20_Kelp/data
timeout 600 wine "$out/test/windows_test.exe"
