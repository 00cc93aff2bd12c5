#!/usr/bin/env python3
"""Peak memory of kestrow-cli copying one huge page, crawl and walk apart.

    bench/big_page/run.py [--cli PATH] [--mb 200] [--links 1160000] [--reps 1] [--keep]

Generates a site with gen_big_page.py (a page with --links anchors and one
of the same size with none), serves it with python3's http.server on
127.0.0.1 and mirrors each page with `kestrow-cli mirror` (depth 1, no
delay, every waiting page parsed at once). While a run goes, the process's
resident memory is read from /proc every 20 ms; the walk after the run
begins when the program says "Relinking to the web: ... (N)". Prints per
page the peak of the crawl and of the walk, the kernel's own peak (VmHWM),
the wall time and the page's size, and whether the stored page's links were
rewritten to the stored items. Nothing leaves the machine.
"""
import argparse
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.dirname(os.path.dirname(HERE))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def status_kb(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def mirror(cli, url, work, name):
    home = os.path.join(work, "home-" + name)
    dest = os.path.join(work, "dest-" + name)
    shutil.rmtree(home, ignore_errors=True)
    shutil.rmtree(dest, ignore_errors=True)
    os.makedirs(os.path.join(home, ".config"))
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               KESTROW_DATA_DIR=os.path.join(SRC, "data"))
    template = os.path.join(SRC, "data", "Templates", "[1-]整个网站", "[2]仅本站文件.ktpl")
    start = time.monotonic()
    proc = subprocess.Popen([cli, "mirror", url, "--dest", dest, "--template", template, "--depth", "1",
                             "--delay", "0", "--parse-batch", "0", "--connections", "4"],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    walk_began = threading.Event()
    lines = []

    def read_messages():
        for line in proc.stderr:
            lines.append(line.rstrip("\n"))
            if re.match(r"Relinking to the web: .*\(\d+\)$", line.strip()):
                walk_began.set()

    reader = threading.Thread(target=read_messages, daemon=True)
    reader.start()
    crawl_peak = walk_peak = hwm = 0
    while proc.poll() is None:
        rss = status_kb(proc.pid, "VmRSS")
        hwm = max(hwm, status_kb(proc.pid, "VmHWM") or 0)
        if rss is not None:
            if walk_began.is_set():
                walk_peak = max(walk_peak, rss)
            else:
                crawl_peak = max(crawl_peak, rss)
        time.sleep(0.02)
    wall = time.monotonic() - start
    reader.join(timeout=5)
    return {"rc": proc.returncode, "crawl": crawl_peak, "walk": walk_peak, "hwm": hwm, "wall": wall,
            "dest": dest, "messages": lines}


def stored_page(dest, name):
    for root, _, files in os.walk(dest):
        if name in files:
            return os.path.join(root, name)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default=os.path.join(SRC, "build-rel", "cli", "kestrow-cli"))
    parser.add_argument("--mb", type=int, default=200)
    parser.add_argument("--links", type=int, default=1_160_000)
    parser.add_argument("--reps", type=int, default=1)
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    if not os.access(args.cli, os.X_OK):
        sys.exit(f"kestrow-cli not found at {args.cli} (build it in Release or pass --cli)")

    work = tempfile.mkdtemp(prefix="kestrow-bigpage-")
    site = os.path.join(work, "site")
    subprocess.run([sys.executable, os.path.join(HERE, "gen_big_page.py"), site, "--mb", str(args.mb),
                    "--links", str(args.links)], check=True)
    port = free_port()
    server = subprocess.Popen([sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1",
                               "--directory", site], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        print(f"{'page':8} {'size':>9} {'crawl peak':>11} {'walk peak':>10} {'VmHWM':>9} {'wall':>7}  links rewritten")
        for name in ("linked", "plain"):
            page = os.path.join(site, name + ".html")
            for _ in range(args.reps):
                r = mirror(args.cli, f"http://127.0.0.1:{port}/{name}.html", work, name)
                stored = stored_page(r["dest"], name + ".html")
                rewritten = "-"
                if stored and name == "linked":
                    with open(stored, "rb") as f:
                        head = f.read(1 << 20)
                    rewritten = "yes" if b'href="items/i00001.html"' in head and b'href="/items/' not in head \
                        else "no"
                if r["rc"] != 0 or not stored:
                    print(f"{name}: exit {r['rc']}, stored page {'found' if stored else 'missing'}", file=sys.stderr)
                    print("\n".join(r["messages"][-20:]), file=sys.stderr)
                mb = 1024 * 1024
                print(f"{name:8} {os.path.getsize(page) / mb:7.1f}MB {r['crawl'] / 1024:9.1f}MB "
                      f"{r['walk'] / 1024:8.1f}MB {r['hwm'] / 1024:7.1f}MB {r['wall']:6.1f}s  {rewritten}")
    finally:
        server.terminate()
        server.wait()
        if args.keep:
            print("kept:", work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
