#!/usr/bin/env python3
"""Prints the demo catalogue rows of the pipe-side parts (pipe clamps, riser
clamps, U-bolts, clamp bases, weld-on lugs, dynamic clamps, weld-on clamp
bases and their connection parts) as CSV lines for appending to
assets/catalogue/PGRSRSL.csv, PGDYNA.csv, PGCLDSTA.csv and PGSTAT.csv.

    demo_pipe_side_parts.py TABLE   (PGRSRSL, PGDYNA, PGCLDSTA or PGSTAT)

The permissible forces are demo values: a base force per pipe diameter,
derated with temperature by the ratio of the elevated-temperature proof
strength Rp0.2 to its room-temperature value, after EN 10216-2 for P265GH
(carbon steel, variant digit 1..3) and 10CrMo9-10 (alloy steel, digit 5).
The force of a class is never above that of the class below.
Rows already in the files are skipped by key.
"""
import csv
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')

# Class -> upper temperature of the class (TEMDAT).
CLASSES = {1: 100, 2: 250, 3: 350, 4: 400, 5: 425, 6: 450, 7: 475, 8: 500, 9: 510, 10: 530, 11: 550,
           12: 575, 13: 600, 14: 650}
CARBON = {20: 1.0, 100: 0.853, 250: 0.645, 350: 0.532, 400: 0.506}
ALLOY = {20: 1.0, 100: 0.889, 250: 0.800, 350: 0.757, 400: 0.739, 425: 0.714, 450: 0.689, 475: 0.668,
         500: 0.643, 510: 0.630, 530: 0.600, 550: 0.570, 575: 0.500, 600: 0.430, 650: 0.300}
# Load group -> maximum load in kN (the LGH series).
GROUPS = {9: 2.5, 10: 4, 11: 6.5, 12: 10, 13: 16, 14: 25, 15: 40, 16: 63, 17: 100, 18: 160, 19: 250,
          20: 400, 21: 500, 22: 630, 23: 800, 24: 1000}


def diameters():
    with open(os.path.join(CAT, 'DURDAT.csv'), newline='') as f:
        for row in csv.DictReader(f):
            code = int(row['D_R_DM_KZ'])
            if code >= 2 and row['D_LG_KZ'] != 'Y':
                yield code, float(row['D_R_DM'])


def factor(table, klasse):
    """Derating at the class's temperature and at the class below."""
    t1 = CLASSES[klasse]
    t0 = CLASSES[klasse - 1] if klasse > 1 else 20
    return table[t1], table[t0]


def pipe_load(d):
    """The largest load (kN) a pipe of outside diameter d carries between
    supports in the demo's ordinary ranges."""
    return 5 if d <= 60.3 else 20 if d <= 168.3 else 50 if d <= 323.9 else 100


def group_for(load):
    for g in sorted(GROUPS):
        if GROUPS[g] >= load:
            return g
    return 24


def existing_keys(table, column):
    with open(os.path.join(CAT, table + '.csv'), newline='') as f:
        return {int(float(r[column])) for r in csv.DictReader(f)}


def header(table):
    with open(os.path.join(CAT, table + '.csv'), newline='') as f:
        return next(csv.reader(f))


def emit(table, column, rows):
    cols = header(table)
    seen = existing_keys(table, column)
    w = csv.writer(sys.stdout, lineterminator='\n')
    for r in sorted(rows, key=lambda r: r[column]):
        if r[column] in seen:
            continue
        seen.add(r[column])
        w.writerow([r.get(c, '') if r.get(c, '') is not None else '' for c in cols])


def r2(v):
    return round(v + 1e-9, 2)


