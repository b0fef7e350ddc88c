#!/usr/bin/env python3
"""Checks that every relative link of the given Markdown documents names a file or folder that
exists, relative to the document that holds it. Web and mail addresses and links inside the
document (#...) are left alone; a link's own "#part" is not checked.

  readme_links_test.py DOCUMENT...

Exits 1 and prints each broken link with its document and line.
"""
import os
import re
import sys

# [text](target) and ![picture](target), the target up to a blank or the closing parenthesis.
LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
OUTSIDE = re.compile(r"^(?:[a-z][a-z0-9+.-]*:|#)", re.I)


def broken_links(document):
    """The (line number, target) of each relative link of the document that names nothing."""
    folder = os.path.dirname(os.path.abspath(document))
    found = []
    in_code = False
    with open(document, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.lstrip().startswith("```"):
                in_code = not in_code
                continue
            if in_code:
                continue
            for target in LINK.findall(line):
                if OUTSIDE.match(target):
                    continue
                path = target.split("#", 1)[0]
                if not os.path.exists(os.path.join(folder, path)):
                    found.append((number, target))
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    problems = 0
    for document in sys.argv[1:]:
        for number, target in broken_links(document):
            print(f"{document}:{number}: {target} names no file")
            problems += 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
