#!/bin/sh
# Each public header of the main library, and so the umbrella, compiled as C++17 stops at once
# with the one error that names C++20, instead of hundreds of lines about its first C++20
# construct. The compiler's only other line is its stop (the include that cannot be found).
#   public_headers_need_cxx20.sh CXX INCLUDE_DIR GENERATED_INCLUDE_DIR
cxx=$1
include=$2
generated=$3
expected="SDKTarvo's headers need C++20: compile with -std=c++20 or later (CMake: cxx_std_20)"
stop="SDKTarvo needs C++20 (see the error above)"
failed=0
headers=$( (cd "$include" && find sdktarvo -name '*.hpp' | sort); (cd "$generated" && find sdktarvo -name '*.hpp') )
for header in $headers; do
    out=$(printf '#include "%s"\n' "$header" |
          "$cxx" -std=c++17 -fsyntax-only -I"$include" -I"$generated" -x c++ - 2>&1) && {
        echo "$header: compiled as C++17"
        failed=1
        continue
    }
    errors=$(printf '%s\n' "$out" | grep -E ': (fatal )?error: ')
    first=$(printf '%s\n' "$errors" | sed -n 1p)
    second=$(printf '%s\n' "$errors" | sed -n 2p)
    count=$(printf '%s\n' "$errors" | wc -l)
    case "$first" in *"error: "*"$expected"*) ;; *) count=0 ;; esac
    case "$second" in *"fatal error: "*"$stop"*) ;; *) count=0 ;; esac
    if [ "$count" -ne 2 ]; then
        echo "$header: not the one error naming C++20:"
        printf '%s\n' "$out" | head -20
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "$(printf '%s\n' $headers | wc -l) headers stop at the one error"
exit "$failed"
