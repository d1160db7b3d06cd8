# Sourced by the scripts that start processes of their own (scripts/demo, scripts/bench): a
# list of what was started, stopped in the reverse order, and polling for a condition.

started=()

# Stops every process in `started`, the last started first, and waits for each.
stop_started() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    started=()
}

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds (0) or
# SECONDS have passed (1).
wait_for() {
    local tries=$(($1 * 10))
    shift
    for ((; tries > 0; tries--)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
