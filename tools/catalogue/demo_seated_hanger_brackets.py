#!/usr/bin/env python3
"""Gives the demo rows of the seated constant hangers' support brackets
(PGSTAT 715 GG T 65) their own weight and price (PGCURE):

    demo_seated_hanger_brackets.py          (rewrites the rows in place)
    demo_seated_hanger_brackets.py --check  (lists the rows that differ only)

A seated constant hanger is listed as two positions: the support brackets
(the 715 row the selection chose) and the hanger's housing, its basic row
(digits 1, 3 and 7 made "1", "0" and "1": 110 GG T 15), which the parts
list adds after it. The housing carries the hanger's weight and price; the
brackets row carries only the two brackets it stands for, so the hanger
counts once in the sheet, the summary, the workbook and the ERP file. The
brackets row keeps the housing's installation length (STA_E): the chain,
the ITM walk and the 3D placement measure the seated hanger by it. Its
width (STA_B) is the brackets' over both: they stand beside the housing,
each a channel 10 mm clear of it on a base plate reaching 30 mm out
(the housing's width plus 60), so two seated hangers side by side are
kept apart by it.

Brackets: 2 kg plus a tenth of the housing's weight; currency 1 costs 40
plus 6 per kilogram, currency 2 1.1 times that, the K number 1.25 times,
galvanised 1.25 times (the price factors stay). A housing without a price
gets the prices the brackets row carried before (the hanger's).
"""
import csv
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')
CURRENCIES = {'1': 1.0, '2': 1.1}


def path(table):
    return os.path.join(CAT, table + '.csv')


def line(values):
    out = io.StringIO()
    csv.writer(out, lineterminator='').writerow(values)
    return out.getvalue()


def r2(value):
    return '%.2f' % (round(value + 1e-9, 2))


def bracket_weight(housing_weight):
    return round(2.0 + 0.1 * float(housing_weight) + 1e-9, 2)


def bracket_price(weight, currency, k_number):
    price = (40.0 + 6.0 * weight) * CURRENCIES[currency]
    return price * 1.25 if k_number else price


# Both brackets stand beside the housing: 30 mm on either side.
BRACKET_SIDE = 30


def bracket_width(housing_width):
    return int(round(float(housing_width))) + 2 * BRACKET_SIDE


def housing_key(key):
    return '1' + key[1] + '0' + key[3:6] + '1' + key[7]


def main():
    check = '--check' in sys.argv[1:]
    changed = []
    with open(path('PGSTAT'), newline='') as f:
        text = f.read().splitlines()
    columns = next(csv.reader([text[0]]))
    rows = [dict(zip(columns, next(csv.reader([l])))) for l in text[1:]]
    by_key = {r['STA_NRN']: r for r in rows}
    brackets = {}  # number -> (weight, K number, housing row)
    for i, r in enumerate(rows):
        key = r['STA_NRN']
        if not (len(key) == 8 and key.startswith('715')):
            continue
        housing = by_key.get(housing_key(key))
        if housing is None:
            continue
        w = bracket_weight(housing['STA_GEW'])
        new = dict(r)
        b = bracket_width(housing['STA_B'])
        new.update({'STA_GEW': r2(w), 'STA_GEW_UNC': r2(w * 2.20462),
                    'STA_B': str(b), 'STA_B_UNC': str(int(round(b / 2.54)))})
        brackets[r['STA_L_NR']] = (w, False, housing)
        brackets[r['STA_L_NR_K']] = (w, True, housing)
        if new != r:
            text[i + 1] = line([new[c] for c in columns])
            changed.append('PGSTAT ' + text[i + 1])

    with open(path('PGCURE'), newline='') as f:
        prices = f.read().splitlines()
    pcols = next(csv.reader([prices[0]]))
    priced = {dict(zip(pcols, next(csv.reader([l]))))['CUR_L_NR'] for l in prices[1:]}
    out = [prices[0]]
    moved = []
    for l in prices[1:]:
        p = dict(zip(pcols, next(csv.reader([l]))))
        number = p['CUR_L_NR']
        if number not in brackets or p['CUR_IDX'] not in CURRENCIES:
            out.append(l)
            continue
        w, k_number, housing = brackets[number]
        own = housing['STA_L_NR_K'] if k_number else housing['STA_L_NR']
        if own not in priced:
            # The hanger's price goes to its housing.
            h = dict(p)
            h['CUR_L_NR'] = own
            moved.append(line([h[c] for c in pcols]))
        price = bracket_price(w, p['CUR_IDX'], k_number)
        new = dict(p)
        new.update({'CUR_PRS': r2(price), 'CUR_PRS_HD': r2(price * 1.25)})
        l2 = line([new[c] for c in pcols])
        if l2 != l:
            changed.append('PGCURE ' + l2)
        out.append(l2)
    changed += ['PGCURE ' + m for m in moved]
    out += moved

    for c in changed:
        print(c)
    if check:
        return 1 if changed else 0
    if changed:
        with open(path('PGSTAT'), 'w', newline='') as f:
            f.write('\n'.join(text) + '\n')
        with open(path('PGCURE'), 'w', newline='') as f:
            f.write('\n'.join(out) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
