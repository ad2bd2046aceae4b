#!/bin/sh
# The demo host as CI runs it, with the library's own lines at the info level: exit 0 means
# every step answered, the window showed the page's answers (the PNG) and the library printed
# no error-level line, as a working run must not. Skipped (77) without a display.
#   demo_host_without_errors.sh DEMO_HOST PNG
[ -n "$DISPLAY$WAYLAND_DISPLAY" ] || exit 77
out="$("$1" --verbose --png "$2")"
status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || exit "$status"
# --verbose prints the library's lines indented, each after its level in brackets.
if printf '%s\n' "$out" | grep -E '^ +\[error\] '; then
    echo "demo_host: a working run printed the error-level lines above"
    exit 1
fi
