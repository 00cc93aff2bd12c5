#!/usr/bin/env python3
"""Generates a narrow site for the crawl benchmark: small pages that each
bring few new links, so a copier is only as fast as its path from a stored
page to its links' requests.

  tree:  page i links its four children (4i+1 .. 4i+4), its parent and the top,
         as a blog's pagination or a forum's threads do.
  chain: page i links the next page and the top: one new address at a time.

Pages are p0.html .. p<N-1>.html in --out; the start is p0.html.
"""
import argparse
import os


def page(number, links):
    anchors = " ".join(f'<a href="p{target}.html">page {target}</a>' for target in links)
    filler = "<p>" + "Some text of this page. " * 20 + "</p>"
    return (f"<!DOCTYPE html><html><head><title>Page {number}</title></head>"
            f"<body><h1>Page {number}</h1><nav>{anchors}</nav>{filler}</body></html>")


def links_of(shape, number, pages):
    if shape == "chain":
        following = [number + 1] if number + 1 < pages else []
        return [0] + following
    children = [child for child in range(4 * number + 1, 4 * number + 5) if child < pages]
    return [0, max(0, (number - 1) // 4)] + children


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--shape", choices=("tree", "chain"), required=True)
    ap.add_argument("--pages", type=int, default=2000)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for number in range(args.pages):
        with open(os.path.join(args.out, f"p{number}.html"), "w") as out:
            out.write(page(number, links_of(args.shape, number, args.pages)))


if __name__ == "__main__":
    main()