def clamp_row(key, kbez, number, e, von, bis, forces, below, hydro, weights, steps=None, a=0, daemm=0, kop=0,
              mat=1):
    steps = steps or [0] * 5
    row = {'RSL_NRN': key, 'RSL_KBEZ': kbez, 'RSL_L_NR': number, 'RSL_L_NR_K': 'K' + number[1:],
           'RSL_L_NR_CN': 'C' + number[1:], 'RSL_WST': mat, 'RSL_WST_UNC': 11, 'RSL_WST_CN': 21, 'RSL_E': e,
           'RSL_LG_VON': von, 'RSL_LG_BIS': bis, 'RSL_HD_POSSIBLE': 1, 'RSL_A_I': 0, 'RSL_B_I': 0,
           'RSL_A': a, 'RSL_B': 0, 'RSL_KOP_KZ': kop, 'RSL_DAEMM_H': daemm, 'RSL_SM_TABLE': '', 'RSL_VGB_KZ': 1,
           'RSL_IP_NR': '', 'RSL_IP_K': '', 'RSL_IP_CN': '', 'RSL_IP_ANZ': 0, 'RSL_IP_GEW': '0.00',
           'RSL_IP_WST': 0, 'TMBRX_NR': '', 'TMBRX_L': 0, 'RSL_MAT': mat, 'RSL_MM': 0, 'RSL_EXTRA': 0}
    for i in range(5):
        n = i + 1
        f = forces[i] if i < len(forces) else 0.0
        row['RSL_LG_%d' % n] = steps[i]
        row['RSL_KRAFT_%d' % n] = '%.2f' % f
        row['RSL_KRAFT_INT_%d' % n] = '%.2f' % (below[i] if i < len(below) else 0.0)
        row['RSL_HYD_LST_%d' % n] = '%.2f' % (hydro[i] if i < len(hydro) else 0.0)
        wt = weights[i] if i < len(weights) else 0.0
        row['RSL_GEW_SI_%d' % n] = '%.2f' % wt
        row['RSL_GEW_UNC_%d' % n] = '%.2f' % (wt * 2.20462)
    return row


