# Sourced by the scripts that run a host with a window from outside the library's tree (the
# installed-package hosts), which cannot call tools/headless-webkit: the same settings for
# WebKitGTK under Xvfb, in a container, as root. Each is a default; one already set wins.

headless_webkit_environment() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/tarvo-runtime-$(id -u)"
        mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
        export XDG_RUNTIME_DIR
    fi
    export WEBKIT_DISABLE_DMABUF_RENDERER="${WEBKIT_DISABLE_DMABUF_RENDERER:-1}"
    export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}"
    export GTK_A11Y="${GTK_A11Y:-none}"
    export NO_AT_BRIDGE="${NO_AT_BRIDGE:-1}"
    if [ "$(id -u)" = 0 ]; then
        export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS="${WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS:-1}"
    fi
}
