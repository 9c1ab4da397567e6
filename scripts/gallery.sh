#!/usr/bin/env bash
# Renders every screen a player can reach, at 1280x720, 2560x1440 and a phone's
# 844x390 at 3x (2532x1170 pixels), into one folder with a contact sheet (index.html):
#
#   scripts/gallery.sh [OUT]        OUT defaults to build/gallery/ (emptied first)
#
# Each picture comes from the real game on the off-screen video driver, driven by a
# play script (scripts/gallery/*.play, see app/commands/PlayScript.h): the scripted
# input a player would give, waits for what the screen shows, and named shots. Every
# run gets a fresh temporary data folder, so the player's own profile is never
# touched. The states that take a long road are reached as a tester would:
#  - the first session (boot, coaching, the scripted matches, the selection and its
#    panels, the developer panel) is played at each size; the profile it leaves at
#    1280x720 (past the scripted matches) starts every other run;
#  - the match making needs a service the game can reach: a small HTTP server on
#    127.0.0.1 answers the geolocation, and serves a remote configuration that makes
#    the hero trial due at the next match (offer-try);
#  - the boss fight and the win are the autopilot's (--autoplay), on the first seed
#    of BOSS_SEEDS that brings a boss and a win;
#  - the track's offers: the developer panel's "Set level" puts the track on the
#    first step of each kind of prize (read from content/configs/progressionmap.json),
#    and the autopilot's kills finish it;
#  - the adverts: --preview-advert interstitial, the app-open advert by sending the
#    game to the background and back, the rewarded video through the revive offer.
#
# Runs JOBS captures at once (default 4) with the release build (built when missing;
# GB_GALLERY_BIN names another binary). Prints the wall time; a scene that fails
# keeps its failed-<scene>@<size>.png and log in OUT/logs/, and the script exits 1.
# Pictures are named <shot>@<size>.png; the phone's size is written 844x390x3.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-build/gallery}
jobs=${JOBS:-4}
bin=${GB_GALLERY_BIN:-build/release/app/gillblade}
boss_seeds=${BOSS_SEEDS:-"1 3 2 5 4 6"}
started=$(date +%s%N)

