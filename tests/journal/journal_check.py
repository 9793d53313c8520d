#!/usr/bin/env python3
"""Reads a child's answer journal as a person or another program would and
prints what it holds: "answers N right R hint H missed M bad B", then one
line per answer ("right cat", ...). A line is bad when it is not a whole
line of the journal's format. Exit 1 when the file has no heading.

  journal_check.py FILE
"""
import re
import sys

KINDS = {"answer": 11, "carried": 14, "carriedday": 12, "carriedmistake": 7, "restart": 5}
WHEN = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$")
DAY = re.compile(r"\d{4}-\d\d-\d\d$")


def main():
    data = open(sys.argv[1], "rb").read()
    lines = data.decode("utf-8", errors="replace").split("\n")
    if not lines[0].rstrip("\r") == "Quillmere answer journal\t1":
        print("no heading: " + lines[0][:60])
        return 1
    counts = {"right": 0, "hint": 0, "missed": 0}
    answers, bad = [], 0
    for line in lines[1:]:
        line = line.rstrip("\r")
        if not line or line.startswith("#"):
            continue
        f = line.split("\t")
        if f[0] not in KINDS or len(f) < KINDS[f[0]] or not WHEN.match(f[1]) or not DAY.match(f[2]):
            bad += 1
            continue
        if f[0] == "answer":
            if f[8] not in counts or f[6] not in ("letter", "word"):
                bad += 1
                continue
            counts[f[8]] += 1
            answers.append(f"{f[8]} {f[5]}")
    print(f"answers {len(answers)} right {counts['right']} hint {counts['hint']} missed {counts['missed']} bad {bad}")
    for a in answers:
        print(a)
    return 0


if __name__ == "__main__":
    sys.exit(main())