def pgrsrsl():
    rows = []
    for dd, d in diameters():
        # Type 43, pipe clamps: light (1) and heavy (2) carbon steel up to
        # class 4, a coupled heavy one (3, two halves) from 168.3 mm, and
        # alloy steel (5) over all classes.
        variants = [(1, 0.25, CARBON, range(1, 5), 60, 0, 1),
                    (2, 0.625, CARBON, range(1, 5), 80, 100, 1),
                    (5, 0.4, ALLOY, range(1, 15), 70, 0, 4)]
        if dd >= 15:
            variants.insert(2, (3, 1.25, CARBON, range(1, 5), 90, 100, 1))
        # Variant 6, alloy steel over all classes, takes every connection
        # from load group 9 up to its own: the clamp of a pipe that carries
        # little (a light load on a large pipe) or much (up to 1.6 times the
        # largest ordinary load of its size, still 1.1 times it at 450
        # degC). It comes after the others, so it is the last choice.
        variants.append((6, None, ALLOY, range(1, 15), 100, 0, 4))
        for digit, share, table, classes, over, daemm, mat in variants:
            base = round(share * d, 1) if share is not None else round(max(0.4 * d, 1.6 * pipe_load(d)), 1)
            bis = group_for(base)
            von = max(9, bis - 3) if share is not None else 9
            for c in classes:
                f1, f0 = factor(table, c)
                key = 43 * 10**6 + dd * 10**4 + c * 100 + digit * 10
                number = '43%02d%d%d' % (dd, digit, c % 10)
                rows.append(clamp_row(key, 43, number, int(round(d / 2 + over)), von, bis, [r2(base * f1)],
                                      [r2(base * f0)], [r2(1.5 * base)], [r2(0.02 * d * (1 + digit))],
                                      daemm=daemm, kop=1 if digit == 3 else 0, mat=mat))
        # Type 42, three-bolt clamps (no insulation), carbon steel.
        base = round(0.2 * d, 1)
        bis = group_for(base)
        for c in range(1, 5):
            f1, f0 = factor(CARBON, c)
            rows.append(clamp_row(42 * 10**6 + dd * 10**4 + c * 100 + 10, 42, '42%02d%d0' % (dd, c), int(round(d / 2 + 50)),
                                  max(9, bis - 3), bis, [r2(base * f1)], [r2(base * f0)], [r2(1.5 * base)],
                                  [r2(0.015 * d)]))
        # Type 41, weld-on lugs for pipe elbows, up to class 3.
        base = round(0.3 * d, 1)
        bis = group_for(base)
        for c in range(1, 4):
            f1, f0 = factor(CARBON, c)
            rows.append(clamp_row(41 * 10**6 + dd * 10**4 + c * 100 + 10, 41, '41%02d1%d' % (dd, c), 80,
                                  max(9, bis - 3), bis, [r2(base * f1)], [r2(base * f0)], [r2(1.5 * base)],
                                  [r2(0.01 * d)], daemm=100))
        # Types 45 (with lugs) and 48 (without), riser clamps: five width
        # steps, the wider the weaker; carbon steel up to class 4, alloy
        # steel above.
        for kind in (45, 48):
            base = round(0.3 * d, 1)
            bis = group_for(base)
            widths = [int(round(d + 150 + 100 * k)) for k in range(5)]
            for c in range(1, 15):
                digit, table = (1, CARBON) if c <= 4 else (5, ALLOY)
                f1, f0 = factor(table, c)
                forces = [r2(base * f1 * (1 - 0.1 * k)) for k in range(5)]
                below = [r2(base * f0 * (1 - 0.1 * k)) for k in range(5)]
                hydro = [r2(1.5 * base * (1 - 0.1 * k)) for k in range(5)]
                weights = [r2(0.03 * d + 0.01 * w) for w in widths]
                rows.append(clamp_row(kind * 10**6 + dd * 10**4 + c * 100 + digit * 10, kind,
                                      '%d%02d%d%d' % (kind, dd, digit, c % 10), 0, max(9, bis - 3), bis, forces,
                                      below, hydro, weights, steps=widths, mat=1 if digit == 1 else 4))
        # Type 49, clamp bases: low-temperature ones (11 and 12), a standard
        # one (20) and a tall one (30), up to class 4; guide width 100 mm.
        base = round(0.3 * d, 1)
        bis = group_for(base)
        for c in range(1, 5):
            f1, f0 = factor(CARBON, c)
            for variant, height, letter in ((11, 100, 1), (12, 150, 2), (20, 100, 5), (30, 200, 7)):
                rows.append(clamp_row(49 * 10**6 + dd * 10**4 + c * 100 + variant, 49,
                                      '49%02d%d%d' % (dd, letter, c % 10), -int(round(d / 2 + height)),
                                      max(9, bis - 3), bis, [r2(base * f1)], [r2(base * f0)], [r2(1.5 * base)],
                                      [r2(0.03 * d + height / 50)], a=100))
        # Variant 40, the heavy clamp base in alloy steel over all classes:
        # up to 1.6 times the largest ordinary load of the size, still 1.1
        # times it at 450 degC; read after the others of its class.
        heavy = round(max(0.3 * d, 1.6 * pipe_load(d)), 1)
        bis = group_for(heavy)
        for c in range(1, 15):
            f1, f0 = factor(ALLOY, c)
            rows.append(clamp_row(49 * 10**6 + dd * 10**4 + c * 100 + 40, 49, '49%02d8%d' % (dd, c % 10),
                                  -int(round(d / 2 + 150)), max(9, bis - 3), bis, [r2(heavy * f1)],
                                  [r2(heavy * f0)], [r2(1.5 * heavy)], [r2(0.03 * d + 3)], a=100, mat=4))
        # Type 40, U-bolts (26.9 to 558.8 mm): class 03, material digit 1-4.
        if 26.9 <= d <= 558.8:
            base = round(0.12 * d, 1)
            f1, f0 = factor(CARBON, 3)
            for m in range(1, 5):
                rows.append(clamp_row(40 * 10**6 + dd * 10**4 + 300 + m * 10, 40, '40%02d3%d' % (dd, m),
                                      int(round(d / 2 + 20)), 9, group_for(base), [r2(base * f1)], [r2(base * f0)],
                                      [r2(1.5 * base)], [r2(0.004 * d)], mat=m))
    # Weld-on lugs for straight pipes: 410, class digit, load group, 0.
    for c in range(1, 4):
        f1, f0 = factor(CARBON, c)
        for g in range(9, 18):
            base = GROUPS[g]
            rows.append(clamp_row(4100 * 10**4 + c * 1000 + g * 10, 41, '410%d%02d' % (c, g), 80, g, g,
                                  [r2(base * f1)], [r2(base * f0)], [r2(1.5 * base)], [r2(0.5 + g / 10)],
                                  daemm=100))
    # Lift-off protections of clamp bases: 4900000 and the low digit of the
    # base's upper load group.
    for digit in range(10):
        rows.append(clamp_row(49000000 + digit, 49, '49000%d' % digit, 0, 0, 0, [0.0], [0.0], [0.0],
                              [r2(1.0 + digit / 5)]))
    emit('PGRSRSL', 'RSL_NRN', rows)


