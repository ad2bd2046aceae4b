# Sourced by the scripts that run a host against the loopback mock backend.

# start_mock_backend EXECUTABLE: starts the mock on a free loopback port, sets MOCK_URL to its
# base URL, and stops it when the calling script exits.
start_mock_backend() {
    local log
    log="$(mktemp)"
    "$1" --port 0 >"$log" 2>&1 &
    MOCK_PID=$!
    # shellcheck disable=SC2064  # the values are fixed now
    trap "kill $MOCK_PID 2>/dev/null || true; rm -f '$log'" EXIT
    # Its first line names the address; a loaded machine may take a while to get there.
    for _ in $(seq 1 600); do
        MOCK_URL="$(sed -n 's/^mock-backend: \(http:[^,]*\),.*/\1/p' "$log")"
        if [ -n "$MOCK_URL" ]; then return 0; fi
        if ! kill -0 "$MOCK_PID" 2>/dev/null; then break; fi
        sleep 0.1
    done
    cat "$log" >&2
    echo "the mock backend did not start" >&2
    return 1
}
