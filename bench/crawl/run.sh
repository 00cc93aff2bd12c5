#!/bin/bash
# Crawl benchmark: Kestrow's whole mirror against wget, wget2 and httrack on
# the same generated site, served by a private nginx on 127.0.0.1.
#
#   bench/crawl/run.sh [--pages N] [--reps N] [--port P] [--seed S]
#                      [--cli PATH] [--only a,b] [--keep]
#
# Prints per copier the median wall time, CPU time, peak memory, files and
# bytes stored and the share of internal links that reach a stored file, then
# Kestrow's ratio to each peer.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/../.." && pwd)
PAGES=2000 REPS=3 PORT=18089 SEED=7 KEEP=0
ONLY="kestrow,wget,wget2,httrack"
CLI="$SRC/build-crawlbench/cli/kestrow-cli"
while [ $# -gt 0 ]; do
    case "$1" in
        --pages) PAGES=$2; shift 2 ;;
        --reps) REPS=$2; shift 2 ;;
        --port) PORT=$2; shift 2 ;;
        --seed) SEED=$2; shift 2 ;;
        --cli) CLI=$2; shift 2 ;;
        --only) ONLY=$2; shift 2 ;;
        --keep) KEEP=1; shift ;;
        -h|--help) sed -n 2,10p "$0"; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

install_missing() {
    local missing=()
    while read -r cmd pkg; do
        case "$cmd" in ''|'#'*) continue ;; esac
        command -v "$cmd" >/dev/null 2>&1 || [ -x "$cmd" ] || missing+=("$pkg")
    done < "$HERE/packages.txt"
    if [ ${#missing[@]} -gt 0 ]; then
        echo "installing: ${missing[*]}" >&2
        apt-get install -y "${missing[@]}" >&2
    fi
}
install_missing
[ -x "$CLI" ] || { echo "kestrow-cli not found at $CLI (build it in Release or pass --cli)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/kestrow-crawlbench.XXXXXX)
chmod 755 "$WORK"   # nginx workers started by root run as nobody
NGINX_PID=""
cleanup() {
    if [ -n "$NGINX_PID" ]; then kill "$NGINX_PID" 2>/dev/null || true; wait "$NGINX_PID" 2>/dev/null || true; fi
    if [ "$KEEP" = 1 ]; then echo "kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

echo "generating $PAGES pages (seed $SEED) ..." >&2
/usr/bin/python3 "$HERE/gen_site.py" --out "$WORK/site" --pages "$PAGES" --seed "$SEED"
SITE_FILES=$(find "$WORK/site" -type f | wc -l)
SITE_BYTES=$(du -sb "$WORK/site" | cut -f1)

mkdir -p "$WORK/nginx"
sed -e "s|@ROOT@|$WORK/site|" -e "s|@PORT@|$PORT|" -e "s|@TMP@|$WORK/nginx|" \
    "$HERE/nginx.conf" > "$WORK/nginx/nginx.conf"
nginx -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" -e "$WORK/nginx/error.log" &
NGINX_PID=$!
HOST="127.0.0.1:$PORT"
URL="http://$HOST/"
for _ in $(seq 50); do
    curl -fs -o /dev/null "$URL" 2>/dev/null || wget -q -O /dev/null "$URL" 2>/dev/null && break
    sleep 0.1
done
kill -0 "$NGINX_PID" 2>/dev/null || { echo "nginx did not start (port $PORT busy?)" >&2; NGINX_PID=""; exit 1; }

run_copier() {  # name dest
    local name=$1 dest=$2
    case "$name" in
        kestrow)
            local home="$WORK/home-kestrow"
            rm -rf "$home"; mkdir -p "$home/.config"
            HOME="$home" XDG_CONFIG_HOME="$home/.config" KESTROW_DATA_DIR="$SRC/data" \
                "$CLI" mirror "$URL" --dest "$dest" --depth -1 --delay 0 --parse-batch 0 --connections 4 --quiet ;;
        wget)
            (cd "$dest" && wget -q -r -l inf -np -k -p -E "$URL") ;;
        wget2)
            (cd "$dest" && wget2 -q -r -l 0 -np -k -p -E --max-threads=4 --no-robots "$URL") ;;
        httrack)
            # Pacing off as far as httrack allows: no connections-per-second or
            # transfer-rate cap (-%! lifts its built-in ceilings).
            httrack "$URL" -O "$dest" -q -Q -I0 -c4 -%c1000 -A1000000000 -%! -r9999 -s0 \
                "-*" "+$HOST/*" >/dev/null 2>&1 ;;
    esac
}

