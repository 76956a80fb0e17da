#!/bin/sh
# Installs those of the given Debian packages that are missing. Never removes one.
set -eu

if ! command -v dpkg-query >/dev/null; then
    echo "This is not Debian, so nothing is installed. The build needs the like of: $*"
    exit 0
fi

missing=
for package in "$@"; do
    status=$(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing="$missing $package"
done
[ -n "$missing" ] || exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing missing packages${sudo:+ through sudo}:$missing"
$sudo apt-get update -qq

# shellcheck disable=SC2086
conflicts=$(apt-get install --simulate --no-install-recommends $missing |
    awk '$1 == "Remv" { printf " %s", $2 }')
if [ -n "$conflicts" ]; then
    cat >&2 <<END
Nothing was installed, because these packages conflict with the missing ones and would have to go:
   $conflicts
If you can do without them, replace them yourself and run make again:
    ${sudo:+sudo }apt-get install --no-install-recommends$missing
To keep them, build in a container or a chroot.
END
    exit 1
fi

# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive \
    apt-get install -qq --yes --no-remove --no-install-recommends $missing
