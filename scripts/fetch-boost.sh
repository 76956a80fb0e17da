#!/bin/sh
# Unpacks Debian 12's source package of Boost as the folder given, unless that is there already.
# The headers of all its libraries are gathered in include/. Changes nothing of the system.
set -eu
[ ! -d "$1" ] || exit 0
boost=$(realpath -m "$1")

# The folder gets its name last, so that an interrupted run starts afresh.
work=$boost.tmp
rm -rf "$work"
mkdir -p "$work/sources" "$work/lists/partial" "$work/boost/include"
cd "$work"

# The system's own Debian mirrors, asked for sources.
for list in /etc/apt/sources.list /etc/apt/sources.list.d/debian.sources; do
    [ ! -f $list ] || sed -E 's/^(Types: *)?deb( |$)/\1deb-src\2/' $list >"sources/${list##*/}"
done
apt_get() {
    apt-get -qq -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources" \
        -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work" "$@"
}
apt_get update
apt_get source --download-only boost1.81

tar -xf boost1.81_*.orig.tar.xz -C boost --strip-components=1 --exclude=doc --exclude=test
for headers in boost/libs/*/include/boost boost/libs/numeric/*/include/boost; do
    cp -rlf "$headers" boost/include
done
mv boost "$boost"
rm -rf "$work"
