#!/usr/bin/env python3
"""Writes a site with one huge page for the big-page memory benchmark.

    gen_big_page.py OUT [--mb 200] [--links 1160000] [--targets 1000]

OUT/linked.html  about --mb megabytes holding --links root-relative anchors, one a line
                 amid text, leading round-robin to --targets small pages
OUT/plain.html   the same size of paragraphs without a single link
OUT/items/iNNNNN.html  the small pages the anchors lead to

Line ends are LF only, as most servers send them: the copier's reading
turns them into CR LF, so the page it holds is a little larger than the
file.
"""
import argparse
import os

FILLER = "Plain words fill the row so that the page reaches its size: lorem ipsum dolor sit amet"


def write_linked(path, size, links, targets):
    # Each row is about size/links bytes: the filler is cut to fit.
    row_size = max(size // max(links, 1), 60)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("<html><head><title>A huge linked page</title></head>\n<body>\n")
        for n in range(links):
            target = n % targets
            head = f'<p>Row {n}: <a href="/items/i{target:05d}.html">item {target}</a> '
            fill = (FILLER * 4)[: max(row_size - len(head) - 5, 0)]
            out.write(head + fill + "</p>\n")
        out.write("</body></html>\n")


def write_plain(path, size):
    row = "<p>" + (FILLER + " ") * 2 + "</p>\n"
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("<html><head><title>A huge page without links</title></head>\n<body>\n")
        for _ in range(size // len(row)):
            out.write(row)
        out.write("</body></html>\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--mb", type=int, default=200)
    parser.add_argument("--links", type=int, default=1_160_000)
    parser.add_argument("--targets", type=int, default=1000)
    args = parser.parse_args()
    os.makedirs(os.path.join(args.out, "items"), exist_ok=True)
    size = args.mb * 1000 * 1000
    write_linked(os.path.join(args.out, "linked.html"), size, args.links, args.targets)
    write_plain(os.path.join(args.out, "plain.html"), size)
    for target in range(args.targets):
        with open(os.path.join(args.out, "items", f"i{target:05d}.html"), "w", encoding="ascii") as out:
            out.write(f"<html><head><title>Item {target}</title></head><body>Item {target}</body></html>\n")


if __name__ == "__main__":
    main()