def pgdyna():
    rows = []
    for dd, d in diameters():
        # 21.3 mm is marked 'S' in DURDAT: the dynamic clamp selection takes
        # the clamp of the next size for it.
        if dd < 3:
            continue
        base = round(0.4 * d, 1)
        g = group_for(base)
        for kind in (36, 37, 38):
            for c in range(1, 12):
                f1, _ = factor(ALLOY, c)
                stat = int(round(base * f1))
                rows.append({'DYN_NRN': kind * 10**6 + dd * 10**4 + c * 100 + 10, 'DYN_KBEZ': kind,
                             'DYN_L_NR': '%d%02d1%d' % (kind, dd, c % 10), 'DYN_L_NR_K': 'K%d%02d1%d' % (kind % 10, dd, c % 10),
                             'DYN_L_NR_CN': 'C%d%02d1%d' % (kind % 10, dd, c % 10), 'DYN_WST': 2, 'DYN_WST_UNC': 12,
                             'DYN_WST_CN': 21, 'DYN_E': int(round(d / 2 + 70)), 'DYN_GEW': '%.2f' % (0.05 * d),
                             'DYN_BK_KZ': 'J' if kind == 37 else '', 'DYN_LG_MIN': max(9, g - 3), 'DYN_LG_MAX': g,
                             'DYN_E_MIN': 0, 'DYN_E_MAX': 0, 'DYN_VERST': 0, 'DYN_HUB': 0, 'DYN_LAMBDA': 0,
                             'DYN_PARA_A': 0, 'DYN_PARA_B': 0, 'DYN_KRAFT': '%.1f' % stat, 'DYN_GEW_VER': '0.00',
                             'DYN_M_MIN': 0, 'DYN_M_MAX': 0, 'DYN_SM_TABLE': '', 'DYN_IP_NR': '', 'DYN_IP_K': '',
                             'DYN_IP_CN': '', 'DYN_IP_ANZ': 0, 'DYN_IP_GEW': '0.00', 'DYN_VGB_KZ': 1,
                             'DYN_L_STAT': stat, 'DYN_HYDRO': int(round(1.5 * base)), 'DYN_B1': 0, 'DYN_F': 0})
    emit('PGDYNA', 'DYN_NRN', rows)


