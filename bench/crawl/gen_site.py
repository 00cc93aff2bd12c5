#!/usr/bin/python3
"""Deterministic test site for the crawl benchmark.

Writes a static site of nested folders: HTML pages of 10-40 KB, each with
several images, a shared style sheet whose url() entries name images, tens of
links to other pages (many repeated) and links to query-string pages that
nginx maps to distinct files (view.html?id=N -> view-N.html).

    gen_site.py --out /tmp/site --pages 2000 --seed 7
"""
import argparse
import os
import random

WORDS = ("kestrel falcon hawk harrier merlin hobby osprey buzzard kite eagle "
         "feather wing talon perch glide hover stoop quarry moor heath ridge "
         "valley river meadow copse hedge field barn tower spire chapel").split()


def page_path(i, depth, fanout):
    """Folder of page i: nested depth levels, fanout folders per level."""
    parts = []
    n = i
    for _ in range(depth):
        parts.append("s%d" % (n % fanout))
        n //= fanout
    return "/" + "/".join(parts) + "/page-%d.html" % i


def text_block(rng, size):
    out = []
    total = 0
    while total < size:
        para = " ".join(rng.choice(WORDS) for _ in range(rng.randint(40, 90)))
        out.append("<p>%s</p>\n" % para)
        total += len(para) + 8
    return "".join(out)


def fake_png(rng, size):
    head = b"\x89PNG\r\n\x1a\n"
    return head + rng.randbytes(size - len(head))


def rel(from_path, to_path):
    return os.path.relpath(to_path, os.path.dirname(from_path) or "/")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--pages", type=int, default=2000)
    ap.add_argument("--images", type=int, default=0, help="0: pages/4")
    ap.add_argument("--query-pages", type=int, default=0, help="0: pages/10")
    ap.add_argument("--links", type=int, default=30, help="links per page")
    ap.add_argument("--imgs-per-page", type=int, default=5)
    ap.add_argument("--min-kb", type=int, default=10)
    ap.add_argument("--max-kb", type=int, default=40)
    ap.add_argument("--depth", type=int, default=3)
    ap.add_argument("--fanout", type=int, default=4)
    ap.add_argument("--seed", type=int, default=7)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    n_img = a.images or max(4, a.pages // 4)
    n_query = a.query_pages or max(2, a.pages // 10)
    n_css = 4

    def write(path, data):
        full = os.path.join(a.out, path.lstrip("/"))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        mode = "wb" if isinstance(data, bytes) else "w"
        with open(full, mode) as f:
            f.write(data)

    imgs = ["/img/i%d/pic-%d.png" % (k % 8, k) for k in range(n_img)]
    for p in imgs:
        write(p, fake_png(rng, rng.randint(800, 6000)))

    css = ["/css/theme-%d.css" % k for k in range(n_css)]
    for c in css:
        rules = []
        for k in range(12):
            rules.append(".b%d { background: url(%s) no-repeat; }\n"
                         % (k, rel(c, rng.choice(imgs))))
        rules.append('.hero { background-image: url("%s"); }\n' % rng.choice(imgs))
        write(c, "body { font: 14px sans-serif; }\n" + "".join(rules))

    pages = [page_path(i, a.depth, a.fanout) for i in range(a.pages)]
    pages[0] = "/index.html"

    def body_links(me):
        # A few favourite targets repeated on every page, plus random ones.
        favs = pages[:8]
        out = []
        for k in range(a.links):
            tgt = favs[k % len(favs)] if k % 3 == 0 else rng.choice(pages)
            href = rel(me, tgt) if rng.random() < 0.7 else tgt
            out.append('<li><a href="%s">%s</a></li>' % (href, rng.choice(WORDS)))
        for _ in range(3):
            out.append('<li><a href="/q/view.html?id=%d">item</a></li>'
                       % rng.randrange(n_query))
        out.append('<li><a href="http://external.invalid/x.html">out</a></li>')
        return "\n".join(out)

    def render(me, title, extra=""):
        size = rng.randint(a.min_kb, a.max_kb) * 1024
        head = ('<!DOCTYPE html>\n<html><head><meta charset="utf-8">'
                '<title>%s</title>\n<link rel="stylesheet" href="%s">\n</head><body>\n'
                % (title, rel(me, rng.choice(css))))
        imgs_html = "".join('<img src="%s" alt="">\n' % (rel(me, rng.choice(imgs)))
                            for _ in range(a.imgs_per_page))
        links = "<ul>\n%s\n</ul>\n" % body_links(me)
        fixed = len(head) + len(imgs_html) + len(links) + len(extra) + 20
        return (head + imgs_html + links + extra
                + text_block(rng, max(0, size - fixed)) + "</body></html>\n")

    for i, p in enumerate(pages):
        write(p, render(p, "Page %d" % i))
    for q in range(n_query):
        me = "/q/view.html"
        extra = '<p><a href="view.html?id=%d">next</a></p>\n' % ((q + 1) % n_query)
        write("/q/view-%d.html" % q, render(me, "Item %d" % q, extra))


if __name__ == "__main__":
    main()
