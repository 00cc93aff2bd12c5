#!/bin/bash
# Crawl benchmark: Kestrow's whole mirror against wget, wget2 and httrack on
# the same sites, each served in turn by a private nginx on 127.0.0.1.
#
#   bench/crawl/run.sh [--site generated|narrow-tree|narrow-chain|postgresql|python|all] [--pages N]
#                      [--reps N] [--rep-limit S] [--port P] [--seed S] [--rate R]
#                      [--latency MS] [--conns N|default] [--cli PATH] [--only a,b] [--keep]
#
# --site takes one name, a comma list or "all" (default: generated). The
# generated site is made by gen_site.py (--pages, --seed); the narrow sites
# by gen_narrow.py (--pages): small pages that each bring few new links (a
# tree of four children a page, or a chain), where a copier is only as fast
# as its way from a stored page to its links' requests; the others are
# Debian documentation packages listed in sites.txt, installed when missing.
# Copiers: kestrow (unpaced parsing), kestrow-default (the default parse
# pacing), wget, wget2, httrack, and floor: a few-line Qt Core and libcurl
# program (floor/floor.cpp, built here) fetching just the addresses the
# kestrow run before it asked for, over as many connections, storing each
# body and nothing else (no parsing, no link conversion) - what the
# transfers, the stored files and the libraries alone cost here, peak memory
# included. A copier whose first run on a site takes longer than
# --rep-limit seconds (default 180) runs only once there.
# --conns sets the connections of kestrow, wget2 and floor (default 4);
# "default" leaves each at its own default (floor then takes kestrow's, 3).
# wget always uses one.
# --port defaults to 18089, or the next free port when that one is taken.
# --rate makes the server send at most R bytes a second per connection
# (nginx's limit_rate, e.g. 200k), as a slower server would: the copiers
# then wait for the network instead of keeping the processors busy.
# --latency MS puts a relay between the copiers and nginx (delay_proxy.py)
# that passes every byte MS milliseconds late each way, per connection, and
# makes each new connection wait a round trip, as a server that far away.
#
# Prints per site and copier the median wall time, CPU time, peak memory,
# files and bytes stored and the share of internal links that reach a stored
# file, then Kestrow's ratio to each other row.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/../.." && pwd)
PAGES=2000 REPS=3 PORT="" SEED=7 KEEP=0 REP_LIMIT=180 SITE=generated RATE=0 LATENCY=0 CONNS=4
ONLY="kestrow,kestrow-default,wget,wget2,httrack,floor"
CLI="$SRC/build-crawlbench/cli/kestrow-cli"
while [ $# -gt 0 ]; do
    case "$1" in
        --site) SITE=$2; shift 2 ;;
        --pages) PAGES=$2; shift 2 ;;
        --reps) REPS=$2; shift 2 ;;
        --rep-limit) REP_LIMIT=$2; shift 2 ;;
        --rate) RATE=$2; shift 2 ;;
        --latency) LATENCY=$2; shift 2 ;;
        --conns) CONNS=$2; shift 2 ;;
        --port) PORT=$2; shift 2 ;;
        --seed) SEED=$2; shift 2 ;;
        --cli) CLI=$2; shift 2 ;;
        --only) ONLY=$2; shift 2 ;;
        --keep) KEEP=1; shift ;;
        -h|--help) sed -n 2,39p "$0"; exit 0 ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done

# Documentation sites: name -> "package folder".
declare -A DOC_SITE
DOC_NAMES=()
while read -r name pkg folder; do
    case "$name" in ''|'#'*) continue ;; esac
    DOC_SITE[$name]="$pkg $folder"
    DOC_NAMES+=("$name")
done < "$HERE/sites.txt"

if [ "$SITE" = all ]; then
    SITES=(generated narrow-tree narrow-chain "${DOC_NAMES[@]}")
else
    IFS=, read -ra SITES <<< "$SITE"
fi
for s in "${SITES[@]}"; do
    case "$s" in generated|narrow-tree|narrow-chain) continue ;; esac
    [ -n "${DOC_SITE[$s]:-}" ] || {
        echo "unknown site: $s (generated, narrow-tree, narrow-chain, ${DOC_NAMES[*]}, all)" >&2; exit 2; }