def pgcldsta():
    rows = []
    for dd, d in diameters():
        for variant, height, share in ((10, 100, 0.3), (20, 150, 0.6)):
            n = '57%02d%d0' % (dd, variant // 10)
            rows.append({'CLD_NRN': 57 * 10**6 + dd * 10**4 + variant, 'CLD_KBEZ': 57, 'CLD_KBEZ_I': 57,
                         'CLD_L_NR': n, 'CLD_L_NR_K': 'K' + n[1:], 'CLD_L_NR_I': 'U' + n[1:],
                         'CLD_L_NR_K_I': 'V' + n[1:], 'CLD_WST': 6, 'CLD_WST_UNC': 16,
                         'CLD_KRAFT': '%.1f' % round(share * d, 1), 'CLD_GEW': '%.2f' % (0.04 * d + height / 40),
                         'CLD_D_MIN': 0, 'CLD_D_MAX': 0, 'CLD_GEW_MAX': '0.00', 'CLD_KRAFT_S': '0.0',
                         'CLD_KRAFT_F': '0.0', 'CLD_GEW_VER': '0.00', 'CLD_N': '%.1f' % height,
                         'CLD_A': '%.1f' % round(0.3 * d, 1), 'CLD_B': '0.0', 'CLD_SM_TABLE': '', 'CLD_L_NR57': n,
                         'CLD_DENSITY': 0, 'CLD_E': 0, 'CLD_DSGN_T': 80, 'CLD_ISO': 0, 'CLD_DA': '%.1f' % d,
                         'CLD_AXIAL_F': '0.0', 'CLD_GEW_G2': '0.00', 'CLD_GEW_G3': '0.00', 'CLD_GEW_G4': '0.00',
                         'CLD_KG47': '0.00', 'CLD_KG47G2': '0.00', 'CLD_KG47G3': '0.00', 'CLD_KG47G4': '0.00'})
    emit('PGCLDSTA', 'CLD_NRN', rows)


def std_row(key, number, kbez, e, weight, x=0, adm=0, width=0, width_m=0):
    return {'STA_NRN': key, 'STA_L_NR': number, 'STA_L_NR_K': 'K' + number[1:], 'STA_KBEZ': kbez,
            'STA_L_NR_I': 'U' + number[1:], 'STA_L_NR_K_I': 'V' + number[1:], 'STA_KBEZ_I': kbez, 'STA_B': 0,
            'STA_B_UNC': 0, 'STA_GEW': '%.2f' % weight, 'STA_GEW_UNC': '%.2f' % (weight * 2.20462),
            'STA_GEW_VER': '0.00', 'STA_GEW_VER_UNC': '0.00', 'STA_PL_L': 0, 'STA_PL_H': 0, 'STA_WST': 1,
            'STA_WST_UNC': 11, 'STA_WST_CN': 21, 'STA_E': e, 'STA_X': x, 'STA_ADM': adm, 'STA_BREITE': width,
            'STA_BREITE_M': width_m, 'STA_BTL_ZUS': '', 'STA_SM_TABLE': '', 'STA_HD_POSSIBLE': 1, 'STA_L_ZUS': 0}


def pgstat():
    rows = []
    # Connecting plates between a rod of load group g and a clamp or lugs.
    for g in range(9, 25):
        rows.append(std_row(611 * 10**5 + g * 1000, '611%02d0' % g, 611, 30 + 5 * (g - 9), 0.3 + 0.2 * (g - 9), adm=1))
        rows.append(std_row(615 * 10**5 + g * 1000, '615%02d0' % g, 615, 40 + 5 * (g - 9), 0.5 + 0.3 * (g - 9), adm=1))
    # Companions of the coupled clamps (43, variant 3): 77, diameter code,
    # 00, then characters 5-6 of the clamp's number ("3" and the class).
    for dd, d in diameters():
        if dd >= 15:
            for c in range(1, 5):
                rows.append(std_row(77 * 10**6 + dd * 10**4 + 30 + c, '77%02d3%d' % (dd, c), 77, 0,
                                    round(0.02 * d, 2)))
    # Lateral guides of clamp bases: 769, 1 (with lift-off protection) or
    # 2, 000, the side guide kind; STA_X the narrowest flange, STA_BREITE_M
    # the thickest.
    for kind in (1, 2):
        for side in range(3):
            rows.append(std_row(7690 * 10**4 + kind * 10**4 + side, '769%d0%d' % (kind, side), 769, 20,
                                4.0 + side, x=100 + 20 * side, adm=2, width_m=25 + 5 * side))
    # Rods per load group: the threaded-rod size whose MSS SP-58 load
    # rating (at 650 degF) reaches the group's maximum load; weights per
    # metre from the nominal diameter at 7.85 kg/dm3. 660 standard and long
    # rods of classes 4-7 (1500, 2000, 2500, 3000 mm), 670 short rest rods of
    # classes 2-3 (500, 1000 mm), 640 couplings, 630 nuts; two nuts per rod.
    for g, inch in ROD_INCHES.items():
        d = inch * 25.4
        per_metre = round(math.pi / 4 * d * d * 7.85e-3, 2)
        for c, length in ((4, 1500), (5, 2000), (6, 2500), (7, 3000)):
            rows.append(rod_row(660 * 10**5 + g * 1000 + c * 100, '660%02d%d' % (g, c), 660, length, per_metre))
        for c, length in ((2, 500), (3, 1000)):
            rows.append(rod_row(670 * 10**5 + g * 1000 + c * 100, '670%02d%d' % (g, c), 670, length, per_metre))
        rows.append(std_row(640 * 10**5 + g * 1000, '640%02d0' % g, 640, int(round(2 * d)),
                            round(per_metre * 4 * d / 1000 + 0.1, 2)))
        rows.append(std_row(630 * 10**5 + g * 1000, '630%02d0' % g, 630, 0, round(per_metre * 1.5 * d / 1000, 2)))
    rows += connection_rows()
    rows += builder_rows()
    emit('PGSTAT', 'STA_NRN', rows)


# Trapeze and hanger bodies: type -> largest load group (the builder's
# limits by the type's last digit: 1 up to group 14, 3 up to 21, the others
# up to 19).
BODY_GROUPS = {790: 19, 791: 14, 792: 19, 793: 21, 794: 19, 795: 19, 797: 19, 798: 19, 799: 19}
# Widths (mm) of a body type and size, in digits 7-8 of the key (00..04).
BODY_WIDTHS = (400, 600, 800, 1000, 1200)


def builder_rows():
    """The parts the configuration builder takes from the slots: 620 rod
    section openers (no length, no weight) per load group, and the bodies
    790-799 per load group in five widths. A body is a steel section
    (STA_X its height, the drawing's profile height) with end plates, E its
    length in the chain; STA_GEW the plates,
    STA_GEW_VER the section per metre of width; four nuts (two rods). The
    spring bodies 797-799 carry the travel range in digit 6 and the spring's
    own height in STA_BTL_ZUS. A twin beam 792 hangs on nuts on its top
    flange: its E runs from the rods' ends over the nuts (E - X) and the
    beam (X, the layout's profile height) to the beam's underside."""
    rows = []
    for g in range(9, 25):
        rows.append(std_row(620 * 10**5 + g * 1000, '620%02d0' % g, 620, 0, 0.0))
    for t, top in BODY_GROUPS.items():
        for g in range(9, top + 1):
            step = g - 9
            for r in ((1, 2, 3, 4, 5) if t in (797, 798, 799) else (0,)):
                for w, width in enumerate(BODY_WIDTHS):
                    key = t * 10**5 + g * 1000 + r * 100 + w
                    row = std_row(key, '%d%02d%d' % (t, g, r), t, 100 + 6 * step, round(3.0 + 0.8 * step, 2),
                                  x=80 + 4 * step, adm=4, width=width, width_m=width)
                    row['STA_GEW_VER'] = '%.2f' % (8.0 + 2.0 * step)
                    row['STA_GEW_VER_UNC'] = '%.2f' % ((8.0 + 2.0 * step) * 0.671969)
                    if t in (797, 798, 799):
                        row['STA_BTL_ZUS'] = str(180 + 20 * r + 5 * step)
                    rows.append(row)
    return rows


# Width classes of beam flanges (TXTTAB TXT_PRF_BRT_KZ): class -> narrowest
# and widest flange (mm) and the thickest flange the clamp grips, after the
# flange widths and thicknesses of EN 10365 I and H sections.
FLANGE_CLASSES = {1: (50, 75, 8), 2: (76, 125, 12), 3: (126, 175, 17), 4: (176, 250, 22), 5: (251, 300, 28)}


def connection_rows():
    """Building connections and the parts at the hanger's ends, per load
    group: 600/610 second connection parts, 730 weld-on clevis, 750 weld-on
    plate, 740 beam
    attachment, 760 cantilever clamps and 761 wide ones (groups 9-12), 780
    beam clamps by flange width class (groups 9-19), 111/112 hanger
    connection pieces by travel range, 616 plates, 618 intermediate parts,
    720 seats (groups 9-19)."""
    rows = []
    for g, inch in ROD_INCHES.items():
        step = g - 9
        rows.append(std_row(600 * 10**5 + g * 1000, '600%02d0' % g, 600, 15 + 2 * step, 0.2 + 0.1 * step, adm=1))
        rows.append(std_row(610 * 10**5 + g * 1000, '610%02d0' % g, 610, 20 + 2 * step, 0.3 + 0.1 * step, adm=1))
        rows.append(std_row(730 * 10**5 + g * 1000, '730%02d0' % g, 730, 75 + 5 * step, 0.8 + 0.3 * step, adm=1))
        # 750: the weld-on plate the input form offers first as the top
        # connection; the 61 part follows it as it follows a 73.
        rows.append(std_row(750 * 10**5 + g * 1000, '750%02d0' % g, 750, 60 + 5 * step, 1.0 + 0.3 * step, adm=1))
        rows.append(std_row(740 * 10**5 + g * 1000, '740%02d0' % g, 740, 90 + 5 * step, 1.5 + 0.4 * step, adm=2))
        rows.append(std_row(616 * 10**5 + g * 1000, '616%02d0' % g, 616, 40 + 4 * step, 0.6 + 0.2 * step, adm=1))
        rows.append(std_row(618 * 10**5 + g * 1000, '618%02d0' % g, 618, 45 + 4 * step, 0.7 + 0.2 * step, adm=1))
        for r in range(1, 6):
            rows.append(std_row(111 * 10**5 + g * 1000 + r * 100, '111%02d%d' % (g, r), 111, 30 + 3 * step, 0.5 + 0.1 * step))
            if g >= 20:
                rows.append(std_row(112 * 10**5 + g * 1000 + r * 100, '112%02d%d' % (g, r), 112, 25 + 3 * step,
                                    4.0 + 0.5 * step, adm=2))
        if g <= 19:
            rows.append(std_row(720 * 10**5 + g * 1000, '720%02d0' % g, 720, 30 + 3 * step, 1.0 + 0.3 * step))
            for k, (narrow, wide, thick) in FLANGE_CLASSES.items():
                rows.append(std_row(780 * 10**5 + g * 1000 + k * 100 + 11, '780%02d%d' % (g, k), 780, 60 + 4 * step,
                                    2.0 + 0.5 * step + 0.3 * k, x=narrow, adm=2, width=wide, width_m=thick))
        if g <= 12:
            # Cantilever clamp: grips flanges from 100 mm, arm 300 mm; the wide
            # ones reach 500 and 700 mm with jaws for 200 and 300 mm flanges.
            rows.append(std_row(760 * 10**5 + g * 1000, '760%02d0' % g, 760, 80, 5.0 + step, x=100, adm=1, width=300,
                                width_m=20))
            rows.append(std_row(761 * 10**5 + g * 1000 + 1, '761%02d1' % g, 761, 90, 7.0 + step, x=100, adm=1,
                                width=500, width_m=200))
            rows.append(std_row(761 * 10**5 + g * 1000 + 2, '761%02d2' % g, 761, 95, 9.0 + step, x=150, adm=1,
                                width=700, width_m=300))
    return rows


# Load group -> nominal rod diameter in inches.
ROD_INCHES = {9: 0.375, 10: 0.5, 11: 0.625, 12: 0.75, 13: 0.875, 14: 1.25, 15: 1.5, 16: 1.75, 17: 2.25, 18: 2.75,
              19: 3.25, 20: 4.0, 21: 4.5, 22: 5.0, 23: 5.5, 24: 6.0}


def rod_row(key, number, kbez, length, per_metre):
    row = std_row(key, number, kbez, length, round(per_metre * length / 1000, 2), adm=2)
    row['STA_GEW_VER'] = '%.2f' % per_metre
    row['STA_GEW_VER_UNC'] = '%.2f' % (per_metre * 0.671969)
    return row


if __name__ == '__main__':
    {'PGRSRSL': pgrsrsl, 'PGDYNA': pgdyna, 'PGCLDSTA': pgcldsta, 'PGSTAT': pgstat}[sys.argv[1]]()
