#!/usr/bin/python3
"""Share of internal links in a mirrored copy that reach a stored file.

Parses href/src attributes and CSS url() in every stored .htm/.html/.css
file, resolves each relative to the file (percent-decoded, query and
fragment dropped), skips links to other hosts, and counts those that name an
existing local file (a folder counts if it holds index.html/index.htm).
Absolute http links to the benchmark host itself, and root-absolute paths,
count as not localised.

    check_links.py DIR --host 127.0.0.1:8089   -> prints "ok total"

With --served ROOT (the folder the server serves as "/"), links whose target
the server does not have either are left out of the share: real sites link
to files that were never there (a package's pages naming archives or pages
it does not ship), and a copier cannot be blamed for those. A link that
reaches no stored file is resolved against its page's place on the server
(the copy's folder for the host stands for "/") and left out when the server
has no such file, nor a folder with an index.html. It then prints
"ok total missing": missing is the number of links left out, total those
counted.

    check_links.py DIR --host 127.0.0.1:8089 --served /tmp/site
    check_links.py DIR --host 127.0.0.1:8089 --served /tmp/site --explain
"""
import argparse
import os
import posixpath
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


def copy_root(dest, host):
    """The folder of the copy that stands for the server's "/".

    Copiers name it after the host in their own way (wget "host:port",
    httrack "host_port", Kestrow the host name alone); one that stores the
    site straight into the destination has none."""
    for name in (host, host.replace(":", "_"), host.replace(":", "+"), host.split(":")[0]):
        cand = os.path.join(dest, name)
        if os.path.isdir(cand):
            return cand
    return dest


def server_has(served, page_url_dir, link, host):
    """Whether the server holds the target of a link that reached no stored
    file: a file, or a folder with the index page nginx would send."""
    parts = urlsplit(link.strip())
    if parts.scheme or link.strip().startswith("//"):
        path = unquote(parts.path) or "/"
    else:
        path = unquote(parts.path)
        if not path.startswith("/"):
            path = posixpath.join(page_url_dir, path)
    path = posixpath.normpath(path)
    if path.startswith("/.."):
        return False
    target = os.path.join(served, path.lstrip("/"))
    if os.path.isfile(target):
        return True
    return os.path.isdir(target) and os.path.isfile(os.path.join(target, "index.html"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dir")
    ap.add_argument("--host", required=True)
    ap.add_argument("--served", help="folder the server serves as /: leave out links the server lacks")
    ap.add_argument("--explain", action="store_true", help="print a sentence instead of the numbers")
    a = ap.parse_args()
    root = copy_root(a.dir, a.host) if a.served else a.dir
    ok = total = missing = 0
    for dirpath, _, names in os.walk(a.dir):
        for n in names:
            if not n.lower().endswith((".htm", ".html", ".css")):
                continue
            full = os.path.join(dirpath, n)
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            rel = os.path.relpath(dirpath, root)
            page_url_dir = "/" if rel == "." else "/" + rel.replace(os.sep, "/")
            for link in links_in(text):
                kind = classify(link, a.host)
                if kind == "skip":
                    continue
                if kind != "remote" and reaches(dirpath, kind):
                    ok += 1
                    total += 1
                elif a.served and not server_has(a.served, page_url_dir, link, a.host):
                    missing += 1
                else:
                    total += 1
    if a.explain:
        share = 100.0 * ok / total if total else 0.0
        print("%.1f %% of internal links reach a stored file (%d of %d)" % (share, ok, total), end="")
        if a.served:
            print("; %d more links name files the server does not have and are left out" % missing)
        else:
            print()
    elif a.served:
        print(ok, total, missing)
    else:
        print(ok, total)


if __name__ == "__main__":
    sys.exit(main())