RESULTS="$WORK/results.tsv"
: > "$RESULTS"
IFS=, read -ra COPIERS <<< "$ONLY"
for rep in $(seq "$REPS"); do
    for name in "${COPIERS[@]}"; do
        dest="$WORK/out-$name"
        rm -rf "$dest"; mkdir -p "$dest"
        echo "rep $rep: $name ..." >&2
        status=0
        /usr/bin/time -v -o "$WORK/time-$name.txt" bash -c "$(declare -f run_copier); \
            WORK='$WORK' SRC='$SRC' CLI='$CLI' URL='$URL' HOST='$HOST' run_copier $name '$dest'" \
            || status=$?
        [ "$status" = 0 ] || echo "  $name exited with $status" >&2
        # Count only the copy, not each tool's own bookkeeping.
        rm -rf "$dest/hts-cache" "$dest"/hts-*.txt "$dest/backblue.gif" "$dest/fade.gif" \
            "$dest/kestrow.ico" "$dest/renamelist.txt" "$dest/Start.desktop" "$dest/autorun.inf"
        files=$(find "$dest" -type f | wc -l)
        bytes=$(find "$dest" -type f -printf '%s\n' | awk '{s+=$1} END {print s+0}')
        read -r ok total < <(/usr/bin/python3 "$HERE/check_links.py" "$dest" --host "$HOST")
        /usr/bin/python3 - "$WORK/time-$name.txt" "$name" "$files" "$bytes" "$ok" "$total" "$status" >> "$RESULTS" <<'PY'
import sys
t = {}
for line in open(sys.argv[1]):
    k, _, v = line.strip().rpartition(": ")
    t[k] = v
def secs(s):
    p = [float(x) for x in s.split(":")]
    return sum(x * 60 ** i for i, x in enumerate(reversed(p)))
wall = secs(t["Elapsed (wall clock) time (h:mm:ss or m:ss)"])
cpu = float(t["User time (seconds)"]) + float(t["System time (seconds)"])
rss = int(t["Maximum resident set size (kbytes)"])
print("\t".join([sys.argv[2], "%.3f" % wall, "%.3f" % cpu, str(rss)] + sys.argv[3:]))
PY
    done
done

/usr/bin/python3 - "$RESULTS" "$PAGES" "$REPS" "$SITE_FILES" "$SITE_BYTES" <<'PY'
import statistics, sys
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1]) if l.strip()]
pages, reps, site_files, site_bytes = sys.argv[2:6]
by = {}
for r in rows:
    by.setdefault(r[0], []).append(r)
med = {}
for name, rs in by.items():
    m = lambda i, f=float: statistics.median(f(r[i]) for r in rs)
    ok, total = m(6), m(7)
    med[name] = dict(wall=m(1), cpu=m(2), rss=m(3) / 1024, files=m(4), mb=m(5) / 1e6,
                     links=100.0 * ok / total if total else 0.0,
                     fails=sum(r[8] != "0" for r in rs))
print("site: %s pages, %s files, %.1f MB; %s repetitions, medians" %
      (pages, site_files, int(site_bytes) / 1e6, reps))
print("%-9s %9s %9s %9s %7s %9s %8s %s" %
      ("copier", "wall s", "cpu s", "peak MB", "files", "MB", "links %", "failed runs"))
for name, v in med.items():
    print("%-9s %9.2f %9.2f %9.1f %7d %9.1f %8.1f %d" %
          (name, v["wall"], v["cpu"], v["rss"], v["files"], v["mb"], v["links"], v["fails"]))
if "kestrow" in med:
    k = med["kestrow"]
    print("\nkestrow / peer (below 1 = kestrow uses less)")
    print("%-9s %9s %9s %9s" % ("peer", "wall", "cpu", "peak mem"))
    for name, v in med.items():
        if name == "kestrow":
            continue
        r = lambda a: k[a] / v[a] if v[a] else float("nan")
        print("%-9s %9.2f %9.2f %9.2f" % (name, r("wall"), r("cpu"), r("rss")))
PY