done
IFS=, read -ra COPIERS <<< "$ONLY"
for name in "${COPIERS[@]}"; do
    case "$name" in kestrow|kestrow-default|wget|wget2|httrack|floor) ;;
        *) echo "unknown copier: $name" >&2; exit 2 ;; esac
done
case ",$ONLY," in *,floor,*)
    case ",$ONLY," in *,kestrow,*) ;; *) echo "floor fetches what kestrow asked for: add kestrow" >&2; exit 2 ;; esac ;;
esac

apt_install() {
    echo "installing: $*" >&2
    # Without recommends: a documentation package would bring its server.
    apt-get install -y --no-install-recommends "$@" >&2 ||
        { apt-get update >&2 && apt-get install -y --no-install-recommends "$@" >&2; }
}
install_missing() {
    local missing=()
    while read -r cmd pkg; do
        case "$cmd" in ''|'#'*) continue ;; esac
        command -v "$cmd" >/dev/null 2>&1 || [ -x "$cmd" ] || missing+=("$pkg")
    done < "$HERE/packages.txt"
    for s in "${SITES[@]}"; do
        case "$s" in generated|narrow-*) continue ;; esac
        read -r pkg folder <<< "${DOC_SITE[$s]}"
        [ -f "$folder/index.html" ] || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        apt_install "${missing[@]}"
    fi
}
install_missing
[ -x "$CLI" ] || { echo "kestrow-cli not found at $CLI (build it in Release or pass --cli)" >&2; exit 1; }
case "$CONNS" in default|[1-9]|[1-9][0-9]) ;; *) echo "--conns takes a number or default" >&2; exit 2 ;; esac

# The floor program, built beside the benchmark's kestrow-cli.
FLOOR="$SRC/build-crawlbench-floor/floor"
case ",$ONLY," in *,floor,*)
    { cmake -S "$HERE/floor" -B "$SRC/build-crawlbench-floor" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
        cmake --build "$SRC/build-crawlbench-floor" >/dev/null; } ||
        { echo "the floor program did not build (bench/crawl/floor)" >&2; exit 1; } ;;
esac

