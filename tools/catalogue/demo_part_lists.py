#!/usr/bin/env python3
"""Writes the part-number lists of the catalogue window's selection by part
number from the demo catalogue rows, one list row per catalogue row:

    demo_part_lists.py

- assets/catalogue/PGREST.csv: the static parts (PGSTAT), their part numbers
  STA_L_NR and STA_L_NR_K;
- PGRESTI.csv: the same with the imperial catalogue's numbers (STA_L_NR_I,
  STA_L_NR_K_I);
- PGRESTY.csv: the dynamic parts (PGDYNA: DYN_L_NR, DYN_L_NR_K);
- PGRESTCLD.csv: the bearings and saddles (PGCLDSTA: CLD_L_NR, CLD_L_NR_K).

STA_NRN is the number key of the catalogue row (STA_NRN, DYN_NRN, CLD_NRN),
by which the window reads the row's details. Rows are ordered by part
number, then by key. The script stops when a material a demo part names has
no row in WST.csv, or when a group start of the window (GROUP_STARTS) has no
part after it. Run it again after adding catalogue rows, and commit the
lists with the rows.
"""
import csv
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')

# The group starts the window offers for each kind (six-digit part-number
# texts, ascending; the list shows the parts whose number is above the one
# chosen). Kept in step with assets/catalogue/README.md.
GROUP_STARTS = {
    'static': ['100000', '200000', '210000', '250000', '600000', '620000', '660000', '700000', '730000',
               '770000', '900000'],
    'dynamic': ['300000', '340000', '360000', '390000'],
    'cold': ['520000', '530000', '540000', '550000', '560000', '570000'],
}

# list file -> (catalogue table, key, part number, part number K, kind)
LISTS = {
    'PGREST': ('PGSTAT', 'STA_NRN', 'STA_L_NR', 'STA_L_NR_K', 'static'),
    'PGRESTI': ('PGSTAT', 'STA_NRN', 'STA_L_NR_I', 'STA_L_NR_K_I', None),
    'PGRESTY': ('PGDYNA', 'DYN_NRN', 'DYN_L_NR', 'DYN_L_NR_K', 'dynamic'),
    'PGRESTCLD': ('PGCLDSTA', 'CLD_NRN', 'CLD_L_NR', 'CLD_L_NR_K', 'cold'),
}

MATERIALS = {
    'PGSTAT': ('STA_WST', 'STA_WST_UNC', 'STA_WST_CN'),
    'PGDYNA': ('DYN_WST', 'DYN_WST_UNC', 'DYN_WST_CN'),
    'PGCLDSTA': ('CLD_WST', 'CLD_WST_UNC'),
    'PGRSRSL': ('RSL_WST', 'RSL_WST_UNC', 'RSL_WST_CN'),
}


def rows(table):
    with open(os.path.join(CAT, table + '.csv'), newline='') as f:
        return list(csv.DictReader(f))


def key_text(value):
    return '%d' % int(float(value))


def check_materials():
    known = {int(r['W_NR']) for r in rows('WST')}
    missing = {}
    for table, columns in MATERIALS.items():
        for r in rows(table):
            for c in columns:
                if r.get(c) not in (None, '') and int(float(r[c])) not in known:
                    missing.setdefault(int(float(r[c])), '%s.%s' % (table, c))
    if missing:
        raise SystemExit('materials without a WST row: ' +
                         ', '.join('%d (%s)' % (n, where) for n, where in sorted(missing.items())))


def main():
    check_materials()
    for name, (table, key, number, number_k, kind) in LISTS.items():
        out = sorted(((r[number], int(float(r[key])), r[number_k]) for r in rows(table)))
        if kind:
            starts = GROUP_STARTS[kind]
            if starts != sorted(starts) or any(len(s) != 6 or not s.isdigit() for s in starts):
                raise SystemExit('%s: group starts must be six-digit texts in ascending order' % kind)
            for start in starts:
                if not any(n > start for n, _, _ in out):
                    raise SystemExit('%s: no part after the group start %s' % (name, start))
        path = os.path.join(CAT, name + '.csv')
        with open(path, 'w', newline='') as f:
            w = csv.writer(f, lineterminator='\n')
            w.writerow(['STA_NRN', 'STA_L_NR', 'STA_L_NR_K'])
            for n, k, nk in out:
                w.writerow([k, n, nk])
        print('%s: %d rows' % (path, len(out)))


if __name__ == '__main__':
    main()
