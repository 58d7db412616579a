#!/usr/bin/env python3
"""Prints the demo catalogue rows of the dynamic elements (shock absorbers,
energy absorbers, elements by width, fixed dynamic parts, struts), the sway
braces, the extensions of angulation springs, slide plates and PTFE plates of supports standing on a base, the cold
support parts and the angled-load groups, as CSV lines for appending to
assets/catalogue/PGDYNA.csv, PGSTAT.csv, PGCLDSTA.csv and TXTTAB.csv.

    demo_dynamic_base_cold.py TABLE   (PGDYNA, PGSTAT, PGCLDSTA or TXTTAB)

Loads are demo values on the series of the dynamic load groups 1..7 (kN):
3, 8, 16, 32, 63, 100, 160. A strut's permitted load falls linearly with its
length from 1.2 x the group load at 0 mm to the group load at 2500 mm. The
struts go on to group 8 (250 kN): a strut carries twice the load of the
pipe between supports, up to 200 kN on the largest pipes, which no strut of
group 7 holds over its length; the brackets by width and the dynamic clamps
that connect to it take group 8 as well.
Rows already in the files are skipped by key.
"""
import csv
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')

DYN_GROUPS = {1: 3, 2: 8, 3: 16, 4: 32, 5: 63, 6: 100, 7: 160}
# The struts' groups: one more for 250 kN.
STRUT_GROUPS = {**DYN_GROUPS, 8: 250}
# Static load groups 9..24 -> maximum load in kN (the LGH series).
GROUPS = {9: 2.5, 10: 4, 11: 6.5, 12: 10, 13: 16, 14: 25, 15: 40, 16: 63, 17: 100, 18: 160, 19: 250,
          20: 400, 21: 500, 22: 630, 23: 800, 24: 1000}


def header(table):
    with open(os.path.join(CAT, table + '.csv'), newline='') as f:
        return next(csv.reader(f))


def existing(table, key_of):
    with open(os.path.join(CAT, table + '.csv'), newline='') as f:
        return {key_of(r) for r in csv.DictReader(f)}


def emit(table, rows, key_of):
    cols = header(table)
    seen = existing(table, key_of)
    w = csv.writer(sys.stdout, lineterminator='\n')
    for r in rows:
        k = key_of(r)
        if k in seen:
            continue
        seen.add(k)
        w.writerow([r.get(c, '') for c in cols])


def dyn_row(key, e, weight, **kw):
    s = '%08d' % key
    row = {'DYN_NRN': key, 'DYN_KBEZ': s[:2], 'DYN_L_NR': s[:6], 'DYN_L_NR_K': 'K' + s[1:6],
           'DYN_L_NR_CN': 'C' + s[1:6], 'DYN_WST': 2, 'DYN_WST_UNC': 12, 'DYN_WST_CN': 21, 'DYN_E': e,
           'DYN_GEW': '%.2f' % weight, 'DYN_BK_KZ': '', 'DYN_LG_MIN': 1, 'DYN_LG_MAX': 7, 'DYN_E_MIN': 0,
           'DYN_E_MAX': 0, 'DYN_VERST': 0, 'DYN_HUB': 0, 'DYN_LAMBDA': 0, 'DYN_PARA_A': 0, 'DYN_PARA_B': 0,
           'DYN_KRAFT': '0.0', 'DYN_GEW_VER': '0.00', 'DYN_M_MIN': 0, 'DYN_M_MAX': 0, 'DYN_SM_TABLE': '',
           'DYN_IP_NR': '', 'DYN_IP_K': '', 'DYN_IP_CN': '', 'DYN_IP_ANZ': 0, 'DYN_IP_GEW': '0.00',
           'DYN_VGB_KZ': 0, 'DYN_L_STAT': 0, 'DYN_HYDRO': 0, 'DYN_B1': 0, 'DYN_F': 0}
    row.update(kw)
    return row


def diameter_of(code):
    """The pipe outside diameter (mm) of a DURDAT diameter code."""
    with open(os.path.join(CAT, 'DURDAT.csv'), newline='') as f:
        for r in csv.DictReader(f):
            if int(r['D_R_DM_KZ']) == code:
                return float(r['D_R_DM'])
    raise KeyError(code)


def pipe_load(d):
    """The largest load (kN) a pipe of outside diameter d carries between
    supports in the demo's ordinary ranges."""
    return 5 if d <= 60.3 else 20 if d <= 168.3 else 50 if d <= 323.9 else 100


