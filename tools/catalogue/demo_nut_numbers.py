#!/usr/bin/env python3
"""Gives the demo nuts (PGSTAT 630 SS 000, one row per size code SS) the
part numbers the ITM files name them by, and moves their prices (PGCURE)
along:

    demo_nut_numbers.py          (rewrites the rows in place)
    demo_nut_numbers.py --check  (lists the rows that differ only)

An ITM file writes a nut as the stem of its size code (itm/TYPE63.csv) + a
design digit + the table's last digit: "2" metric, "1" inch, "5" nuclear,
"6" nuclear inch. The catalogue's numbers are these, so the sheet's parts
list, the automation's nuts and the ITM file name one nut alike:
STA_L_NR = stem + "2" + last digit, STA_L_NR_I = stem + "1" + ...,
STA_L_NR_K = stem + "5" + ..., STA_L_NR_K_I = stem + "6" + ....

Size codes of one thread share their stem (09 and 10, 11 and 12): their rows
get one number and the weights and prices of the larger size's row.
"""
import csv
import io
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')


def path(table):
    return os.path.join(CAT, table + '.csv')


def line(values):
    out = io.StringIO()
    csv.writer(out, lineterminator='').writerow(values)
    return out.getvalue()


def type63():
    with open(os.path.join(CAT, 'itm', 'TYPE63.csv'), newline='') as f:
        return {r['SIZE_CODE']: (r['STEM'], r['LAST_DIGIT']) for r in csv.DictReader(f)}


def main():
    check = '--check' in sys.argv[1:]
    table = type63()
    with open(path('PGSTAT'), newline='') as f:
        text = f.read().splitlines()
    columns = next(csv.reader([text[0]]))
    rows = [dict(zip(columns, next(csv.reader([l])))) for l in text[1:]]

    nuts = {}  # size code -> row index
    for i, r in enumerate(rows):
        key = r['STA_NRN']
        if len(key) == 8 and key.startswith('630') and key.endswith('000') and key[3:5] in table:
            nuts[key[3:5]] = i
    # The row whose weight a shared number takes: the largest size code of it.
    model = {}
    for size in sorted(nuts):
        model[table[size][0]] = nuts[size]
    renamed = {}  # old number -> new number, for the prices
    changed = []
    for size in sorted(nuts):
        stem, last = table[size]
        r = rows[nuts[size]]
        m = rows[model[stem]]
        new = dict(r)
        new.update({'STA_L_NR': stem + '2' + last, 'STA_L_NR_I': stem + '1' + last,
                    'STA_L_NR_K': stem + '5' + last, 'STA_L_NR_K_I': stem + '6' + last,
                    'STA_GEW': m['STA_GEW'], 'STA_GEW_UNC': m['STA_GEW_UNC']})
        for field in ('STA_L_NR', 'STA_L_NR_I', 'STA_L_NR_K', 'STA_L_NR_K_I'):
            if r[field] != new[field]:
                renamed.setdefault(r[field], (new[field], nuts[size] == model[stem]))
        if new != r:
            text[nuts[size] + 1] = line([new[c] for c in columns])
            changed.append('PGSTAT ' + text[nuts[size] + 1])
            rows[nuts[size]] = new

    with open(path('PGCURE'), newline='') as f:
        prices = f.read().splitlines()
    pcols = next(csv.reader([prices[0]]))
    kept = [prices[0]]
    for l in prices[1:]:
        p = dict(zip(pcols, next(csv.reader([l]))))
        if p['CUR_L_NR'] in renamed:
            number, keep = renamed[p['CUR_L_NR']]
            if not keep:  # the shared number is priced by the larger size's row
                changed.append('PGCURE drop ' + l)
                continue
            p['CUR_L_NR'] = number
            l2 = line([p[c] for c in pcols])
            changed.append('PGCURE ' + l2)
            kept.append(l2)
        else:
            kept.append(l)

    for c in changed:
        print(c)
    if check:
        return 1 if changed else 0
    if changed:
        with open(path('PGSTAT'), 'w', newline='') as f:
            f.write('\n'.join(text) + '\n')
        with open(path('PGCURE'), 'w', newline='') as f:
            f.write('\n'.join(kept) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
