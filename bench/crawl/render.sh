#!/bin/bash
# Rendering benchmark: the generated site (gen_site.py, 2,000 pages by
# default) mirrored by kestrow-cli with and without --render, served by a
# private nginx on 127.0.0.1.
#
#   bench/crawl/render.sh [--pages N] [--seed S] [--port P] [--cli PATH] [--keep]
#
# Prints per mode the wall time, pages stored, pages a second, the peak
# memory of kestrow-cli alone, and the peak of kestrow-cli with every
# process it started (the renderers and their browser engine processes),
# sampled every 100 ms from /proc. kestrow-cli is built in Release beside
# kestrow-render (the default --cli is build-rel/cli/kestrow-cli).
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/../.." && pwd)
PAGES=2000 SEED=7 PORT="" KEEP=0
CLI="$SRC/build-rel/cli/kestrow-cli"
while [ $# -gt 0 ]; do
    case "$1" in
        --pages) PAGES=$2; shift 2 ;;
        --seed) SEED=$2; shift 2 ;;
        --port) PORT=$2; shift 2 ;;
        --cli) CLI=$2; shift 2 ;;
        --keep) KEEP=1; shift ;;
        -h|--help) sed -n 2,12p "$0"; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done
[ -x "$CLI" ] || { echo "kestrow-cli not found at $CLI" >&2; exit 1; }
command -v nginx >/dev/null || { echo "nginx is needed (bench/crawl/packages.txt)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/kestrow-renderbench.XXXXXX)
chmod 755 "$WORK"
NGINX_PID=""
cleanup() {
    [ -n "$NGINX_PID" ] && { kill "$NGINX_PID" 2>/dev/null || true; wait "$NGINX_PID" 2>/dev/null || true; }
    if [ "$KEEP" = 1 ]; then echo "kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
if [ -z "$PORT" ]; then
    PORT=18189
    while listening "$PORT"; do PORT=$((PORT + 1)); done
fi

python3 "$HERE/gen_site.py" --out "$WORK/site" --pages "$PAGES" --seed "$SEED" >/dev/null
mkdir -p "$WORK/nginx"
sed -e "s|@ROOT@|$WORK/site|" -e "s|@PORT@|$PORT|" -e "s|@TMP@|$WORK/nginx|" -e "s|@RATE@|0|" \
    "$HERE/nginx.conf" > "$WORK/nginx/nginx.conf"
nginx -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" -e "$WORK/nginx/error.log" &
NGINX_PID=$!
for _ in $(seq 100); do listening "$PORT" && break; sleep 0.1; done
URL="http://127.0.0.1:$PORT/"

# Resident kilobytes of pid and of pid with all its descendants.
tree_rss() {
    local root=$1 total=0 own=0
    local -A parent
    while read -r pid ppid; do parent[$pid]=$ppid; done < <(ps -e -o pid=,ppid=)
    for pid in "${!parent[@]}"; do
        local p=$pid inside=0
        while [ -n "$p" ] && [ "$p" != 0 ] && [ "$p" != 1 ]; do
            [ "$p" = "$root" ] && { inside=1; break; }
            p=${parent[$p]:-}
        done
        [ $inside = 1 ] || continue
        local kb
        kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        total=$((total + ${kb:-0}))
        [ "$pid" = "$root" ] && own=${kb:-0}
    done
    echo "$own $total"
}

run_mode() {  # name extra-args...
    local name=$1; shift
    local home="$WORK/home-$name" dest="$WORK/copy-$name/"
    mkdir -p "$home"
    local start end peak_own=0 peak_all=0
    start=$(date +%s.%N)
    HOME="$home" XDG_CONFIG_HOME="$home/.config" KESTROW_DATA_DIR="$SRC/data" \
        "$CLI" mirror "$URL" --dest "$dest" --depth -1 --delay 0 --parse-batch 0 --connections 8 --quiet "$@" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" &
    local pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        read -r own all < <(tree_rss "$pid")
        [ "${own:-0}" -gt "$peak_own" ] && peak_own=$own
        [ "${all:-0}" -gt "$peak_all" ] && peak_all=$all
        sleep 0.1
    done
    wait "$pid" || { echo "$name: kestrow-cli failed, see $WORK/$name.err" >&2; KEEP=1; }
    end=$(date +%s.%N)
    local pages rendered=0 unrendered
    pages=$(find "$dest" -name '*.htm*' | wc -l)
    # A page that could not be rendered is said in the log, with why.
    unrendered=$(grep -c 'not rendered' "$WORK/$name.err" || true)
    [ "$name" = render ] && rendered=$((pages - unrendered))
    awk -v n="$name" -v s="$start" -v e="$end" -v p="$pages" -v r="$rendered" -v o="$peak_own" -v a="$peak_all" \
        'BEGIN { w = e - s; printf "%-10s %8.1f s %6d pages %6d rendered %7.1f pages/s %8.1f MB cli %8.1f MB all\n",
                 n, w, p, r, p / w, o / 1024, a / 1024 }'
}

echo "site: $PAGES generated pages at $URL"
run_mode plain
run_mode render --render
