#!/usr/bin/env python3
"""Moves the demo's constant hanger housings down one load group, with the
finer grading of the constant hanger load groups (TXTTAB LGK: from 1.05 kN
at group 9 up, each group at most 1.72 times the one below).

    demo_constant_housings.py [--check]

With the finer grading the same load falls in a higher constant group than
before (10 kN: group 14 instead of 13). So that a constant hanger takes the
housing of the same size for the same load, the rows of groups 10 to 19 of
the housings and the parts sized with them (PGSTAT types 110 hangers, 111
their load bolts, 114, 161 and 162 constant supports, 715 the seated
hanger's brackets) take the sizes, weights and prices (PGCURE) of the row of
the group below with the same key tail. Rows without such a row below (a
travel range the group below has not, range 1) keep their own. Group 9 keeps
its own: it is the lightest.

The move is done once: the script knows it by the step of the housing's
height between groups 19 and 20 (18 mm per group before, 36 mm after) and
then changes nothing; --check only says whether it is done.
"""
import csv
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')
TYPES = ('110', '111', '114', '161', '162', '715')
GROUPS = range(19, 9, -1)  # from the top, so each row takes the one below before that moves
# The columns that name a row; the others are its size, weight and make.
KEEP = {'STA_NRN', 'STA_L_NR', 'STA_L_NR_K', 'STA_KBEZ', 'STA_L_NR_I', 'STA_L_NR_K_I', 'STA_KBEZ_I', 'STA_SM_TABLE'}


def read(table):
    with open(os.path.join(CAT, table + '.csv'), newline='') as f:
        return list(csv.reader(f))


def write(table, rows):
    with open(os.path.join(CAT, table + '.csv'), 'w', newline='') as f:
        csv.writer(f, lineterminator='\n').writerows(rows)


def moved(by_key, e):
    """Whether the housings are moved already: the 110 housing of group 19
    (range 2) is then two groups' steps below group 20's."""
    return int(by_key['11020215'][e]) - int(by_key['11019215'][e]) == 36


def main():
    check = '--check' in sys.argv[1:]
    stat = read('PGSTAT')
    cols = stat[0]
    key, number, e = cols.index('STA_NRN'), cols.index('STA_L_NR'), cols.index('STA_E')
    by_key = {r[key]: r for r in stat[1:]}
    if moved(by_key, e):
        print('the housings are moved already', file=sys.stderr)
        return 0
    if check:
        print('the housings of groups 10 to 19 are not moved yet', file=sys.stderr)
        return 1
    size_cols = [i for i, c in enumerate(cols) if c not in KEEP]
    cure = read('PGCURE')
    ccols = cure[0]
    cnumber = ccols.index('CUR_L_NR')
    price_cols = [i for i, c in enumerate(ccols) if c not in ('CUR_IDX', 'CUR_L_NR')]
    prices = {}
    for r in cure[1:]:
        prices.setdefault(r[cnumber], []).append(r)
    count = 0
    for t in TYPES:
        for g in GROUPS:
            for k in sorted(by_key):
                if not k.startswith('%s%02d' % (t, g)) or k[5] == '1':
                    continue
                below = by_key.get('%s%02d%s' % (t, g - 1, k[5:]))
                if below is None:
                    continue
                row = by_key[k]
                for i in size_cols:
                    row[i] = below[i]
                mine, theirs = prices.get(row[number], []), prices.get(below[number], [])
                for p, q in zip(mine, theirs):
                    for i in price_cols:
                        p[i] = q[i]
                count += 1
    write('PGSTAT', stat)
    write('PGCURE', cure)
    print('%d housing rows moved down a group' % count, file=sys.stderr)
    return 0


if __name__ == '__main__':
    sys.exit(main())