WORK=$(mktemp -d /tmp/kestrow-crawlbench.XXXXXX)
chmod 755 "$WORK"   # nginx workers started by root run as nobody
NGINX_PID="" RELAY_PID=""
stop_nginx() {
    if [ -n "$RELAY_PID" ]; then kill "$RELAY_PID" 2>/dev/null || true; wait "$RELAY_PID" 2>/dev/null || true; fi
    RELAY_PID=""
    if [ -n "$NGINX_PID" ]; then kill "$NGINX_PID" 2>/dev/null || true; wait "$NGINX_PID" 2>/dev/null || true; fi
    NGINX_PID=""
    rm -f "$WORK/nginx/nginx.pid"
}
cleanup() {
    stop_nginx
    if [ "$KEEP" = 1 ]; then echo "kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
if [ -z "$PORT" ]; then
    # Another benchmark may hold the usual port; take the next free one.
    PORT=18089
    while listening "$PORT"; do PORT=$((PORT + 1)); done
elif listening "$PORT"; then
    echo "port $PORT is busy" >&2; exit 1
fi
HOST="127.0.0.1:$PORT"
SERVER_PORT=$PORT
if [ "$LATENCY" != 0 ]; then
    # The copiers reach the relay; nginx listens on the next free port.
    SERVER_PORT=$((PORT + 1))
    while listening "$SERVER_PORT"; do SERVER_PORT=$((SERVER_PORT + 1)); done
fi

start_nginx() {  # root url
    mkdir -p "$WORK/nginx"
    sed -e "s|@ROOT@|$1|" -e "s|@PORT@|$SERVER_PORT|" -e "s|@TMP@|$WORK/nginx|" -e "s|@RATE@|$RATE|" \
        "$HERE/nginx.conf" > "$WORK/nginx/nginx.conf"
    nginx -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" -e "$WORK/nginx/error.log" &
    NGINX_PID=$!
    # nginx writes its pid file once it holds the port.
    for _ in $(seq 100); do
        [ -s "$WORK/nginx/nginx.pid" ] && { curl -fs -o /dev/null "$2" 2>/dev/null ||
            wget -q -O /dev/null "$2" 2>/dev/null; } && break
        kill -0 "$NGINX_PID" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$WORK/nginx/nginx.pid" ] && kill -0 "$NGINX_PID" 2>/dev/null ||
        { echo "nginx did not start (port $SERVER_PORT busy?)" >&2; NGINX_PID=""; exit 1; }
    [ "$LATENCY" = 0 ] && return
    /usr/bin/python3 "$HERE/delay_proxy.py" --listen "$PORT" --to "$SERVER_PORT" --delay-ms "$LATENCY" \
        > "$WORK/relay.out" 2>&1 &
    RELAY_PID=$!
    for _ in $(seq 100); do
        grep -q ready "$WORK/relay.out" 2>/dev/null && break
        kill -0 "$RELAY_PID" 2>/dev/null || break
        sleep 0.1
    done
    grep -q ready "$WORK/relay.out" || { echo "the delaying relay did not start" >&2; RELAY_PID=""; exit 1; }
}

# A documentation package as a web server would hold it: symbolic links
# (Debian points pages at shared script libraries elsewhere on the system)
# are followed, and pages Debian compressed are stored plain again, so that
# every relative link between pages names a file the server can send.
prepare_doc_site() {  # folder dest
    mkdir -p "$2"
    cp -rL "$1/." "$2/" 2> "$WORK/cp-errors.txt" ||
        echo "  some files of $1 could not be copied: $(head -c 300 "$WORK/cp-errors.txt")" >&2
    find "$2" -type f \( -name '*.html.gz' -o -name '*.htm.gz' -o -name '*.css.gz' \
        -o -name '*.js.gz' -o -name '*.txt.gz' -o -name '*.svg.gz' \) -print0 |
        while IFS= read -r -d '' f; do [ -e "${f%.gz}" ] || gunzip "$f"; done
}

run_copier() {  # name dest
    local name=$1 dest=$2
    case "$name" in
        kestrow|kestrow-default)
            # kestrow parses every waiting page at once; kestrow-default keeps
            # the default parse pacing, so the two rows show what it costs.
            # The whole-site template that takes files from this site only, as
            # the peers do: the default one also fetches a page's files from
            # other hosts, which the doc sites name and the bench cannot reach.
            local home="$WORK/home-$name" pace=(--parse-batch 0) conns=(--connections "$CONNS")
            local template="$SRC/data/Templates/[1-]整个网站/[2]仅本站文件.ktpl"
            [ "$name" = kestrow-default ] && pace=()
            [ "$CONNS" = default ] && conns=()
            rm -rf "$home"; mkdir -p "$home/.config"
            HOME="$home" XDG_CONFIG_HOME="$home/.config" KESTROW_DATA_DIR="$SRC/data" \
                "$CLI" mirror "$URL" --dest "$dest" --template "$template" --depth -1 --delay 0 \
                "${pace[@]}" "${conns[@]}" --quiet ;;
        wget)
            (cd "$dest" && wget -q -r -l inf -np -k -p -E "$URL") ;;
        wget2)
            local threads=(--max-threads="$CONNS")
            [ "$CONNS" = default ] && threads=()
            (cd "$dest" && wget2 -q -r -l 0 -np -k -p -E "${threads[@]}" --no-robots "$URL") ;;
        floor)
            # As many connections as kestrow used (its default, 3, when
            # --conns is "default").
            local n=$CONNS
            [ "$n" = default ] && n=3
            (cd "$dest" && "$FLOOR" "$WORK/floor.list" "$n") ;;
        httrack)
            # Pacing off as far as httrack allows: no connections-per-second or
            # transfer-rate cap (-%! lifts its built-in ceilings).
            httrack "$URL" -O "$dest" -q -Q -I0 -c4 -%c1000 -A1000000000 -%! -r9999 -s0 \
                "-*" "+$HOST/*" >/dev/null 2>&1 ;;
    esac
}

# The floor program's list: each address the kestrow run asked for, once,
# stored under its path (a folder address as its index.html; one with a
# query under its path and a number, so that every answer has a file).
floor_list() {
    sort -u "$WORK/nginx/access.log" | awk -v host="$HOST" '
        { path = $0; q = index(path, "?"); if (q) path = substr(path, 1, q - 1) "-" NR
          if (path ~ /\/$/) path = path "index.html"
          printf "http://%s%s\t.%s\n", host, $0, path }'
}

