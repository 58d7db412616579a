#!/usr/bin/env python3
"""Gives the demo's cold bearings 520, 530 and 531 the heights a catalogue
lists: one row per load group GG and height, 5t0 GG h 00, h the height's
digit (HEIGHTS), each taking its own height only (CLD_D_MIN = CLD_D_MAX:
steel to the pipe's axis, the installation dimension an engineer types),
as its picture (generate_pictures.py cold-bearings) is drawn.

    demo_bearing_heights.py [--check]

The rows h = 0 are the 600 mm bearings the catalogue had first; their part
numbers stay. The other rows are written right after them in key order and
copy their load, axial load and materials; the weight grows with the
column. Rows the file already holds are rewritten from the 600 mm row, so
the script can be run again (after a merge, after changing HEIGHTS). With
--check it writes nothing and fails when the file is not as it would write
it. Afterwards run tools/catalogue/demo_part_lists.py (the catalogue
window's part-number list) and tools/graphics/generate_pictures.py
cold-bearings.
"""
import csv
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')
TABLE = os.path.join(CAT, 'PGCLDSTA.csv')

# Height digit (character 6 of the part number) -> steel to pipe axis, mm.
HEIGHTS = {0: 600, 1: 300, 2: 400, 3: 500, 4: 700, 5: 800, 6: 1000, 7: 1200, 8: 1500}
# The bearing types that stand an insulated clamp at their own height.
TYPES = ('520', '530', '531')


def key_of(row):
    return '%08d' % int(float(row['CLD_NRN']))


def is_bearing(key):
    return key[:3] in TYPES and key[6:] == '00'


def height_row(base, digit, height):
    """The row of height `height` from the 600 mm row `base`."""
    key = key_of(base)[:5] + str(digit) + '00'
    row = dict(base)
    row['CLD_NRN'] = key
    row['CLD_L_NR'] = key[:6]
    for column, letter in (('CLD_L_NR_K', 'K'), ('CLD_L_NR_I', 'U'), ('CLD_L_NR_K_I', 'V')):
        row[column] = letter + key[1:6]
    row['CLD_D_MIN'] = row['CLD_D_MAX'] = str(height)
    # The column's weight follows its length; the pad, the base plate and
    # the gussets stay.
    weight = float(base['CLD_GEW'])
    scaled = weight * (0.4 + 0.6 * height / HEIGHTS[0])
    row['CLD_GEW'] = '%.2f' % scaled
    row['CLD_GEW_MAX'] = '%.2f' % (scaled * 1.2)
    return row


def main(argv):
    with open(TABLE, newline='') as f:
        text = f.read()
    lines = text.splitlines(keepends=True)
    columns = next(csv.reader([lines[0]]))
    parsed = [dict(zip(columns, next(csv.reader([line])))) for line in lines[1:]]
    out = [lines[0]]
    count = 0
    for line, r in zip(lines[1:], parsed):
        key = key_of(r)
        if is_bearing(key) and key[5] != '0':
            continue   # written again after its 600 mm row
        # The file's own lines stay as they are (an unquoted empty value is
        # NULL, a quoted one the empty text).
        out.append(line)
        if is_bearing(key):
            if r['CLD_D_MIN'] != str(HEIGHTS[0]) or r['CLD_D_MAX'] != str(HEIGHTS[0]):
                sys.exit('%s: the first bearing row of its group should take %d mm' % (key, HEIGHTS[0]))
            count += 1
            for digit, height in sorted(HEIGHTS.items()):
                if digit != 0:
                    buffer = io.StringIO()
                    row = height_row(r, digit, height)
                    csv.writer(buffer, lineterminator='\n').writerow([row[c] for c in columns])
                    out.append(buffer.getvalue())
                    count += 1
    new = ''.join(out)
    if '--check' in argv:
        if new != text:
            sys.exit('assets/catalogue/PGCLDSTA.csv: the bearings are not as demo_bearing_heights.py writes them')
        return
    with open(TABLE, 'w', newline='') as f:
        f.write(new)
    print('PGCLDSTA: %d bearing rows of %d heights' % (count, len(HEIGHTS)))


if __name__ == '__main__':
    main(sys.argv)
