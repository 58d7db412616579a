#!/usr/bin/env python3
"""One load grading for every hanger: the demo's constant hangers take the
load groups of the springs, of the rigid and of the cold supports, and the
parts sized by load group take the sizes of their group again.

    demo_constant_groups.py          (rewrites the rows in place)
    demo_constant_groups.py --check  (lists the rows that differ only; exit 1 when any)

A load group number names one load range for every part that carries it:
the rods, clevises and nuts a hanger's group picks, the clamp's connection
groups (RSL_LG_VON to RSL_LG_BIS), the low-profile table's standard group
(TXTTAB LGI, TXT_PRF_B) and the spring and constant hangers themselves. The
constant hangers' table had been graded on its own (from 1.05 kN), so one
number meant two loads. This script

- gives the constant hangers' load table (TXTTAB LGK) the loads of the
  springs' table (LGH) group by group;
- gives the housings sized by the constant hangers' groups (PGSTAT 110
  housings, 111 load bolts, 114, 161 and 162 constant supports and 715 the
  seated hangers' brackets, groups 10 to 19) the height (STA_E), width
  (STA_B) and weight (STA_GEW) and the prices (PGCURE) they had for the
  load of their group, i.e. the catalogue before the separate grading
  (git revision REGRADED's parent); the brackets keep their width rule,
  the housing's width plus 60 (demo_seated_hanger_brackets.py);
- gives the pipe clamps (PGRSRSL types 40 to 48) their own upper connection
  group (RSL_LG_BIS) again, which had been widened to the constant groups.

Only those columns of those rows are written; every other row and column
(and rows added later) stays as it is, so the script can be run again after
a merge. A second run changes nothing.
"""
import csv
import io
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
CAT = os.path.join(ROOT, 'assets', 'catalogue')
# The commit that graded the constant hangers on their own; its parent holds
# the housings and clamps as sized for the common grading.
REGRADED = 'b2f9a16'
HOUSING_TYPES = ('110', '111', '114', '161', '162', '715')
HOUSING_GROUPS = range(10, 20)
SIZE_COLUMNS = ('STA_E', 'STA_B', 'STA_B_UNC', 'STA_GEW', 'STA_GEW_UNC')
PRICE_COLUMNS = ('CUR_BRT', 'CUR_PRS', 'CUR_PRS_FACTOR', 'CUR_PRS_HD', 'CUR_PRS_HD_FACTOR', 'CUR_RABAT')
BRACKET_SIDE = 30  # each bracket stands 30 mm beside the housing


def parse(line):
    return next(csv.reader([line]))


def unparse(values):
    out = io.StringIO()
    csv.writer(out, lineterminator='').writerow(values)
    return out.getvalue()


class Table:
    """A catalogue CSV kept as its lines; a changed row is written again,
    every other line stays byte for byte."""

    def __init__(self, name, text=None):
        self.name = name
        self.path = os.path.join(CAT, name + '.csv')
        if text is None:
            with open(self.path, newline='') as f:
                text = f.read()
        self.lines = text.splitlines()
        self.columns = parse(self.lines[0])
        self.changed = []

    def rows(self):
        """(line index, dict) of every row."""
        for i, line in enumerate(self.lines[1:], 1):
            if line:
                yield i, dict(zip(self.columns, parse(line)))

    def set(self, i, row, values):
        new = dict(row)
        new.update(values)
        if new != row:
            self.lines[i] = unparse([new[c] for c in self.columns])
            self.changed.append(self.lines[i])
            row.update(values)

    def write(self):
        with open(self.path, 'w', newline='') as f:
            f.write('\n'.join(self.lines) + '\n')


def before(name):
    """The table as it stood before the constant groups were graded apart."""
    text = subprocess.run(['git', '-C', ROOT, 'show', '%s^:assets/catalogue/%s.csv' % (REGRADED, name)],
                          check=True, capture_output=True, text=True).stdout
    return Table(name, text)


def one_grading(txttab):
    """LGK group g := the load of LGH group g."""
    spring = {r['TXT_NR']: r['TXT_NUM'] for _, r in txttab.rows() if r['TXT_KZ'] == 'LGH'}
    for i, r in list(txttab.rows()):
        if r['TXT_KZ'] == 'LGK' and r['TXT_NR'] in spring:
            txttab.set(i, r, {'TXT_NUM': spring[r['TXT_NR']]})


def is_housing(key):
    return (len(key) == 8 and key[:3] in HOUSING_TYPES and key[3:5].isdigit()
            and int(key[3:5]) in HOUSING_GROUPS)


def housings(stat, cure):
    old = {r['STA_NRN']: r for _, r in before('PGSTAT').rows()}
    numbers = {}  # catalogue number -> the same number before
    for i, r in list(stat.rows()):
        key = r['STA_NRN']
        if not is_housing(key) or key not in old:
            continue
        values = {c: old[key][c] for c in SIZE_COLUMNS}
        if key.startswith('715'):
            housing = old.get('1' + key[1] + '0' + key[3:6] + '1' + key[7])
            if housing is not None:
                width = int(round(float(housing['STA_B']))) + 2 * BRACKET_SIDE
                values.update({'STA_B': str(width), 'STA_B_UNC': str(int(round(width / 2.54)))})
            else:
                values.update({'STA_B': r['STA_B'], 'STA_B_UNC': r['STA_B_UNC']})
        stat.set(i, r, values)
        for c in ('STA_L_NR', 'STA_L_NR_K'):
            if r[c].strip() and r[c] == old[key][c]:
                numbers[r[c]] = True

    old_prices = {}
    for _, p in before('PGCURE').rows():
        old_prices.setdefault((p['CUR_IDX'], p['CUR_L_NR']), []).append(p)
    seen = {}
    for i, p in list(cure.rows()):
        k = (p['CUR_IDX'], p['CUR_L_NR'])
        if p['CUR_L_NR'] not in numbers or k not in old_prices:
            continue
        n = seen.get(k, 0)
        seen[k] = n + 1
        if n < len(old_prices[k]):
            cure.set(i, p, {c: old_prices[k][n][c] for c in PRICE_COLUMNS})


def clamps(rsl):
    old = {r['RSL_NRN']: r['RSL_LG_BIS'] for _, r in before('PGRSRSL').rows()}
    for i, r in list(rsl.rows()):
        key = r['RSL_NRN']
        if 40 <= int(key[:2]) <= 48 and key in old:
            rsl.set(i, r, {'RSL_LG_BIS': old[key]})


def main():
    check = '--check' in sys.argv[1:]
    tables = [Table('TXTTAB'), Table('PGSTAT'), Table('PGCURE'), Table('PGRSRSL')]
    txttab, stat, cure, rsl = tables
    one_grading(txttab)
    housings(stat, cure)
    clamps(rsl)
    for t in tables:
        if check:
            for line in t.changed:
                print('%s %s' % (t.name, line))
        print('%s: %d rows %s' % (t.name, len(t.changed), 'differ' if check else 'written'), file=sys.stderr)
        if not check and t.changed:
            t.write()
    return 1 if check and any(t.changed for t in tables) else 0


if __name__ == '__main__':
    sys.exit(main())