def catalogue_numbers(number):
    """The catalogue numbers of a part whose six-digit number differs from
    its key's first six digits (parts that share those digits)."""
    return {'DYN_L_NR': number, 'DYN_L_NR_K': 'K' + number[1:], 'DYN_L_NR_CN': 'C' + number[1:]}


def pgdyna():
    rows = []
    # Shock absorbers 300 cc k 0 d: class k 2 (travel below 101/151 mm) or 3;
    # d 1 the absorber alone, 2 with an extension. Both stand in one support
    # (the absorber, then its extension), so their catalogue numbers differ:
    # 30 cc k 1 for the absorber, 33 cc k 2 for the extension (the drawing
    # draws a part whose number begins with 33 as the extension piece), and
    # the extension's designation is its own type 33, not the absorber's.
    for c, load in DYN_GROUPS.items():
        stroke = 100 if c < 2 else 200 if c <= 3 else 300
        for k in (2, 3):
            base = 250 + 50 * c
            rows.append(dyn_row(30000000 + c * 1000 + k * 100 + 1, base, 4 + 2 * c, DYN_HUB=stroke,
                                DYN_E_MIN=base, DYN_E_MAX=base + 2 * stroke, DYN_KRAFT=load,
                                **catalogue_numbers('30%02d%d1' % (c, k))))
            rows.append(dyn_row(30000000 + c * 1000 + k * 100 + 2, base + 400, 6 + 2 * c, DYN_HUB=stroke,
                                DYN_E_MIN=base + 400, DYN_E_MAX=base + 1200, DYN_M_MIN=base,
                                DYN_M_MAX=base + stroke, DYN_KRAFT=load, DYN_KBEZ='33',
                                **catalogue_numbers('33%02d%d2' % (c, k))))
    # Energy absorbers 320 cc 000: E 500, adjustment 100, movements up to
    # 100 mm both ways (tenths x 2 / 10).
    for c, load in DYN_GROUPS.items():
        rows.append(dyn_row(32000000 + c * 1000, 500, 8 + 2 * c, DYN_VERST=100, DYN_M_MIN=500, DYN_M_MAX=500,
                            DYN_KRAFT=load))
    # Elements by width 34 wwww 0v: v 0 light (groups up to 3), 1 heavy, 2
    # the heaviest for the struts of group 8.
    for width in (100, 150, 200, 300, 400):
        rows.append(dyn_row(34000000 + width * 100, 120, 3 + width / 100, DYN_LG_MAX=3, DYN_KRAFT=20.0))
        rows.append(dyn_row(34000000 + width * 100 + 1, 120, 5 + width / 100, DYN_LG_MAX=7, DYN_KRAFT=200.0))
        rows.append(dyn_row(34000000 + width * 100 + 2, 120, 8 + width / 100, DYN_LG_MAX=8, DYN_KRAFT=320.0))
    # Fixed dynamic parts 350 (connection), 351 and 353 (extensions) by size.
    for c in DYN_GROUPS:
        rows.append(dyn_row(35000000 + c * 1000, 150, 2 + c))
        rows.append(dyn_row(35100000 + c * 1000, 100, 1.5 + c))
        rows.append(dyn_row(35300000 + c * 1000, 80, 1 + c))
    # Struts 39 cc 00 vv in three length ranges (catalogue number 39 cc vv).
    for c, load in STRUT_GROUPS.items():
        for v, (lo, hi) in enumerate(((300, 700), (650, 1300), (1250, 2500)), start=1):
            rows.append(dyn_row(39000000 + c * 10000 + v, lo, 3 + c + v, DYN_E_MIN=lo, DYN_E_MAX=hi,
                                DYN_PARA_A='%.6f' % (0.2 * load / 2500), DYN_PARA_B='%.2f' % (1.2 * load),
                                DYN_KRAFT=load, **catalogue_numbers('39%02d%02d' % (c, v))))
    # Dynamic clamps for the struts' size codes: variant 20 of the clamps
    # 36 DD cc 10 of every diameter with the dynamic load groups 1..8. A
    # strut, shock absorber or sway brace carries up to twice the load of
    # the pipe between supports (DURDAT sizes up to 60.3 mm 5 kN, to 168.3
    # mm 20 kN, to 323.9 mm 50 kN, above 100 kN), so the twin's force is
    # raised where the clamp of variant 10 cannot hold that at 450 degC
    # (class 6); the classes keep their ratios.
    with open(os.path.join(CAT, 'PGDYNA.csv'), newline='') as f:
        clamps = [r for r in csv.DictReader(f) if r['DYN_NRN'].startswith('36') and r['DYN_NRN'].endswith('10')]
    at_450 = {r['DYN_NRN'][2:4]: float(r['DYN_KRAFT']) for r in clamps if r['DYN_NRN'][4:6] == '06'}
    for r in clamps:
        key = r['DYN_NRN']
        dd = key[2:4]
        twin = dict(r)
        twin['DYN_NRN'] = int(key[:6] + '20')
        # Catalogue number 36 DD 2 n beside the variant's 36 DD 1 n: the
        # drawing takes the clamp's group from its first two digits.
        number = '36%s2%s' % (dd, key[5])
        twin.update(catalogue_numbers(number))
        twin['DYN_LG_MIN'] = 1
        twin['DYN_LG_MAX'] = max(STRUT_GROUPS)
        if key[:4] != '3615':
            raise_by = max(1.0, 2 * pipe_load(diameter_of(int(dd))) * 1.05 / at_450[dd])
            force = int(round(float(r['DYN_KRAFT']) * raise_by))
            twin['DYN_KRAFT'] = '%.1f' % force
            twin['DYN_L_STAT'] = force
            twin['DYN_HYDRO'] = max(int(r['DYN_HYDRO']), int(round(1.5 * force)))
        rows.append(twin)
    rows.sort(key=lambda r: int(float(r['DYN_NRN'])))
    emit('PGDYNA', rows, lambda r: int(float(r['DYN_NRN'])))


