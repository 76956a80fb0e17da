#!/bin/sh
# Fails unless each library exports its singleton under Microsoft's ABI, whose rules for templates
# differ from MinGW's. Clang compiles for it, on MinGW's headers. Takes Boost's source and the
# folder to work in.
set -eu
boost=$1
out=$2
headers=$(x86_64-w64-mingw32-g++-posix -print-file-name=include/c++)

check() {
    role=$1 source=$2
    clang++ --target=x86_64-w64-mingw32 -std=c++17 "$role" -I . -isystem "$boost/include" \
        -isystem "$headers" -isystem "$headers/x86_64-w64-mingw32" -E "$source" -o "$out/abi.ii"
    clang++ --target=x86_64-pc-windows-msvc -std=c++17 -w -fno-ms-compatibility \
        -fno-ms-extensions -fno-delayed-template-parsing -S "$out/abi.ii" -o "$out/abi.s"
    for member in instance release s_pInstance s_mutex; do
        grep -q "/EXPORT:.*?$member@?.CSingletonT@" "$out/abi.s" ||
            { echo "$source does not export $member"; exit 1; }
    done
    echo "Exports its singleton under Microsoft's ABI: $source"
}

check -DINDEXDATA_BUILDING engine/IndexData.cpp
check -DINDEXDATA_BUILDING_HOST host/standin/StandIn.cpp
