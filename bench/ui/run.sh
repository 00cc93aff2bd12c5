#!/bin/bash
# Desktop program benchmark, under a virtual display: how soon the main
# window first paints, and a crawl of the generated site (bench/crawl)
# driven by the window against the same crawl by kestrow-cli, with the
# longest time the window's event loop was kept from running meanwhile.
#
#   bench/ui/run.sh [--pages N] [--reps N] [--port P] [--build DIR] [--keep]
#
# Builds kestrow and kestrow-cli in Release into DIR (default build-uibench/)
# and prints medians. The window's figures come from the program's own
# probe (KESTROW_PROBE_FILE, ui/app/responsiveness_probe.h).
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/../.." && pwd)
PAGES=2000 REPS=3 PORT=18093 SEED=7 KEEP=0
BUILD="$SRC/build-uibench"
while [ $# -gt 0 ]; do
    case "$1" in
        --pages) PAGES=$2; shift 2 ;;
        --reps) REPS=$2; shift 2 ;;
        --port) PORT=$2; shift 2 ;;
        --build) BUILD=$2; shift 2 ;;
        --keep) KEEP=1; shift ;;
        -h|--help) sed -n 2,12p "$0"; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

for tool in Xvfb:xvfb nginx:nginx python3:python3 curl:curl; do
    command -v "${tool%%:*}" >/dev/null || apt-get install -y --no-install-recommends "${tool##*:}" >/dev/null
done
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROW_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target kestrow kestrow-cli >/dev/null
GUI="$BUILD/ui/kestrow" CLI="$BUILD/cli/kestrow-cli"

WORK=$(mktemp -d /tmp/kestrow-uibench.XXXXXX)
chmod 755 "$WORK"
NGINX_PID="" XVFB_PID=""
cleanup() {
    for pid in $NGINX_PID $XVFB_PID; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    if [ "$KEEP" = 1 ]; then echo "kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

/usr/bin/python3 "$SRC/bench/crawl/gen_site.py" --out "$WORK/site" --pages "$PAGES" --seed "$SEED"
mkdir -p "$WORK/nginx"
sed -e "s|@ROOT@|$WORK/site|" -e "s|@PORT@|$PORT|" -e "s|@TMP@|$WORK/nginx|" -e "s|@RATE@|0|" \
    "$SRC/bench/crawl/nginx.conf" > "$WORK/nginx/nginx.conf"
nginx -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" -e "$WORK/nginx/error.log" &
NGINX_PID=$!
URL="http://127.0.0.1:$PORT/"
for _ in $(seq 50); do curl -fs -o /dev/null "$URL" && break; sleep 0.1; done

DISPLAY_NUMBER=94
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
sleep 1
export DISPLAY=":$DISPLAY_NUMBER" KESTROW_DATA_DIR="$SRC/data"

fresh_home() {  # dir: a home with the speed settings both front ends use
    rm -rf "$1"; mkdir -p "$1/.config/Brelant"
    printf '[Settings]\nConnections=4\nDownloadDelayMS=0\nParseBatch=0\nShow%%20Summary%%20On%%20Completion=false\nStart%%20MyKestrow=false\n' \
        > "$1/.config/Brelant/Kestrow 7.conf"
}
now_ms() { date +%s%3N; }
figure() { sed -n "s/^$1 //p" "$2"; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

: > "$WORK/cli.txt"; : > "$WORK/gui.txt"; : > "$WORK/delay.txt"; : > "$WORK/late.txt"; : > "$WORK/paint.txt"
for rep in $(seq "$REPS"); do
    # First paint of a window with nothing to do.
    fresh_home "$WORK/home-paint"
    rm -f "$WORK/paint-figures"
    HOME="$WORK/home-paint" KESTROW_PROBE_FILE="$WORK/paint-figures" "$GUI" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do [ -s "$WORK/paint-figures" ] && break; sleep 0.1; done
    kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
    figure first_paint_ms "$WORK/paint-figures" >> "$WORK/paint.txt"

    # The crawl by kestrow-cli.
    fresh_home "$WORK/home-cli"; rm -rf "$WORK/out-cli"
    start=$(now_ms)
    HOME="$WORK/home-cli" "$CLI" mirror "$URL" --dest "$WORK/out-cli" --depth -1 --quiet
    echo $(( $(now_ms) - start )) >> "$WORK/cli.txt"

    # The same project run by the window: from the start of its run to its end.
    fresh_home "$WORK/home-gui"; rm -rf "$WORK/out-gui"
    project="$WORK/gui-site.kprj"
    # A fresh project: no status, no counters (with bytes received a run would resume).
    sed -e "s|^Destination=.*|Destination=$WORK/out-gui/|" -e 's/^Status=.*/Status=0/' \
        -e 's/^\(Total Bytes\|Total Pages\|Total Resources\|Pages Saved\|Resources Saved\|Page Errors\|Resource Errors\)=.*/\1=0/' \
        "$WORK/home-cli/Documents/我的 Kestrow 方案/General/"*.kprj > "$project"
    rm -f "$WORK/gui-figures"
    HOME="$WORK/home-gui" KESTROW_PROBE_FILE="$WORK/gui-figures" KESTROW_PROBE_QUIT_AFTER_RUN=1 \
        timeout 600 "$GUI" "$project" /RUN_NOW >/dev/null 2>&1 || true
    started=$(figure run_started_ms "$WORK/gui-figures"); finished=$(figure run_finished_ms "$WORK/gui-figures")
    [ -n "$started" ] && [ -n "$finished" ] || { echo "the window's run did not end" >&2; cat "$WORK/gui-figures" >&2; exit 1; }
    echo $(( finished - started )) >> "$WORK/gui.txt"
    figure max_event_loop_delay_ms "$WORK/gui-figures" >> "$WORK/delay.txt"
    figure event_loop_delays_over_100ms "$WORK/gui-figures" >> "$WORK/late.txt"
    stored_cli=$(find "$WORK/out-cli" -type f | wc -l); stored_gui=$(find "$WORK/out-gui" -type f | wc -l)
    echo "rep $rep: cli $(tail -1 "$WORK/cli.txt") ms ($stored_cli files), window $(tail -1 "$WORK/gui.txt") ms ($stored_gui files)" >&2
done

cli=$(median < "$WORK/cli.txt"); gui=$(median < "$WORK/gui.txt")
echo "site: $PAGES pages; $REPS repetitions, medians"
printf '%-40s %10s\n' "first paint after launch (ms)" "$(median < "$WORK/paint.txt")"
printf '%-40s %10s\n' "crawl by kestrow-cli (ms)" "$cli"
printf '%-40s %10s\n' "crawl by the window (ms)" "$gui"
printf '%-40s %10s\n' "window / kestrow-cli" "$(awk -v g="$gui" -v c="$cli" 'BEGIN {printf "%.2f", g / c}')"
printf '%-40s %10s\n' "longest event-loop delay in a run (ms)" "$(sort -n "$WORK/delay.txt" | tail -1)"
printf '%-40s %10s\n' "event-loop delays over 100 ms" "$(awk '{s += $1} END {print s}' "$WORK/late.txt")"