run_site() {  # site
    local site=$1 root label served=""
    if [ "$site" = generated ]; then
        root="$WORK/site"
        echo "generating $PAGES pages (seed $SEED) ..." >&2
        /usr/bin/python3 "$HERE/gen_site.py" --out "$root" --pages "$PAGES" --seed "$SEED"
        URL="http://$HOST/"
    elif [ "${site#narrow-}" != "$site" ]; then
        root="$WORK/site"
        echo "generating a narrow ${site#narrow-} of $PAGES pages ..." >&2
        /usr/bin/python3 "$HERE/gen_narrow.py" --out "$root" --shape "${site#narrow-}" --pages "$PAGES"
        URL="http://$HOST/p0.html"
    else
        local pkg folder version
        read -r pkg folder <<< "${DOC_SITE[$site]}"
        root="$WORK/site-$site"
        echo "copying $folder ($pkg) ..." >&2
        prepare_doc_site "$folder" "$root"
        served=$root
        URL="http://$HOST/index.html"
        version=$(dpkg-query -W -f '${Version}' "$pkg" 2>/dev/null || echo "?")
    fi
    local site_files site_bytes
    site_files=$(find "$root" -type f | wc -l)
    site_bytes=$(du -sb "$root" | cut -f1)
    if [ "$site" = generated ] || [ "${site#narrow-}" != "$site" ]; then
        label=$(printf "site: %s, %s pages, %s files, %s MB" "$site" "$PAGES" "$site_files" \
            "$(awk "BEGIN {printf \"%.1f\", $site_bytes / 1e6}")")
    else
        local pages largest
        pages=$(find "$root" -type f \( -name '*.html' -o -name '*.htm' \) | wc -l)
        largest=$(find "$root" -type f \( -name '*.html' -o -name '*.htm' \) -printf '%s\n' | sort -n | tail -1)
        label=$(printf "site: %s (%s %s, start /index.html): %s pages (largest %s MB), %s files, %s MB" \
            "$site" "$pkg" "$version" "$pages" "$(awk "BEGIN {printf \"%.1f\", $largest / 1e6}")" \
            "$site_files" "$(awk "BEGIN {printf \"%.1f\", $site_bytes / 1e6}")")
    fi
    [ "$RATE" = 0 ] || label="$label; server sends $RATE/s per connection"
    [ "$LATENCY" = 0 ] || label="$label; $LATENCY ms each way (relay)"
    label="$label; connections: $CONNS"

    start_nginx "$root" "$URL"
    local results="$WORK/results-$site.tsv" notes="$WORK/notes-$site.txt"
    : > "$results"; : > "$notes"
    declare -A once=()
    for rep in $(seq "$REPS"); do
        for name in "${COPIERS[@]}"; do
            [ -n "${once[$name]:-}" ] && continue
            dest="$WORK/out-$name"
            rm -rf "$dest"; mkdir -p "$dest"
            echo "$site rep $rep: $name ..." >&2
            [ "$name" = kestrow ] && : > "$WORK/nginx/access.log"
            status=0
            /usr/bin/time -v -o "$WORK/time-$name.txt" bash -c "$(declare -f run_copier); \
                WORK='$WORK' SRC='$SRC' CLI='$CLI' URL='$URL' HOST='$HOST' CONNS='$CONNS' FLOOR='$FLOOR' \
                run_copier $name '$dest'" \
                || status=$?
            [ "$status" = 0 ] || echo "  $name exited with $status" >&2
            [ "$name" = kestrow ] && floor_list > "$WORK/floor.list"
            # A doc site links to files it does not ship, so "some items
            # failed" (kestrow 3) and "the server answered an error" (wget 8,
            # a code wget2 shares) are what a whole copy ends with there;
            # links % shows whether a file the server has was missed.
            if [ -n "$served" ]; then
                case "$name:$status" in kestrow*:3|wget*:8) status=0 ;; esac
            fi
            # Count only the copy, not each tool's own bookkeeping.
            rm -rf "$dest/hts-cache" "$dest"/hts-*.txt "$dest/backblue.gif" "$dest/fade.gif" \
                "$dest/kestrow.ico" "$dest/renamelist.txt" "$dest/Start.desktop" "$dest/autorun.inf"
            files=$(find "$dest" -type f | wc -l)
            bytes=$(find "$dest" -type f -printf '%s\n' | awk '{s+=$1} END {print s+0}')
            missing=""
            if [ "$name" = floor ]; then
                ok=0 total=0   # stores the answers as they came: no links to count
            elif [ -n "$served" ]; then
                read -r ok total missing < <(/usr/bin/python3 "$HERE/check_links.py" "$dest" \
                    --host "$HOST" --served "$served")
            else
                read -r ok total < <(/usr/bin/python3 "$HERE/check_links.py" "$dest" --host "$HOST")
            fi
            /usr/bin/python3 - "$WORK/time-$name.txt" "$name" "$files" "$bytes" "$ok" "$total" "$status" \
                "$missing" >> "$results" <<'PY'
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
            if [ "$rep" = 1 ] && [ "$REPS" -gt 1 ]; then
                wall=$(tail -1 "$results" | cut -f2)
                if awk "BEGIN {exit !($wall > $REP_LIMIT)}"; then
                    once[$name]=1
                    printf "%s ran once: its first run took %.0f s (over --rep-limit %s)\n" \
                        "$name" "$wall" "$REP_LIMIT" >> "$notes"
                fi
            fi
        done
    done
    stop_nginx
    [ "$KEEP" = 1 ] || rm -rf "$root" "$WORK"/out-*

    /usr/bin/python3 - "$results" "$REPS" "$label" "$notes" <<'PY'
import statistics, sys
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1]) if l.strip()]
reps, label, notes = sys.argv[2], sys.argv[3], sys.argv[4]
by = {}
for r in rows:
    by.setdefault(r[0], []).append(r)
