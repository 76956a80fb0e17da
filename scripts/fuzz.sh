#!/bin/sh
# Runs each fuzzer in the folder given for some seconds. What it finds is kept in that folder.
set -eu
folder=$1
seconds=$2

for name in Config DataFile Condition; do
    fuzzer=$folder/${name}Fuzzer
    mkdir -p "$fuzzer.corpus"
    "$fuzzer" -max_total_time="$seconds" -artifact_prefix="$fuzzer-" -malloc_limit_mb=64 \
        -dict=fuzz/words.dict "$fuzzer.corpus" "fuzz/seeds/$name" 2>"$fuzzer.log" ||
        { tail -n 80 "$fuzzer.log"; exit 1; }
    echo "$name: $(tail -n 1 "$fuzzer.log")"
done
