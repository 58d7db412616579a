#!/usr/bin/env python3
"""Keeps the demo's low-profile constant hangers and supports (PGSTAT 180,
190, 191 and 196, keyed type + load group in digits 4 and 5 + travel range
+ "11") clear of the type-19 variant: the drawing reads a fifth key digit 3
or 4 as the support built the other way round (its load part standing the
blocking out of the housing, a connection picture of its own under it), which
none of the demo's supports is. So the demo's low-profile load-group table
(TXTTAB rows "LGI") has no group ending in 3 or 4. The groups on either side
take over the loads such a group carried: the group above a dropped one takes
that one's minimum load (TXT_PRF_T), so neighbouring groups overlap as much as
a design's load reserve asks (group 15 then carries 3.2 to 10 kN, group 25 32
to 100 kN).

The script drops

- the "LGI" rows of groups ending in 3 or 4 (the next group up taking the
  minimum load of the one dropped just below it),
- the PGSTAT rows 18x/19x of those groups,
- the PGCURE prices of their part numbers that no other catalogue row names,

then writes the part-number lists (demo_part_lists.py) and the pictures
(tools/graphics/generate_pictures.py low-profile-constants
low-supports-dynamic) again.

    demo_low_profile_groups.py          (rewrites the rows in place)
    demo_low_profile_groups.py --check  (lists what it would drop only)

Running it again changes nothing.
"""
import csv
import io
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')
GENERATE = os.path.join(HERE, '..', 'graphics', 'generate_pictures.py')
PART_LISTS = os.path.join(HERE, 'demo_part_lists.py')
LOW_PROFILE_TYPES = ('180', '190', '191', '196')
NUMBER_COLUMNS = ('STA_L_NR', 'STA_L_NR_K', 'STA_L_NR_I', 'STA_L_NR_K_I')
# Tables whose rows are written from the others (or are the prices dropped).
DERIVED = {'PGREST', 'PGRESTI', 'PGRESTY', 'PGRESTCLD', 'PGCURE'}


def path(table):
    return os.path.join(CAT, table + '.csv')


def read_lines(table):
    """The file's header and its rows, each row as (original line, fields)."""
    with open(path(table), newline='') as f:
        text = f.read()
    lines = text.splitlines(keepends=True)
    header = next(csv.reader([lines[0]]))
    rows = []
    for line in lines[1:]:
        rows.append((line, dict(zip(header, next(csv.reader([line]))))))
    return lines[0], rows


def write_lines(table, header, kept):
    with open(path(table), 'w', newline='') as f:
        f.write(header)
        f.writelines(kept)


def variant_groups():
    _, rows = read_lines('TXTTAB')
    return {int(r['TXT_NR']) for _, r in rows if r['TXT_KZ'] == 'LGI' and int(r['TXT_NR']) % 10 in (3, 4)}


def low_profile_key(row):
    key = '%08d' % int(float(row['STA_NRN']))
    return key if key[:3] in LOW_PROFILE_TYPES else None


def main(argv):
    check = '--check' in argv
    groups = variant_groups()
    dropped = []

    header, txttab = read_lines('TXTTAB')
    columns = next(csv.reader([header]))
    minimum = {int(r['TXT_NR']): r['TXT_PRF_T'] for _, r in txttab if r['TXT_KZ'] == 'LGI'}
    txttab_kept = []
    for line, row in txttab:
        if row['TXT_KZ'] != 'LGI':
            txttab_kept.append(line)
            continue
        group = int(row['TXT_NR'])
        if group in groups:
            dropped.append('TXTTAB LGI %d' % group)
            continue
        if group - 1 in groups:
            row = dict(row, TXT_PRF_T=minimum[group - 1])
            dropped.append('TXTTAB LGI %d minimum load %s' % (group, row['TXT_PRF_T']))
            out = io.StringIO()
            csv.writer(out, lineterminator=line[len(line.rstrip('\r\n')):]).writerow([row[c] for c in columns])
            line = out.getvalue()
        txttab_kept.append(line)

    header_sta, pgstat = read_lines('PGSTAT')
    pgstat_kept, numbers, named = [], set(), set()
    for line, row in pgstat:
        key = low_profile_key(row)
        if key and int(key[3:5]) in groups:
            dropped.append('PGSTAT ' + key)
            numbers.update(row[c] for c in NUMBER_COLUMNS if row.get(c))
        else:
            pgstat_kept.append(line)
            named.update(row[c] for c in NUMBER_COLUMNS if row.get(c))

    # A part number another row still names keeps its prices.
    for name in sorted(os.listdir(CAT)):
        table, ext = os.path.splitext(name)
        if ext != '.csv' or table in DERIVED or table == 'PGSTAT':
            continue
        with open(path(table), newline='') as f:
            for fields in csv.reader(f):
                named.update(v for v in fields if v in numbers)
    unpriced = numbers - named

    header_cur, pgcure = read_lines('PGCURE')
    pgcure_kept = []
    for line, row in pgcure:
        if row['CUR_L_NR'] in unpriced:
            dropped.append('PGCURE %s %s' % (row['CUR_IDX'], row['CUR_L_NR']))
        else:
            pgcure_kept.append(line)

    if check:
        print('\n'.join(dropped) if dropped else 'nothing to drop')
        return 0
    if dropped:
        write_lines('TXTTAB', header, txttab_kept)
        write_lines('PGSTAT', header_sta, pgstat_kept)
        write_lines('PGCURE', header_cur, pgcure_kept)
    subprocess.check_call([sys.executable, PART_LISTS])
    subprocess.check_call([sys.executable, GENERATE, 'low-profile-constants', 'low-supports-dynamic'])
    print('dropped %d rows' % len(dropped))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