med = {}
for name, rs in by.items():
    m = lambda i, f=float: statistics.median(f(r[i]) for r in rs)
    ok, total = m(6), m(7)
    med[name] = dict(wall=m(1), cpu=m(2), rss=m(3) / 1024, files=m(4), mb=m(5) / 1e6,
                     links=100.0 * ok / total if total else 0.0,
                     fails=sum(r[8] != "0" for r in rs),
                     missing=m(9) if len(rs[0]) > 9 and rs[0][9] else None)
w = max([9] + [len(n) for n in med])
print("%s; %s repetitions, medians" % (label, reps))
print("%-*s %9s %9s %9s %7s %9s %8s %s" %
      (w, "copier", "wall s", "cpu s", "peak MB", "files", "MB", "links %", "failed runs"))
for name, v in med.items():
    links = "-" if name == "floor" else "%.1f" % v["links"]
    print("%-*s %9.2f %9.2f %9.1f %7d %9.1f %8s %d" %
          (w, name, v["wall"], v["cpu"], v["rss"], v["files"], v["mb"], links, v["fails"]))
gone = {n: v["missing"] for n, v in med.items() if v["missing"] is not None and n != "floor"}
if gone:
    print("links %: over internal links whose target the server has; left out as naming "
          "files the server lacks: " + ", ".join("%s %d" % (n, c) for n, c in gone.items()))
    print("failed runs: exits that report only error answers (kestrow 3, wget 8) do not count")
for line in open(notes):
    print(line.rstrip("\n"))
if "kestrow" in med:
    k = med["kestrow"]
    print("\nkestrow / peer (below 1 = kestrow uses less)")
    print("%-*s %9s %9s %9s" % (w, "peer", "wall", "cpu", "peak mem"))
    for name, v in med.items():
        if name == "kestrow":
            continue
        r = lambda a: k[a] / v[a] if v[a] else float("nan")
        f = lambda x: "%9.2f" % x if x >= 0.01 or x != x else "%9.4f" % x
        print("%-*s %s %s %s" % (w, name, f(r("wall")), f(r("cpu")), f(r("rss"))))
PY
}

first=1
for s in "${SITES[@]}"; do
    [ "$first" = 1 ] || echo
    first=0
    run_site "$s"
done
