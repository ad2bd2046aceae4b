# Sourced by the scripts that build in build/ (scripts/test, scripts/demo, scripts/example): the
# one way they configure a build directory, so that whichever of them runs first, the others
# find the library built and do not build it again. Warnings are errors; sources compile in
# batches, one translation unit per batch, so that the headers and templates they share are
# compiled once a batch: a test, tool, example or benchmark program's in CMake's batches of
# eight, the library's in batches of up to eight from one directory, the Linux adapters alone
# (cmake/TarvoTargets.cmake says why). A developer's plain build compiles every source alone.
tarvo_build_options=(-G Ninja -DTARVO_WERROR=ON -DCMAKE_UNITY_BUILD=ON)

# configure_build DIR BUILD_TYPE [OPTION...]: configures DIR with those options.
configure_build() {
    local build="$1" type="$2"
    shift 2
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$type" "${tarvo_build_options[@]}" "$@"
}

# release_configured DIR: whether DIR's cache holds scripts/test's release build's options.
release_configured() {
    local cache="$1/CMakeCache.txt"
    [ -f "$cache" ] && grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" &&
        grep -qE '^TARVO_WERROR:[A-Z]+=ON$' "$cache" &&
        grep -qE '^CMAKE_UNITY_BUILD:[A-Z]+=ON$' "$cache"
}

# configure_release_build DIR: DIR as scripts/test's release build, configured only when it is
# not already, so a configured directory stays quiet. CMake's output goes to standard error.
configure_release_build() {
    release_configured "$1" || configure_build "$1" Release >&2
}
