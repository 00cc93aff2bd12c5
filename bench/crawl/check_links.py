#!/usr/bin/python3
"""Share of internal links in a mirrored copy that reach a stored file.

Parses href/src attributes and CSS url() in every stored .htm/.html/.css
file, resolves each relative to the file (percent-decoded, query and
fragment dropped), skips links to other hosts, and counts those that name an
existing local file (a folder counts if it holds index.html/index.htm).
Absolute http links to the benchmark host itself, and root-absolute paths,
count as not localised.

    check_links.py DIR --host 127.0.0.1:8089   -> prints "ok total"
"""
import argparse
import os
import re
import sys
from urllib.parse import unquote, urlsplit

ATTR = re.compile(r'''(?:href|src)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+))''', re.I)
# Kestrow's page-info footer names the page's original address on purpose;
# it is a provenance note, not a site link to localise.
PAGE_INFO = re.compile(r"<!--Kestrow Page Info-->.*?<!--/Kestrow Page Info-->", re.S)
CSS_URL = re.compile(r'''url\(\s*(?:"([^"]*)"|'([^']*)'|([^)'"\s]*))\s*\)''', re.I)


def links_in(text):
    text = PAGE_INFO.sub("", text)
    for rx in (ATTR, CSS_URL):
        for m in rx.finditer(text):
            yield m.group(1) or m.group(2) or m.group(3) or ""


def classify(link, host):
    """'skip', 'remote' (own host, not localised) or a local path string."""
    link = link.strip()
    if not link or link.startswith("#"):
        return "skip"
    parts = urlsplit(link)
    if parts.scheme in ("mailto", "javascript", "data", "tel"):
        return "skip"
    if parts.scheme or link.startswith("//"):
        return "remote" if parts.netloc == host else "skip"
    return unquote(parts.path)


def reaches(base_dir, path):
    if path == "":
        return True  # same document
    if path.startswith("/"):
        return False  # root-absolute: points outside the copy when browsed offline
    target = os.path.normpath(os.path.join(base_dir, path))
    if os.path.isfile(target):
        return True
    if os.path.isdir(target):
        return any(os.path.isfile(os.path.join(target, n)) for n in ("index.html", "index.htm"))
    return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dir")
    ap.add_argument("--host", required=True)
    a = ap.parse_args()
    ok = total = 0
    for dirpath, _, names in os.walk(a.dir):
        for n in names:
            if not n.lower().endswith((".htm", ".html", ".css")):
                continue
            full = os.path.join(dirpath, n)
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for link in links_in(text):
                kind = classify(link, a.host)
                if kind == "skip":
                    continue
                total += 1
                if kind != "remote" and reaches(dirpath, kind):
                    ok += 1
    print(ok, total)


if __name__ == "__main__":
    sys.exit(main())
