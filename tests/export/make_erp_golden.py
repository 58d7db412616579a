#!/usr/bin/env python3
"""Derives the expected ERP transfer files of tests/fixtures/export/erp/drawings.json
from the record rules (metric and imperial), independently of the program.

    python3 tests/export/make_erp_golden.py

writes tests/fixtures/export/erp/{metric,imperial}/ZAPRBAS.100 and ZAPRB963.100.
Numbers: fixed-point texts round half up on the decimal expansion (18
significant digits first); general texts have up to 15 significant digits and
a point (the tests run in the C locale); weights of painting are single
precision floats.
"""
import json
import os
import struct
from decimal import Decimal, Context, ROUND_HALF_UP, ROUND_HALF_EVEN

HERE = os.path.dirname(os.path.abspath(__file__))
FIX = os.path.join(HERE, '..', 'fixtures', 'export', 'erp')
SEP = '#'


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def fixed(v, width, decimals):
    d = Context(prec=18, rounding=ROUND_HALF_EVEN).create_decimal(Decimal(v))
    q = d.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    if q == 0:
        q = abs(q)
    return ('%s' % q).rjust(width)


def general(v):
    t = '%.15g' % v
    if 'e' in t:
        raise ValueError('exponent form not expected in the fixture: %r' % v)
    if '.' in t:
        t = t.rstrip('0').rstrip('.')
    return t


def four_significant(v):
    d = Decimal(v)
    digits = len(str(int(abs(v)))) if abs(v) >= 1 else 0
    q = d.quantize(Decimal(1).scaleb(-(4 - digits)), rounding=ROUND_HALF_UP)
    return '%s' % Decimal(q).quantize(Decimal('0.001'))


def fit(text, width):
    return text[:width].ljust(width)


def clean(text):
    return text.replace('#', '_').replace('\r', ' ').replace('\n', ' ').replace('\t', ' ').replace('\0', ' ')


def kip(kn):
    return fixed(kn * 224.7284 / 1000, 4, 4)