def std_row(key, e, weight, x=0, adm=0, width=0, width_m=0, zus=''):
    s = '%08d' % key
    return {'STA_NRN': key, 'STA_L_NR': s[:6], 'STA_L_NR_K': 'K' + s[1:6], 'STA_KBEZ': s[:3],
            'STA_L_NR_I': 'U' + s[1:6], 'STA_L_NR_K_I': 'V' + s[1:6], 'STA_KBEZ_I': s[:3], 'STA_B': 100,
            'STA_B_UNC': 39, 'STA_GEW': '%.2f' % weight, 'STA_GEW_UNC': '%.2f' % (weight / 0.4536),
            'STA_GEW_VER': '0.00', 'STA_GEW_VER_UNC': '0.00', 'STA_PL_L': 0, 'STA_PL_H': 0, 'STA_WST': 1,
            'STA_WST_UNC': 11, 'STA_WST_CN': 21, 'STA_E': e, 'STA_X': x, 'STA_ADM': adm, 'STA_BREITE': width,
            'STA_BREITE_M': width_m, 'STA_BTL_ZUS': zus, 'STA_SM_TABLE': '', 'STA_HD_POSSIBLE': 0,
            'STA_L_ZUS': 0}


def clamp_base_codes():
    with open(os.path.join(CAT, 'PGRSRSL.csv'), newline='') as f:
        return sorted({int(r['RSL_NRN'][2:4]) for r in csv.DictReader(f)
                       if r['RSL_NRN'].startswith('49') and r['RSL_NRN'][2:4] != '00'})


