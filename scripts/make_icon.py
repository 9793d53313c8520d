#!/usr/bin/env python3
"""Draws the program's icon with its own engine.

quillmere-render draws the first steps of data/desktop/icon.fgr as SVG; this
keeps the ellipses (rounded to whole twips), crops the picture to a square
around them and puts them on a rounded tile of the design's background colour.

    scripts/make_icon.py build/bin/quillmere-render data/desktop/io.github.quillmere.Quillmere.svg
"""
import os
import re
import subprocess
import sys
import tempfile

STEPS = 250
here = os.path.dirname(os.path.abspath(__file__))
render, out_path = sys.argv[1], sys.argv[2]

with tempfile.TemporaryDirectory() as tmp:
    drawn = os.path.join(tmp, "icon.svg")
    subprocess.run([render, os.path.join(here, "..", "data", "desktop", "icon.fgr"),
                    "--size", "256x256", "--steps", str(STEPS), "--svg", drawn], check=True,
                   stdout=subprocess.DEVNULL)
    lines = open(drawn).read().splitlines()

background = re.search(r'fill="(#[0-9a-f]{6})"', lines[2]).group(1)
shapes = []
left = top = float("inf")
right = bottom = float("-inf")
for line in lines:
    if not line.startswith("<ellipse"):
        continue
    a = dict(re.findall(r'([\w-]+)="([^"]*)"', line))
    cx, cy, rx, ry = (float(a[k]) for k in ("cx", "cy", "rx", "ry"))
    left, right = min(left, cx - rx), max(right, cx + rx)
    top, bottom = min(top, cy - ry), max(bottom, cy + ry)
    shapes.append((round(cx), round(cy), round(rx), round(ry), a["stroke"]))

side = max(right - left, bottom - top) * 1.12
x = round((left + right - side) / 2)
y = round((top + bottom - side) / 2)
side = round(side)
svg = ['<?xml version="1.0" encoding="UTF-8"?>',
       f'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="{x} {y} {side} {side}">',
       f'<rect x="{x}" y="{y}" width="{side}" height="{side}" rx="{round(side * 0.16)}" fill="{background}"/>',
       '<g fill="none" stroke-width="15">']
svg += [f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" stroke="{s}"/>' for cx, cy, rx, ry, s in shapes]
svg += ['</g>', '</svg>']
with open(out_path, "w") as f:
    f.write("\n".join(svg) + "\n")
