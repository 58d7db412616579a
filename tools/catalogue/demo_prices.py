#!/usr/bin/env python3
"""Prints demo price rows (PGCURE) for the parts of the demo hanging
supports that have none yet, as CSV lines for appending to
assets/catalogue/PGCURE.csv:

    demo_prices.py >> assets/catalogue/PGCURE.csv

Priced are the standard parts of the rod line (connections, nuts, rods,
couplings, plates: PGSTAT types listed in STANDARD_TYPES) and the pipe
clamps of type 43 (PGRSRSL). A standard part is priced without a width
unless its number family is priced by one (bodies 79x by width, 291 by X,
rods 66020-66024 and 67020-67024 by length: those are left alone). A clamp
is priced per load group of each load step it has, and without a width for
a step without load group (the first step of most demo clamps).

The prices are demo values: a base price plus a price per kilogram, in
currency 1; currency 2 is 1.1 times that. Galvanised is 1.25 times the
price, the price factors are those of the existing rows. Part numbers that
already have a row in a currency are skipped in that currency.
"""
import csv
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')

STANDARD_TYPES = {'600', '610', '611', '615', '616', '618', '630', '640', '660', '670', '720', '730', '740', '750',
                  '760', '761', '780'}
CURRENCIES = {1: 1.0, 2: 1.1}


def r2(v):
    return round(v + 1e-9, 2)


def rows(name):
    with open(os.path.join(CAT, name + '.csv'), newline='') as f:
        return list(csv.DictReader(f))


def priced_by_width(key):
    family = key[:5]
    return key.startswith('79') or key.startswith('291') or '66020' <= family <= '66024' or \
        '67020' <= family <= '67024'


def wanted():
    """(number, width, price in currency 1), in file order, each pair once."""
    out = {}
    for r in rows('PGSTAT'):
        key = r['STA_NRN']
        if key[:3] not in STANDARD_TYPES or priced_by_width(key):
            continue
        out.setdefault((r['STA_L_NR'], 0), r2(6.0 + 5.5 * float(r['STA_GEW'])))
    for r in rows('PGRSRSL'):
        if not r['RSL_NRN'].startswith('43'):
            continue
        for step in range(1, 6):
            group = int(r['RSL_LG_%d' % step])
            if step > 1 and group == 0:
                continue
            weight = float(r['RSL_GEW_SI_%d' % step] or 0) or float(r['RSL_GEW_SI_1'] or 0)
            out.setdefault((r['RSL_L_NR'], group), r2(15.0 + 5.5 * weight))
    return out


def main():
    have = {(int(r['CUR_IDX']), r['CUR_L_NR']) for r in rows('PGCURE')}
    w = csv.writer(sys.stdout, lineterminator='\n')
    items = wanted()
    for currency, rate in CURRENCIES.items():
        for (number, width), price in sorted(items.items()):
            if (currency, number) in have:
                continue
            p = r2(price * rate)
            w.writerow([currency, number, width, '%.2f' % p, '1.30', '%.2f' % r2(p * 1.25), '1.35', 1])


if __name__ == '__main__':
    main()
