#!/bin/sh
# Fails unless the library given exports each public class and nothing else.
set -eu

classes='se::IndexData se::IndexManage se::IndexStorage TimeCache utils::CSingletonT<se::IndexData>'
symbols=$(nm --dynamic --defined-only --demangle "$1" | cut -d' ' -f3-)

for class in $classes; do
    echo "$symbols" | grep -q "^$class::" || { echo "not exported: $class"; exit 1; }
    symbols=$(echo "$symbols" | grep -v "^$class::" || true)
done
[ -z "$symbols" ] || { printf 'exported by mistake:\n%s\n' "$symbols"; exit 1; }
