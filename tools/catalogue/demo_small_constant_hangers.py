#!/usr/bin/env python3
"""Writes the demo rows of the light constant hangers, load groups 4 to 8
(0.25 to 1.6 kN): their "LGK" load groups in TXTTAB.csv, the hangers in
PGSTAT.csv and their prices in PGCURE.csv.

    demo_small_constant_hangers.py          (adds the missing rows in place)
    demo_small_constant_hangers.py --check  (lists the missing rows only)

A constant hanger below group 10 serves only hangers hung or seated on the
pipe's own rod line (fourth letter "A") and has only the 300 mm travel
range; so each group has three rows, as group 9 has: the hanger
114 GG 3 15, the seated hanger with brackets 715 GG 3 65 and the basic
part 110 GG 3 15 the seated one is read by. The groups continue the series
of the load groups below 2.5 kN (each about 1.6 times the one below), so
that with the usual 15 % load reserve every load from the least a constant
hanger takes (130 N at the lower end of the band) up to group 9 has its
group. Weights, heights and prices step down from group 9's row (the
brackets weigh and cost what demo_seated_hanger_brackets.py gives them); the price
of currency 2 is 1.1 times, the K number 1.25 times, as in the existing rows.

The LGK rows go before group 9 (the file is read in its order); the other
rows are appended. Rows already there are left as they are.
"""
import csv
import io
import os
import sys

from demo_seated_hanger_brackets import bracket_price, bracket_weight, r2

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')

# Load group -> (maximum load kN, size text)
GROUPS = {4: (0.25, 'X'), 5: (0.4, 'Y'), 6: (0.63, 'Z'), 7: (1.0, 'A'), 8: (1.6, 'B')}
RANGE = 3  # 300 mm, the only range below group 10
HOUSING_OF_GROUP_9_KG = 33.0  # PGSTAT 110 09 3 15


def path(table):
    return os.path.join(CAT, table + '.csv')


def read_lines(table):
    with open(path(table), newline='') as f:
        return f.read().splitlines()


def line(values):
    out = io.StringIO()
    csv.writer(out, lineterminator='').writerow(values)
    return out.getvalue()


def txttab_rows():
    return [line(['LGK', g, '%.2f' % load if load < 1 else '%.1f' % load, text, '', '', '', '', ''])
            for g, (load, text) in sorted(GROUPS.items())]


def pgstat_rows():
    """The three rows of each group, copied from group 9's with the group's
    number, weight and height."""
    with open(path('PGSTAT'), newline='') as f:
        reader = csv.DictReader(f)
        columns = reader.fieldnames
        by_key = {r['STA_NRN']: r for r in reader}
    rows = []
    for g in sorted(GROUPS):
        steps = 9 - g
        for stem, model, last, k_letter in (('114', '11409315', '15', 'K'), ('110', '11009315', '15', 'K'),
                                            ('715', '71509365', '65', 'M')):
            r = dict(by_key[model])
            number = '%s%02d%d' % (stem, g, RANGE)
            weight = float(r['STA_GEW']) - 1.5 * steps
            if stem == '715':  # the brackets of the seated hanger (demo_seated_hanger_brackets.py)
                weight = bracket_weight(float(by_key['11009315']['STA_GEW']) - 1.5 * steps)
            r.update({'STA_NRN': number + last, 'STA_L_NR': number, 'STA_L_NR_K': k_letter + number[1:],
                      'STA_L_NR_I': 'U' + number[1:], 'STA_L_NR_K_I': 'V' + number[1:],
                      'STA_GEW': '%.2f' % weight,
                      'STA_GEW_UNC': '%.2f' % (weight * 2.20462),
                      'STA_E': str(int(r['STA_E']) - 15 * steps)})
            rows.append((r['STA_NRN'], line([r[c] for c in columns])))
    return rows


def pgcure_rows():
    """Prices of the hanger and its K number in both currencies: group 9's
    less 12 per group below it."""
    rows = []
    for g in sorted(GROUPS):
        base = 280.0 - 12.0 * (9 - g)
        for stem, k_letter in (('114', 'K'), ('110', 'K'), ('715', 'M')):
            number = '%s%02d%d' % (stem, g, RANGE)
            for currency, factor in ((1, 1.0), (2, 1.1)):
                prices = ((number, base * factor), (k_letter + number[1:], base * factor * 1.25))
                if stem == '715':
                    weight = bracket_weight(HOUSING_OF_GROUP_9_KG - 1.5 * (9 - g))
                    prices = ((number, bracket_price(weight, str(currency), False)),
                              (k_letter + number[1:], bracket_price(weight, str(currency), True)))
                fmt = r2 if stem == '715' else (lambda v: '%.2f' % v)
                for part, price in prices:
                    rows.append(((currency, part), line([currency, part, 0, fmt(price), '1.30',
                                                         fmt(price * 1.25), '1.35', 1])))
    return rows


def main():
    check = '--check' in sys.argv[1:]
    missing = []

    lines = read_lines('TXTTAB')
    have = {tuple(l.split(',')[:2]) for l in lines}
    new = [r for r in txttab_rows() if tuple(r.split(',')[:2]) not in have]
    if new:
        missing += ['TXTTAB ' + r for r in new]
        at = next(i for i, l in enumerate(lines) if l.startswith('LGK,'))
        lines[at:at] = new
        if not check:
            with open(path('TXTTAB'), 'w', newline='') as f:
                f.write('\n'.join(lines) + '\n')

    lines = read_lines('PGSTAT')
    have = {l.split(',')[0] for l in lines}
    new = [r for k, r in pgstat_rows() if k not in have]
    missing += ['PGSTAT ' + r for r in new]
    if new and not check:
        with open(path('PGSTAT'), 'a', newline='') as f:
            f.write('\n'.join(new) + '\n')

    lines = read_lines('PGCURE')
    have = {tuple(l.split(',')[:2]) for l in lines}
    new = [r for (cur, part), r in pgcure_rows() if (str(cur), part) not in have]
    missing += ['PGCURE ' + r for r in new]
    if new and not check:
        with open(path('PGCURE'), 'a', newline='') as f:
            f.write('\n'.join(new) + '\n')

    for m in missing:
        print(m)
    return 1 if check and missing else 0


if __name__ == '__main__':
    sys.exit(main())
