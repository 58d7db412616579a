#!/usr/bin/env python3
"""Gives the demo's pad plates of the seated springs (PGSTAT 720 GG 000,
the plate on the spring's load flange that the rod's nuts sit on) their
width (STA_B, mm; STA_B_UNC in tenths of an inch): three times the rod's
thread (60 mm for the M20 of load group 13), never wider than the
smallest seated spring of its group, so a pad plate stands on its flange.
A row that has a width keeps it. The pictures (tools/graphics
generate_pictures.py) are drawn to it.

    demo_pad_plate_widths.py          (rewrites the rows in place)
    demo_pad_plate_widths.py --check  (lists the rows that differ only)
"""
import csv
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PGSTAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue', 'PGSTAT.csv')
THREAD = {9: 10, 10: 12, 11: 12, 12: 16, 13: 20, 14: 24, 15: 30, 16: 36, 17: 42, 18: 48, 19: 56, 20: 64,
          21: 72, 22: 80, 23: 90, 24: 100}


def line(values):
    out = io.StringIO()
    csv.writer(out, lineterminator='').writerow(values)
    return out.getvalue()


def main():
    check = '--check' in sys.argv[1:]
    with open(PGSTAT, newline='') as f:
        text = f.read().splitlines()
    columns = next(csv.reader([text[0]]))
    rows = [dict(zip(columns, next(csv.reader([l])))) for l in text[1:]]
    springs = {}
    for r in rows:
        key = r['STA_NRN']
        if len(key) == 8 and key.startswith('254') and key[3:5].isdigit():
            g = int(key[3:5])
            springs[g] = min(springs.get(g, 1e9), float(r['STA_B']))
    changed = []
    for i, r in enumerate(rows):
        key = r['STA_NRN']
        if not (len(key) == 8 and key.startswith('720') and key.endswith('000') and key[3:5].isdigit()):
            continue
        g = int(key[3:5])
        if g not in THREAD or float(r['STA_B'] or 0) > 0:
            continue
        b = min(3 * THREAD[g], int(springs.get(g, 1e9)))
        new = dict(r)
        new.update({'STA_B': str(b), 'STA_B_UNC': str(int(round(b / 2.54)))})
        if new != r:
            text[i + 1] = line([new[c] for c in columns])
            changed.append(text[i + 1])
    for c in changed:
        print(c)
    if check:
        return 1 if changed else 0
    if changed:
        with open(PGSTAT, 'w', newline='') as f:
            f.write('\n'.join(text) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