def pgstat():
    rows = []
    # Sway braces 272 GG 000 (spring rate N/mm x 10: 20 % of the group's
    # load over 25 mm) and the extendable 279 (lengths E + 100 .. E + 300).
    for g, load in GROUPS.items():
        rate10 = int(round(0.2 * load * 1000 / 25 * 10))
        e = 400 + 20 * (g - 9)
        brace = std_row(27200000 + g * 1000, e, 5 + g, zus=str(rate10))
        # Catalogue number 272 2 GG: character 4 '2' makes the drawing draw
        # the brace as one pair of pictures at its fixed length E.
        number = '2722%02d' % g
        brace.update({'STA_L_NR': number, 'STA_L_NR_K': 'K' + number[1:], 'STA_L_NR_I': 'U' + number[1:],
                      'STA_L_NR_K_I': 'V' + number[1:]})
        rows.append(brace)
        rows.append(std_row(27900000 + g * 1000, e, 7 + g, width=300, width_m=100, zus=str(rate10)))
    # Extensions 209 GG r 13 of the angulation springs 202 GG r 13: the
    # spring's body with an extension rod of 50 to 1000 mm (BREITE_M,
    # BREITE) and 50 mm of adjustment (X). The spring itself has the same
    # 50 mm of adjustment (its X), so every height from the spring alone up
    # to the longest extension is reached: the adjustment ends where the
    # shortest extension begins.
    with open(os.path.join(CAT, 'PGSTAT.csv'), newline='') as f:
        for r in csv.DictReader(f):
            key = r['STA_NRN']
            if key.startswith('202') and key.endswith('13'):
                rows.append(std_row(int('209' + key[3:]), int(r['STA_E']), float(r['STA_GEW']) + 3.0, x=50,
                                    width=1000, width_m=50))
    # Slide plates 700/701 GG 000 up to group 19.
    for g in range(9, 20):
        rows.append(std_row(70000000 + g * 1000, 3, 1.0 + g / 10))
        rows.append(std_row(70100000 + g * 1000, 3, 1.5 + g / 10))
    # PTFE plates of the clamp bases: 91 DD 00 vv for the variants that carry
    # a slide plate (20, 30 and the heavy 40).
    for dd in clamp_base_codes():
        for vv in (20, 30, 40):
            row = std_row(91000000 + dd * 10000 + vv, 2, 0.2 + dd / 20)
            row['STA_KBEZ'] = row['STA_KBEZ_I'] = '910'
            number = '91%02d%02d' % (dd, vv)
            row.update({'STA_L_NR': number, 'STA_L_NR_K': 'K' + number[1:], 'STA_L_NR_I': 'U' + number[1:],
                        'STA_L_NR_K_I': 'V' + number[1:]})
            rows.append(row)
    # The standard constant hanger of group 9 (range 3): the seated ones
    # (114 09 3 15 and 715 09 3 65) read it as their basic key. A copy of
    # 11409315 under type 110.
    with open(os.path.join(CAT, 'PGSTAT.csv'), newline='') as f:
        for r in csv.DictReader(f):
            if r['STA_NRN'] == '11409315':
                basic = dict(r)
                basic.update({'STA_NRN': 11009315, 'STA_L_NR': '110093', 'STA_L_NR_K': 'K10093', 'STA_KBEZ': '110',
                              'STA_L_NR_I': 'U10093', 'STA_L_NR_K_I': 'V10093', 'STA_KBEZ_I': '110'})
                rows.append(basic)
    rows.sort(key=lambda r: int(float(r['STA_NRN'])))
    emit('PGSTAT', rows, lambda r: int(float(r['STA_NRN'])))


# Steel to pipe axis of a bearing 520 GG 000, mm.
BEARING_HEIGHT = 600


def cld_row(key, force, d_min, d_max, weight, axial=0.0, force_s=0.0, force_f=0.0, n=0.0, a=0.0, b=0.0,
            per_metre=0.0):
    s = '%08d' % key
    return {'CLD_NRN': key, 'CLD_KBEZ': s[:2], 'CLD_KBEZ_I': s[:2], 'CLD_L_NR': s[:6], 'CLD_L_NR_K': 'K' + s[1:6],
            'CLD_L_NR_I': 'U' + s[1:6], 'CLD_L_NR_K_I': 'V' + s[1:6], 'CLD_WST': 6, 'CLD_WST_UNC': 16,
            'CLD_KRAFT': '%.1f' % force, 'CLD_GEW': '%.2f' % weight, 'CLD_D_MIN': d_min, 'CLD_D_MAX': d_max,
            'CLD_GEW_MAX': '%.2f' % (weight * 1.2), 'CLD_KRAFT_S': '%.1f' % force_s, 'CLD_KRAFT_F': '%.1f' % force_f,
            'CLD_GEW_VER': '%.2f' % per_metre, 'CLD_N': '%.1f' % n, 'CLD_A': '%.1f' % a, 'CLD_B': '%.1f' % b,
            'CLD_SM_TABLE': '', 'CLD_L_NR57': '', 'CLD_DENSITY': 200, 'CLD_E': 50, 'CLD_DSGN_T': -196, 'CLD_ISO': 0,
            'CLD_DA': 0, 'CLD_AXIAL_F': '%.1f' % axial, 'CLD_GEW_G2': 0, 'CLD_GEW_G3': 0, 'CLD_GEW_G4': 0,
            'CLD_KG47': 0, 'CLD_KG47G2': 0, 'CLD_KG47G3': 0, 'CLD_KG47G4': 0}


def stanchion_saddle_depth(d):
    """N of a cold stanchion under a pipe of outside diameter d (mm): from
    the pipe's axis down to the underside of the saddle plate the column
    carries, through the pipe, 60 of load-bearing insulation and the steel
    cradle round it, which grows with them (6 under the 144 of a DN 150
    pipe's insulation): 150 under 168.3. The pictures 580 DD 0 are drawn
    to it (tools/graphics/generate_pictures.py stanchions)."""
    return int(round((d / 2 + 60) * 150 / 144))


