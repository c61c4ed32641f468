# shellcheck shell=bash
# Shared by the packaging checks: their verdict helpers and the staged install.
#
#   . "$(dirname "$0")/common.sh"
#   install_stage "$BUILD" "$WORK/stage"     # or the check ends with status 1
#   pass "what held";  fail "what did not"    # fail counts into $faults

faults=0
fail() { echo "FAIL: $*"; faults=$((faults + 1)); }
pass() { echo "ok: $*"; }

# Installs BUILD under the prefix /usr into the DESTDIR STAGE, as a package would be laid out.
install_stage() {
    local log
    log="$(mktemp)"
    if ! DESTDIR="$2" "${CMAKE:-cmake}" --install "$1" --prefix /usr > "$log" 2>&1; then
        cat "$log"
        rm -f "$log"
        echo "FAIL: cmake --install"
        exit 1
    fi
    rm -f "$log"
}
