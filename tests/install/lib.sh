# Shared by the install tests: a failure message, a scratch folder, and a headless run of an
# installed game that must find its data in one given folder and log no error.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The environment a player's desktop gives, without the developer's data folder setting.
player_env=(env -u VELMORIN_DATA_DIR "XDG_DATA_DIRS=$scratch/xdg" "HOME=$scratch/home")

# run_installed GAME EXPECTED_DATA_DIR NAME EXPECTED_SCENE [game options...]
run_installed() {
    local game=$1 data=$2 name=$3 scene=$4
    shift 4
    local user=$scratch/user-$name
    (cd / && "${player_env[@]}" "$game" --headless --data-dir "$user" --seed 7 "$@" >"$scratch/$name.out" 2>&1) ||
        fail "$name: the game exited with $? ($(tail -5 "$scratch/$name.out"))"
    local log=$user/velmorin.log
    grep -qxF "game data from $data" "$log" || fail "$name: the data was not taken from $data: $(head -3 "$log")"
    grep -qxF "scene $scene" "$log" || fail "$name: the scene $scene was not reached"
    if grep -q '^error' "$log"; then fail "$name: error lines in the log: $(grep '^error' "$log")"; fi
    grep -q '^velmorin stopped after' "$log" || fail "$name: the run did not finish"
    echo "ok: $name"
}

# The first scenes and a transport level, each as a headless run.
play_first_scenes() {
    local game=$1 data=$2
    run_installed "$game" "$data" first-screen AdsConsentFirst --frames 300
    run_installed "$game" "$data" start-up MainMenuVelmorin --scene GameStart --frames 1200
    run_installed "$game" "$data" selection SelectionVelmorin --scene SelectionVelmorin --frames 300
    run_installed "$game" "$data" outfit Player_selection --scene Player_selection --frames 300
    run_installed "$game" "$data" transport PoliceCarTransportGameplay --scene PoliceCarTransportGameplay --frames 1800
}
