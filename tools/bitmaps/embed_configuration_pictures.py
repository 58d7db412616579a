#!/usr/bin/env python3
"""Puts the demo configuration pictures and their field positions into
assets/catalogue/ABHGNR.csv: DX1, DY1, QX1, QY1 from positions.csv and BILD as
"hex:" and the PNG's hexadecimal digits, as the last five columns. Both come
from
    DrawInputBitmaps --configurations FOLDER
The other columns are left exactly as written (an empty text "" stays one).
Usage: embed_configuration_pictures.py FOLDER assets/catalogue/ABHGNR.csv
"""
import csv
import pathlib
import sys

ADDED = ['DX1', 'DY1', 'QX1', 'QY1', 'BILD']


def main(folder, table):
    folder = pathlib.Path(folder)
    positions = {row['A_NR']: row for row in csv.DictReader(open(folder / 'positions.csv', newline=''))}
    lines = pathlib.Path(table).read_text().splitlines()
    header = lines[0].split(',')
    if header[-len(ADDED):] == ADDED:
        # Written before: take the five columns off again.
        lines = [','.join(line.split(',')[:-len(ADDED)]) if line else line for line in lines]
    out = [lines[0] + ',' + ','.join(ADDED)]
    for line in lines[1:]:
        if not line:
            continue
        number = line.split(',', 1)[0]
        place = positions.get(number)
        picture = folder / f'ABHG_{number}.png'
        if place is None or not picture.exists():
            out.append(line + ',' * len(ADDED))
            continue
        values = [place[c] for c in ADDED[:4]] + ['hex:' + picture.read_bytes().hex()]
        out.append(line + ',' + ','.join(values))
    pathlib.Path(table).write_text('\n'.join(out) + '\n')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
