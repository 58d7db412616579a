#!/usr/bin/env python3
"""Puts the demo configuration pictures and their field positions into
assets/catalogue/ABHGNR.csv: the positions of the difference fields (DX1..DX4,
DY1..DY4) and of the notation fields (QX1..QX5, QY1..QY5) from positions.csv,
and BILD as "hex:" and the PNG's hexadecimal digits, as the last columns.
Both come from
    DrawInputBitmaps --configurations FOLDER
A position column written before is taken off first wherever it stood. The
other columns are left exactly as written (an empty text "" stays one); a
row without a picture gets empty (NULL) positions and picture.
Usage: embed_configuration_pictures.py FOLDER assets/catalogue/ABHGNR.csv
"""
import csv
import pathlib
import sys


def main(folder, table):
    folder = pathlib.Path(folder)
    with open(folder / 'positions.csv', newline='') as f:
        reader = csv.DictReader(f)
        columns = [c for c in reader.fieldnames if c != 'A_NR']
        positions = {row['A_NR']: row for row in reader}
    added = columns + ['BILD']
    lines = [line for line in pathlib.Path(table).read_text().splitlines() if line]
    header = lines[0].split(',')
    keep = [i for i, name in enumerate(header) if name not in added]
    out = [','.join([header[i] for i in keep] + added)]
    for line in lines[1:]:
        cells = line.split(',')
        kept = [cells[i] if i < len(cells) else '' for i in keep]
        number = cells[0]
        place = positions.get(number)
        picture = folder / f'ABHG_{number}.png'
        if place is None or not picture.exists():
            out.append(','.join(kept + [''] * len(added)))
            continue
        values = [place[c] for c in columns] + ['hex:' + picture.read_bytes().hex()]
        out.append(','.join(kept + values))
    pathlib.Path(table).write_text('\n'.join(out) + '\n')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