def pgcldsta():
    rows = []
    # Bearings 52/53/55 by load group GG (letter 1 'C'): installation range
    # 100..1500 mm. The bearings and roller bearings 520, 530 and 531 GG 000
    # stand 600 mm from the steel to the pipe's axis (their pictures, made
    # from 520130), so that is the one installation dimension they take;
    # demo_bearing_heights.py adds the other heights (5t0 GG h 00), each
    # taking its own. A cold bearing slot searches on through the following
    # types, so the roller bearings must not take other heights than their
    # pictures either.
    for g, load in GROUPS.items():
        if g > 19:
            continue
        rows.append(cld_row(52000000 + g * 1000, load, BEARING_HEIGHT, BEARING_HEIGHT, 2 + g / 4, axial=0.3 * load))
        rows.append(cld_row(53000000 + g * 1000, load, BEARING_HEIGHT, BEARING_HEIGHT, 3 + g / 4, axial=0.3 * load))
        rows.append(cld_row(53100000 + g * 1000, load, BEARING_HEIGHT, BEARING_HEIGHT, 3.5 + g / 4,
                            axial=0.3 * load))
        rows.append(cld_row(55100000 + g * 1000, load, 100, 1500, 3.5 + g / 4, axial=0.3 * load))
        rows.append(cld_row(55000000 + g * 1000, load, 100, 1500, 2.5 + g / 4, axial=0.3 * load))
    # Insulated clamps 56 DD i 100 (insulation classes 1-3) and stanchions 58
    # by diameter code (kind 1 / kind 2 capacities with the arm A). A
    # stanchion's N is its saddle plate's depth under the pipe's axis, so its
    # column is the height less N long; the column is at least 50 long.
    for dd in range(2, 25):
        load = 5 + 3 * dd
        n_stanchion = stanchion_saddle_depth(diameter_of(dd))
        for iso in (1, 2, 3):
            rows.append(cld_row(56000000 + dd * 10000 + iso * 1000 + 100, load, 0, 0, 1 + dd / 3, n=dd,
                                a=25 * iso, b=25 * iso + 25))
        rows.append(cld_row(58000000 + dd * 1000, load, n_stanchion + 50, 2000, 4 + dd / 2, force_s=4 * load,
                            force_f=3 * load, n=n_stanchion, a=300, b=0, per_metre=3 + dd / 4))
        rows.append(cld_row(54000000 + dd * 1000, load, 100, 1500, 2 + dd / 4))
        # Heavy variants after them (read next when the light one is too
        # weak): 1.2 times the largest ordinary load of the pipe size, the
        # stanchion's kinds for 2 m of height.
        heavy = max(load, 1.2 * pipe_load(diameter_of(dd)))
        for iso in (1, 2, 3):
            rows.append(cld_row(56000000 + dd * 10000 + iso * 1000 + 200, heavy, 0, 0, 2 + dd / 3, n=dd,
                                a=25 * iso, b=25 * iso + 25))
        rows.append(cld_row(58000000 + dd * 1000 + 1, heavy, n_stanchion + 50, 2000, 6 + dd / 2, force_s=8 * heavy,
                            force_f=6 * heavy, n=n_stanchion, a=300, b=0, per_metre=5 + dd / 4))
    rows.sort(key=lambda r: r['CLD_NRN'])
    emit('PGCLDSTA', rows, lambda r: int(float(r['CLD_NRN'])))


def txttab():
    rows = []
    for g, load in DYN_GROUPS.items():
        rows.append({'TXT_KZ': 'LGP', 'TXT_NR': g, 'TXT_NUM': load, 'TXT_TEXT': str(g), 'TXT_PRF_B': 0,
                     'TXT_PRF_T': 0, 'TXT_PRF_HOEHE': 0, 'TXT_PRF_NAME': '', 'TXT_PRF_BRT_KZ': ''})
    emit('TXTTAB', rows, lambda r: (r['TXT_KZ'], int(float(r['TXT_NR']))))


if __name__ == '__main__':
    table = sys.argv[1] if len(sys.argv) > 1 else ''
    {'PGDYNA': pgdyna, 'PGSTAT': pgstat, 'PGCLDSTA': pgcldsta, 'TXTTAB': txttab}.get(
        table, lambda: sys.exit('usage: demo_dynamic_base_cold.py PGDYNA|PGSTAT|PGCLDSTA|TXTTAB'))()
