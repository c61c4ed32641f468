#!/bin/bash
# Checks the installed zentrove command: where it runs the game, the state
# directory it makes, the one-time move of an old ~/.tarvikstate and its
# errors. The game it starts is replaced by a stand-in that writes down its
# working directory and arguments, so no display is needed.
#
#   tests/packaging/check_launcher.sh BUILD_DIR
#
# Exit 0 when all passed, 1 on a fault. CMAKE overrides the cmake used.
set -uo pipefail

BUILD="$(cd "${1:?usage: check_launcher.sh BUILD_DIR}" && pwd)"
WORK="$(mktemp -d /tmp/zt-launcher-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

# shellcheck source=tests/packaging/common.sh
. "$(dirname "$0")/common.sh"
STAGE="$WORK/stage"
install_stage "$BUILD" "$STAGE"
LAUNCHER="$STAGE/usr/bin/zentrove"
GAME="$STAGE/usr/lib/zentrove/zentrove"
[ -x "$LAUNCHER" ] && [ -x "$GAME" ] || { echo "FAIL: no launcher or no game installed"; exit 1; }
LOG="$WORK/game.log"
cat > "$GAME" << 'EOF'
#!/bin/sh
{ pwd; printf '[%s]' "$@"; echo; } > "$ZT_STAND_IN_LOG"
EOF

CALLER="$WORK/caller"
mkdir -p "$CALLER"

# launch HOME XDG_STATE_HOME ARGS...: runs the launcher from $CALLER; "-" leaves a variable unset.
launch() {
    local home="$1" state="$2"
    shift 2
    rm -f "$LOG"
    local env=(env -u HOME -u XDG_STATE_HOME "ZT_STAND_IN_LOG=$LOG")
    [ "$home" != - ] && env+=("HOME=$home")
    [ "$state" != - ] && env+=("XDG_STATE_HOME=$state")
    (cd "$CALLER" && "${env[@]}" "$LAUNCHER" "$@") > "$WORK/out" 2> "$WORK/err"
}
ran_in() { [ -f "$LOG" ] && [ "$(head -1 "$LOG")" = "$1" ]; }
mode_of() { stat -c %a "$1"; }

# ---- where the game runs ----
fresh() { rm -rf "${WORK:?}/home" "${WORK:?}/state" "${CALLER:?}"/*; mkdir -p "$WORK/home"; }
H="$WORK/home"
while IFS='|' read -r what state expected; do
    fresh
    state="${state//\$W/$WORK}"
    expected="${expected//\$H/$H}"
    expected="${expected//\$W/$WORK}"
    launch "$H" "$state" --fullscreen
    if ! ran_in "$expected"; then
        fail "$what: the game ran in '$(head -1 "$LOG" 2> /dev/null)', not '$expected' ($(cat "$WORK/err"))"
    elif [ "$(mode_of "$expected")" != 700 ]; then
        fail "$what: $expected has mode $(mode_of "$expected"), not 700"
    else
        pass "$what: the game runs in $expected (mode 700)"
    fi
done << 'EOF'
no XDG_STATE_HOME|-|$H/.local/state/zentrove
an absolute XDG_STATE_HOME|$W/state|$W/state/zentrove
an empty XDG_STATE_HOME is ignored||$H/.local/state/zentrove
a relative XDG_STATE_HOME is ignored|rel/state|$H/.local/state/zentrove
EOF
[ -e "$CALLER/rel" ] && fail "a relative XDG_STATE_HOME made a directory in the caller's"
fresh
launch "$H" - --fullscreen
[ "$(mode_of "$H/.local")" = 700 ] && [ "$(mode_of "$H/.local/state")" = 700 ] \
    && pass "the parents it made are the player's alone" || fail "parents made with modes $(mode_of "$H/.local") $(mode_of "$H/.local/state")"

# ---- arguments go through unchanged ----
fresh
launch "$H" - --record "two words.rec" "" "*"
[ "$(sed -n 2p "$LOG")" = "[--record][two words.rec][][*]" ] && pass "arguments reach the game unchanged" \
    || fail "the game got $(sed -n 2p "$LOG")"

# ---- an existing directory keeps its mode ----
fresh
mkdir -p -m 755 "$H/.local/state/zentrove"
launch "$H" - && ran_in "$H/.local/state/zentrove" && [ "$(mode_of "$H/.local/state/zentrove")" = 755 ] \
    && pass "an existing state directory is used as it is" || fail "an existing state directory was not used as it is"

# ---- the one-time move of ~/.tarvikstate ----
fresh
echo "old scores" > "$H/.tarvikstate"
launch "$H" -
if [ -e "$H/.tarvikstate" ] || [ "$(cat "$H/.local/state/zentrove/.tarvikstate" 2> /dev/null)" != "old scores" ]; then
    fail "~/.tarvikstate was not moved into the state directory"
else
    pass "~/.tarvikstate moved into the state directory"
fi
echo "newer scores from a game started in ~" > "$H/.tarvikstate"
launch "$H" -
[ "$(cat "$H/.local/state/zentrove/.tarvikstate")" = "old scores" ] && [ -e "$H/.tarvikstate" ] \
    && pass "the move happens once: a state file already there is never replaced" \
    || fail "a second ~/.tarvikstate replaced the state directory's"

# ---- help and version are answered where the caller stands ----
for args in "--help" "--version" "--fullscreen -h"; do
    fresh
    echo "old scores" > "$H/.tarvikstate"
    # shellcheck disable=SC2086
    launch "$H" - $args
    if ran_in "$CALLER" && [ ! -e "$H/.local" ] && [ -e "$H/.tarvikstate" ]; then
        pass "$args: run in the caller's directory, nothing prepared or moved"
    else
        fail "$args: the state directory was prepared or the game ran elsewhere"
    fi
done
fresh
launch "$H" - --record -h
ran_in "$H/.local/state/zentrove" && pass "--record -h records into a file named -h" \
    || fail "--record -h was taken for help"

# ---- a state directory that cannot be made ----
fresh
touch "$WORK/state"
launch "$H" "$WORK/state"
status=$?
expected="zentrove: cannot create the directory for settings and scores $WORK/state/zentrove: Not a directory"
if [ "$status" = 1 ] && [ "$(cat "$WORK/err")" = "$expected" ] && [ ! -f "$LOG" ]; then
    pass "a state directory that cannot be made: one clear line, status 1, no game"
else
    fail "cannot-create case gave status $status, '$(cat "$WORK/err")', game started: $([ -f "$LOG" ] && echo yes || echo no)"
fi
fresh
launch - -
[ $? = 1 ] && grep -q "set HOME or XDG_STATE_HOME" "$WORK/err" && [ ! -f "$LOG" ] \
    && pass "no HOME and no XDG_STATE_HOME: a clear error" || fail "no HOME: $(cat "$WORK/err")"

[ "$faults" = 0 ] && { echo "all launcher checks passed"; exit 0; }
echo "$faults launcher checks failed"
exit 1
