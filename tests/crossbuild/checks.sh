# Sourced by the build checks in this folder: a scratch folder removed on exit, and failures
# counted rather than ending the check at the first, so that one run names all of them.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# fail MESSAGE...: names one failure and counts it.
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Ends the check: 0 when nothing failed, 1 otherwise.
end_checks() {
    [ "$failures" -eq 0 ] || exit 1
}
