#!/usr/bin/env python3
"""The product supplements of the demo pipe clamps and clamp bases: the
stainless steel inlay plates (RSL_IP_NR, RSL_IP_K, RSL_IP_ANZ, RSL_IP_GEW,
RSL_IP_WST) and the anti-corrosion separating tape (TMBRX_NR, TMBRX_L) of
every PGRSRSL row of the clamp types whose supplement the input form offers
(42 to 49), and the prices of those numbers.

    demo_clamp_supplements.py --mend [--check]   fills the empty columns in place
    demo_clamp_supplements.py PGCURE >> assets/catalogue/PGCURE.csv

A row that already names a plate or a tape keeps it. The numbers are demo
numbers: one plate per clamp type and pipe diameter ("IP" + the first four
characters of the clamp's number + "000", nuclear design "IK..."), one tape
per pipe diameter ("TMB" + the diameter code + "0"), the length of a tape
the one its number already has in the file, else half the pipe's
circumference rounded up to 10 mm. A plate is 2 mm stainless steel (7.9
kg/dm3) as wide as the clamp (60 mm when the row gives no width) and half
the circumference long, two per clamp. Prices: a plate 6.00 + 25.00 per kg,
a tape 3.00 + 0.02 per mm, currency 2 at 1.1 times, galvanised 1.25 times;
the "S" variants (pipes of no standard size) cost the same.
"""
import csv
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')
TYPES = {'42', '43', '44', '45', '46', '47', '48', '49'}
CURRENCIES = {1: 1.0, 2: 1.1}


def r2(v):
    return round(v + 1e-9, 2)


def diameters():
    """Diameter code (two digits) -> outside diameter in mm (the first row of a code)."""
    out = {}
    with open(os.path.join(CAT, 'DURDAT.csv'), newline='') as f:
        for r in csv.DictReader(f):
            out.setdefault('%02d' % int(r['D_R_DM_KZ']), float(r['D_R_DM']))
    return out


def read_clamps():
    with open(os.path.join(CAT, 'PGRSRSL.csv'), newline='') as f:
        rows = list(csv.reader(f))
    return rows[0], rows


def tape_lengths(cols, rows):
    number, length = cols.index('TMBRX_NR'), cols.index('TMBRX_L')
    return {r[number]: int(r[length]) for r in rows[1:] if r[number].strip()}


def supplements(cols, r, dias, tapes):
    """The supplement columns a clamp row should have."""
    c = {name: cols.index(name) for name in cols}
    lnr = r[c['RSL_L_NR']]
    code = r[c['RSL_NRN']][2:4]
    d = dias.get(code)
    if d is None:
        return None
    half = math.pi * d / 2
    width = int(r[c['RSL_B']] or 0) or 60
    tape = 'TMB%s0' % code
    return {
        'RSL_IP_NR': 'IP%s000' % lnr[:4],
        'RSL_IP_K': 'IK%s000' % lnr[:4],
        'RSL_IP_ANZ': '2',
        'RSL_IP_GEW': '%.2f' % r2(max(0.01, width * half * 2 * 7.9e-6)),
        'RSL_IP_WST': '91',
        'TMBRX_NR': tape,
        'TMBRX_L': str(tapes.get(tape, int(math.ceil(half / 10.0)) * 10)),
    }


def mend(check):
    cols, rows = read_clamps()
    dias = diameters()
    tapes = tape_lengths(cols, rows)
    key = cols.index('RSL_NRN')
    changed = 0
    for r in rows[1:]:
        if r[key][:2] not in TYPES:
            continue
        want = supplements(cols, r, dias, tapes)
        if want is None:
            continue
        row_changed = False
        # A plate or a tape the row names already stays as it is.
        groups = (('RSL_IP_NR', 'RSL_IP_K', 'RSL_IP_ANZ', 'RSL_IP_GEW', 'RSL_IP_WST'), ('TMBRX_NR', 'TMBRX_L'))
        for group in groups:
            if r[cols.index(group[0])].strip():
                continue
            for name in group:
                r[cols.index(name)] = want[name]
            tapes.setdefault(want['TMBRX_NR'], int(want['TMBRX_L']))
            row_changed = True
        if row_changed:
            changed += 1
            if check:
                print('%s: supplements %s %s' % (r[key], want['RSL_IP_NR'], want['TMBRX_NR']))
    if not check and changed:
        with open(os.path.join(CAT, 'PGRSRSL.csv'), 'w', newline='') as f:
            csv.writer(f, lineterminator='\n').writerows(rows)
    print('%d rows %s' % (changed, 'differ' if check else 'mended'), file=sys.stderr)
    return changed


def prices():
    """Number -> price in currency 1, for every plate and tape the clamps name."""
    cols, rows = read_clamps()
    c = {name: cols.index(name) for name in cols}
    out = {}
    for r in rows[1:]:
        if r[c['RSL_NRN']][:2] not in TYPES:
            continue
        weight = float(r[c['RSL_IP_GEW']] or 0)
        for name in ('RSL_IP_NR', 'RSL_IP_K'):
            number = r[c[name]].strip()
            if number:
                for n in (number, number + 'S'):
                    out.setdefault(n, r2(6.0 + 25.0 * weight))
        tape = r[c['TMBRX_NR']].strip()
        if tape:
            out.setdefault(tape, r2(3.0 + 0.02 * int(r[c['TMBRX_L']] or 0)))
    return out


def pgcure():
    with open(os.path.join(CAT, 'PGCURE.csv'), newline='') as f:
        have = {(int(r['CUR_IDX']), r['CUR_L_NR']) for r in csv.DictReader(f)}
    w = csv.writer(sys.stdout, lineterminator='\n')
    items = prices()
    for currency, rate in CURRENCIES.items():
        for number, price in sorted(items.items()):
            if (currency, number) in have:
                continue
            p = r2(price * rate)
            w.writerow([currency, number, 0, '%.2f' % p, '1.30', '%.2f' % r2(p * 1.25), '1.35', 1])


if __name__ == '__main__':
    if len(sys.argv) >= 2 and sys.argv[1] == '--mend':
        mend('--check' in sys.argv[2:])
    elif sys.argv[1:] == ['PGCURE']:
        pgcure()
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