if [[ ! -x $bin ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target gillblade -j3
fi
bin=$(realpath "$bin")
command -v python3 >/dev/null || { echo "gallery: python3 is needed (the local server, the sheet)" >&2; exit 2; }

rm -rf "$out"
mkdir -p "$out/logs"
out=$(realpath "$out")
work=$(mktemp -d /tmp/gb-gallery.XXXXXX)  # no spaces in its path: the run queue splits at them
server_pid=
cleanup() {
    [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The software renderer draws into the driver's frame buffer, not a GL texture.
export SDL_FRAMEBUFFER_ACCELERATION=0

# --- the local services: geolocation and the remote configuration -------------------
mkdir -p "$work/www"
echo '{"status": "success", "country": "Norway", "countryCode": "NO"}' >"$work/www/geolocation"
echo '{"offerInfo": {"sessions": [3], "stepOutSession": 1}}' >"$work/www/trial-config"
python3 - "$work/www" "$work/port" >"$work/server.log" 2>&1 <<'EOF' &
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
with open(sys.argv[2] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os; os.rename(sys.argv[2] + ".tmp", sys.argv[2])
server.serve_forever()
EOF
server_pid=$!
for _ in $(seq 50); do [[ -s $work/port ]] && break; sleep 0.1; done
[[ -s $work/port ]] || { echo "gallery: the local server did not start" >&2; cat "$work/server.log" >&2; exit 2; }
service="http://127.0.0.1:$(cat "$work/port")"

# --- the track's first step of each kind (0 hero, 1 glove, 2 map) --------------------
# "Set level N" puts the track on step N-1 (counted from 0); the first step is never
# one it can set.
track_level() {
    python3 - "$1" <<'EOF'
import json, sys
steps = json.load(open("content/configs/progressionmap.json"))["ListProgressUnlockInOrder"]
kind = int(sys.argv[1])
print(next((i + 1 for i, s in enumerate(steps) if i >= 1 and s["type"] == kind and s["id"]), ""))
EOF
}

sizes=("1280x720:1280:720" "2560x1440:2560:1440" "844x390x3:2532:1170")

# run_scene SCENE SIZE-SPEC TEMPLATE -- runs one capture; the shots land in $out as
# NAME@SIZE.png. The scene's options (settings, command line, script) come from below.
run_scene() {
    local scene=$1 spec=$2 template=$3
    local label=${spec%%:*} wh=${spec#*:}
    local w=${wh%%:*} h=${wh#*:}
    local dir script extra=() settings='"adFillRate": 1' seeds=1
    dir=$(mktemp -d "$work/run.XXXXXX")
    [[ $template == - ]] && template=
    script=$root/scripts/gallery/$scene.play
    case $scene in
        match) settings+=", \"geolocationUrl\": \"$service/geolocation\"" ;;
        offer-try) settings+=", \"remoteConfigUrl\": \"$service/trial-config\"" ;;
        adverts) extra=(--preview-advert interstitial) ;;
        boss-fight) extra=(--autoplay); seeds=$boss_seeds ;;
        offer-hero | offer-glove | offer-map)
            local kind=${scene#offer-} type level
            case $kind in hero) type=0 ;; glove) type=1 ;; map) type=2 ;; esac
            level=$(track_level "$type")
            if [[ -z $level ]]; then
                echo "$scene@$label: the track has no $kind step the developer panel can set" >"$out/logs/$scene@$label.log"
                return 1
            fi
            sed "s/@LEVEL@/$level/g; s/@KIND@/$kind/g" "$root/scripts/gallery/offer-track.play" >"$dir/offer.play"
            script=$dir/offer.play
            extra=(--autoplay)
            ;;
    esac
    local rc=1 seed start=$SECONDS
    for seed in $seeds; do
        # Every try starts from the same profile, never from the one before it.
        rm -rf "$dir/data" "$dir/shots"
        mkdir -p "$dir/data" "$dir/shots"
        [[ -n $template ]] && cp "$template"/profile.db* "$dir/data/"
        echo "{$settings, \"windowWidth\": $w, \"windowHeight\": $h}" >"$dir/data/settings.json"
        if "$bin" --data-dir "$dir/data" play --seed "$seed" "${extra[@]}" --script "$script" --shots "$dir/shots" \
            >"$out/logs/$scene@$label.log" 2>&1; then
            rc=0
            break
        fi
    done
    # The game's own log, for a run that went wrong.
    [[ -f $dir/data/gillblade.log ]] && cp "$dir/data/gillblade.log" "$out/logs/$scene@$label.game.log"
    for f in "$dir/shots"/*.png; do
        [[ -e $f ]] || continue
        local name
        name=$(basename "$f" .png)
        [[ $name == failed ]] && name=failed-$scene
        mv "$f" "$out/$name@$label.png"
    done
    # The first session's profile starts the others (its store only: settings are per run).
    [[ $scene == first-session ]] && mkdir -p "$work/template-$label" && cp "$dir/data"/profile.db* "$work/template-$label/"
    rm -rf "$dir"
    if ((rc != 0)); then
        echo "gallery: $scene at $label failed (see $out/logs/$scene@$label.log)" >&2
        return 1
    fi
    echo "gallery: $scene at $label ($((SECONDS - start)) s)"
}
export -f run_scene track_level
export out work root bin service boss_seeds

failed=0
# The first session at 1280x720 comes first: the profile it leaves starts every other
# run. Then one queue of JOBS at once, the longest runs first (the big sizes' first
# sessions), so no slot waits for a straggler at the end.
run_scene first-session "${sizes[0]}" "" || failed=1
template=$work/template-1280x720
[[ -d $template ]] || { echo "gallery: no profile from the first session; the other scenes need it" >&2; exit 1; }
# The longest first (the boss fight may take more than one seed).
scenes=(boss-fight match offer-hero offer-glove offer-map offer-try adverts)
# One run a line: scene, size, template ("-": none).
{
    for spec in "${sizes[@]:1}"; do echo "first-session $spec -"; done
    for scene in "${scenes[@]}"; do
        for spec in "${sizes[@]:1}" "${sizes[0]}"; do echo "$scene $spec $template"; done
    done
} | xargs -P "$jobs" -L 1 bash -c 'run_scene "$0" "$1" "$2"' || failed=1

# --- the contact sheet ------------------------------------------------------------------
python3 "$root/scripts/gallery/sheet.py" "$out" "$root/scripts/gallery" "${sizes[@]}"

elapsed_ms=$((($(date +%s%N) - started) / 1000000))
count=$(find "$out" -maxdepth 1 -name '*.png' ! -name 'failed-*' | wc -l)
printf 'gallery: %d pictures in %s/index.html, %d.%d s wall\n' "$count" "$out" $((elapsed_ms / 1000)) $((elapsed_ms % 1000 / 100))
exit "$failed"
