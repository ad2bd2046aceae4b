#!/bin/sh
# libsdknubrik must list libsdktarvo as needed and take no symbol from it.
#   check_load_dependency.sh <libsdknubrik> <libsdktarvo>
set -eu
nubrik="$1"
tarvo="$2"

if ! readelf -d "$nubrik" | grep -q 'NEEDED.*\[libsdktarvo\.so'; then
    echo "libsdktarvo is not among the load dependencies of $nubrik"
    readelf -d "$nubrik" | grep NEEDED
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
nm -D --undefined-only "$nubrik" | awk '{print $NF}' | sort -u >"$work/undefined"
nm -D --defined-only "$tarvo" | awk '{print $NF}' | sort -u >"$work/defined"
if [ ! -s "$work/undefined" ] || [ ! -s "$work/defined" ]; then
    echo "no dynamic symbols read; is nm working?"
    exit 1
fi
taken="$(comm -12 "$work/undefined" "$work/defined")"
if [ -n "$taken" ]; then
    echo "libsdknubrik takes these symbols from libsdktarvo:"
    echo "$taken"
    exit 1
fi
echo "libsdktarvo needed, no symbol of it used"