class Run:
    def __init__(self, data, imperial):
        self.data = data
        self.imperial = imperial
        self.std = {r['STA_NRN']: r for r in data['PGSTAT']}
        self.main = []
        self.sur = []
        self.total1 = 0
        self.total2 = 0
        self.painting = f32(0.0)
        self.any_paint = False

    def suffix(self, code, col):
        row = self.std.get(code)
        if row is None:
            return ''
        v = row[col]
        return ('-0' if v < 1000 else '-') + str(v)

    def record(self, d, idx, pos, art, qty, desc, size, setting, l1, l2, tp, tm, block, bracket):
        fields = ['%d.%02d' % (idx, pos % 100), clean(art)[:255], clean(self.mark), clean(qty), fit(clean(desc), 32),
                  fit(clean(size), 4), fit(setting, 1), l1, l2, tp, tm, fit(clean(block), 3), fit(bracket, 1),
                  fit(clean(d['K_KDN_ZNR']), 25)]
        return ''.join(f + SEP for f in fields) + '\r'

    def drawing(self, idx, d):
        imp = self.imperial
        self.mark = ' ' * 32 if imp else fit(d['K_POS_NR'].replace('#', '_'), 32)
        posno = 1
        bracket_seen = False
        paint = False
        paint_weight = f32(0.0)
        ref = ''
        parts = d['parts']
        n = d['K_ABHG_ANZ']
        travel = d['K_WEG_EFF']
        for p, part in enumerate(parts, start=1):
            t, btl, art, anz, zus, zusi, gew, br, br2, hd = part
            add = zusi if imp else zus
            q = anz * n
            qty = str(q)
            desc, size, setting, block, brk = '', '', ' ', '', ' '
            l1 = l2 = tp = tm = ' '
            key_pos = posno

            def do_travel(mm=False):
                nonlocal tp, tm
                v = abs(travel) if (mm or not imp) else abs(travel) / 25.4
                if travel < 0:
                    tm = fixed(v, 6, 1)
                else:
                    tp = fixed(v, 6, 1)

            blok = d['K_LAST_BLOK']
            load = kip(blok) if imp else fixed(blok, 6, 2)
            if 11000000 <= t < 11100000:
                do_travel()
                block = general(d['K_BLOCKIER'] / 25.4 / 1000) if imp else str(d['K_BLOCKIER'])
                l1 = load
                setting = '1'
                if bracket_seen:
                    brk = 'A'
            if 11400000 <= t < 20000000:
                do_travel()
                if not imp:
                    block = str(d['K_BLOCKIER'])
                l1 = load
                setting = '1'
            if 20000000 <= t < 20900000 or 21000000 <= t < 29100000:
                do_travel()
                l2 = load
                setting = '1'
            if 20900000 <= t < 21000000:
                if imp:
                    desc = 'VL = ' + zusi
                else:
                    size = zus
            if not imp and 29100000 <= t < 29120000:
                size = zus
                art = art[0:6] + self.suffix(t, 'STA_X') + art[6:9]
            if imp and 29100000 <= t < 29200000:
                desc = 'VE = ' + zusi
            if 29200000 <= t < 29800000:
                do_travel(mm=True)
                l2 = fixed(blok, 6, 2)
                setting = '1'
            if not imp and 30000000 <= t < 31000000:
                size = zus.replace('(', '').replace(')', '')
            if not imp and 35000000 <= t < 36000000:
                if any(parts[i - 1][1].startswith('37') for i in range(2, 6) if i <= len(parts)):
                    q -= n
                    qty = str(q)
            if 36000000 < t < 38000000 and len(art) == 6:
                art = art + '-LG' + str(d['K_LG_MAX'])
            for lo, hi in ((40000000, 50000000), (36000000, 38000000)):
                if lo < t < hi:
                    if d['K_ANSTR_KZ']:
                        paint_weight = f32(q * gew)
                        ref = art
                        self.painting = f32(self.painting + paint_weight)
                        paint = True
                        self.any_paint = True
                    desc = add
            if 42000000 <= t < 45000000:
                desc = add
            if 45000000 <= t < 49000000:
                art = btl + ('-0' if br2 < 1000 else '-') + str(br2) + ('S' if 'S' in part[2] else '')
                if hd:
                    art += '-HD'
                if imp:
                    desc = 'L = ' + fixed(br / 25.4, 4, 2) + ',' + zusi
                    size = four_significant(br / 25.4)[:4]
                else:
                    desc = 'L = ' + str(br) + ',' + zus
                    size = str(br)
            if 53000000 <= t < 54000000:
                size = general(d['K_BREITE'] / 25.4) if imp else general(d['K_BREITE'])
            if 54000000 <= t < 56000000:
                size = general(d['K_HOEHE_GES'] / 25.4) if imp else str(d['K_HOEHE_GES'])
            if 58100000 <= t < 58700000:
                size = zus[3:6]
                rest = d['K_HOEHE_GES'] - d['K_GES_E_MASS']
                desc = general(rest / 25.4) if imp else str(rest)
            if not imp and (66020000 < t < 66025000 or 67020000 < t < 67025000):
                size = zus.replace('(', '').replace(')', '')
            if imp and 66000000 < t < 67100000:
                size = zusi.replace('(', '').replace(')', '')
            if 76000000 < t < 77000000:
                w = self.profile_width(d)
                wt = '' if w is None else (general(w / 25.4) if imp else str(w))
                if 76000000 < t < 76100000 or 76100000 < t < 76910000:
                    desc = wt
                    size = general(d['K_TRAGARM_L'] / 25.4) if imp else str(d['K_TRAGARM_L'])
                elif imp and t > 76910000:
                    desc = wt
                elif 76910000 < t < 76920001:
                    size = wt
                elif t > 76920000:
                    desc = parts[p - 2][1] if p > 1 else ''
                    size = wt
            if 77000000 < t < 78000000:
                size = zus[2:4]
                desc = 'Anschlussgroesse: ' + parts[p][2] if p < 24 and p < len(parts) else ''
            if 78000000 < t < 79000000:
                art = art + '-' + add.replace(' ', '').replace('-', '')
            if 96300000 <= t < 96400000 and paint:
                qty = fixed(paint_weight * 2.2 if imp else paint_weight, 6, 2)
                line = '%d.00#%s# #%s# f. Typ:%s#' % (self.idx, clean(art), qty, clean(ref)) + ' #' * 10
                self.sur.append(line)

            def semi(text):
                s = fit(text, 4)
                return s[:3] + ' ' if s[3] == ';' else s

            if (not imp and 79100000 <= t < 79500000) or (imp and 79200000 <= t < 79500000):
                art = art[0:6] + self.suffix(t, 'STA_BREITE') + art[6:9]
                if imp:
                    desc = 'L = ' + zusi
                size = semi(add)
            if 79500000 <= t < 79600000:
                do_travel()
                l1 = load
                block = general(d['K_BLOCKIER'] * 224.7284 / 1000) if imp else str(d['K_BLOCKIER'])
                desc = ('L = ' + zusi) if imp else str(d['K_Z_MASS'])
                size = semi(add)
                ref = ('11' + art[2:4] + '15') if imp else ('11' + art[2:5] + '5')
                posno += 1
                key_pos = posno
                setting = '1'
            if 79700000 <= t < 79800000:
                art = art[0:6] + self.suffix(t, 'STA_BREITE') + art[6:9]
                if imp:
                    do_travel(mm=True)
                    l2 = fixed(blok, 6, 1)
                    desc = 'L = ' + zus
                else:
                    do_travel()
                    l2 = load
                size = semi(zus)
                if len(art) >= 5 and art[4] == '2':
                    ref = '21' + art[2:4] + '18'
                elif len(art) >= 5 and art[4] == '3':
                    ref = '21' + art[2:4] + '28'
                posno += 1
                key_pos = posno
                setting = '1'
            if 79800000 <= t < 79900000:
                do_travel()
                l2 = load
                size = semi(add)
                if imp:
                    desc = 'L = ' + zusi
                    ref = '21' + art[2:4] + '18'
                else:
                    art = art[0:6] + self.suffix(t, 'STA_BREITE') + art[6:9]
                    if len(art) >= 5 and art[4] == '2':
                        ref = '21' + art[2:4] + '18'
                    elif len(art) >= 5 and art[4] == '3':
                        ref = '21' + art[2:4] + '28'
                posno += 1
                key_pos = posno
                setting = '1'
            combined = None
            if 79900000 <= t < 80000000:
                do_travel()
                l2 = load
                size = semi(add)
                if imp:
                    desc = 'L = ' + zusi
                ref = '25' + art[2:4] + '18'
                posno += 1
                key_pos = posno
                setting = '1'
                self.main.append(self.record(d, self.idx, key_pos, ref, str(q * 2), desc, size, setting, l1, l2, tp, tm,
                                             block, brk))
                setting = ' '
                l1 = l2 = ' '
            if 71000000 <= t < 72000000:
                desc = 'Brackets for constant hanger'
                bracket_seen = True
            if t == 97230100:
                self.total1 += q
                continue
            if t == 97230200:
                self.total2 += q
                continue
            if art != '963000':
                self.main.append(self.record(d, self.idx, key_pos, art, qty, desc, size, setting, l1, l2, tp, tm,
                                             block, brk))
            posno += 1
        for art, anz, zus in d['extras']:
            self.main.append(self.record(d, self.idx, posno, art, str(anz * n), zus, '', ' ', ' ', ' ', ' ', ' ', '', ' '))
            posno += 1

    def profile_width(self, d):
        # The demo catalogue's IPE rows: height -> flange width.
        ipe = {100: 55, 200: 100, 300: 150}
        return ipe.get(d['K_KLM_HH']) if d['K_KLM_NR'] == 1 else None

    def total(self, art, value):
        self.main.append('%d.00#%s# #%s#' % (self.idx + 1, art, value) + ' #' * 10 + '\r')
        self.idx += 1

    def run(self):
        for i, d in enumerate(self.data['drawings'], start=1):
            self.idx = i
            self.drawing(i, d)
        if self.any_paint:
            self.total('934000', fixed(self.painting, 6, 2))
        if self.total1 > 0:
            self.total('972301', str(self.total1).rjust(6))
        if self.total2 > 0:
            self.total('972302', str(self.total2).rjust(6))


def save(path, lines):
    data = b'\xef\xbb\xbf' + b''.join((l + '\r\n').encode('utf-8') for l in lines)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    with open(os.path.join(FIX, 'drawings.json')) as f:
        data = json.load(f)
    for name, imperial in (('metric', False), ('imperial', True)):
        run = Run(data, imperial)
        run.run()
        os.makedirs(os.path.join(FIX, name), exist_ok=True)
        save(os.path.join(FIX, name, 'ZAPRBAS.100'), run.main)
        save(os.path.join(FIX, name, 'ZAPRB963.100'), run.sur)


if __name__ == '__main__':
    main()
