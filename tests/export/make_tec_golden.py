#!/usr/bin/python3
"""Derives the golden TEC files of tst_TecFile.cpp from the file's rules,
independently of the program: run it after a rule changes and review the
difference before committing. Values of the two supports are those of
StaticColdSupport() and DynamicSupport() in tst_TecFile.cpp."""

import datetime
import sys
from decimal import Decimal, ROUND_HALF_UP
from pathlib import Path


def dec(v):
    # The value's decimal digits, 18 significant.
    return Decimal('%.17e' % v)


def F(w, d, v):
    q = dec(v).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_UP)
    return ('%.*f' % (d, q) if d else '%d' % q).rjust(w)


def general(v):
    if v == 0:
        return '0'
    x = dec(v)
    x = x.quantize(Decimal(1).scaleb(x.adjusted() - 14), rounding=ROUND_HALF_UP)
    text = format(x.normalize(), 'f')
    return text


def lb(kn): return kn * 1000 / 9.81 * 2.20462
def kg(kn): return kn * 1000 / 9.81
def inch(mm): return mm / 25.4


def fixed(text, n): return text[:n].ljust(n)


TITLE = dict(K_POS_NR='H-1', K_NR=100, K_LFD_NR=7, K_NR_ANL='A1', K_KDN_ZNR='CD-1', K_CALC_NR='CP 10',
             K_SCHRIFT_1='Title one', K_SCHRIFT_2='', K_BEST='Order 4711', K_ANL='Plant 3', K_SYS='SYS-1',
             K_FREI_UEBER='Info', K_FREI_TEXT='Line  break', K_DAT_BEARB=datetime.date(2026, 3, 4), K_BEARB='JD',
             K_BEST_KOM_NR='KOM-5', K_KDN_REVIS='R1', K_KD_KOM_NR=(1001, 2, 3), K_BEST_NR='B-9',
             K_ORT=('N', 'S', '', 'W'), K_OMASS=('1200', '800', '', '50.5'), K_OEINH_1='mm')


def title_lines(k):
    lines = {}
    c = {}
    lines[2], c[2] = fixed(k['K_POS_NR'], 32), 'Hanger mark number'
    lines[3], c[3] = '%d-3-%d %s' % (k['K_LFD_NR'], k['K_NR'], fixed(k['K_NR_ANL'], 5)), 'ZAPRA drawing number'
    lines[4], c[4] = fixed(k['K_KDN_ZNR'], 25), 'Customer drawing number'
    lines[5], c[5] = fixed(k['K_CALC_NR'], 32), 'Calculation Point number'
    texts = [('K_SCHRIFT_1', 'Additional field in title block 1'), ('K_SCHRIFT_2', 'Additional field in title block 2'),
             ('K_BEST', 'Order number'), ('K_ANL', 'Plant number'), ('K_SYS', 'System'),
             ('K_FREI_UEBER', 'Further info line, title'), ('K_FREI_TEXT', 'Further info line, text')]
    for n, (name, comment) in enumerate(texts, start=6):
        lines[n], c[n] = k[name], comment
    lines[13], c[13] = k['K_DAT_BEARB'].strftime('%d.%m.%Y'), 'Date'
    lines[14], c[14] = k['K_BEARB'], 'Project manager'
    lines[15], c[15] = k['K_BEST_KOM_NR'], 'Customer commision number'
    lines[16], c[16] = fixed(k['K_KDN_REVIS'], 5), 'Revision'
    lines[17], c[17] = '%d-8-%d %d' % k['K_KD_KOM_NR'], 'TRAVIK - Offer number'
    lines[18], c[18] = k['K_BEST_NR'], 'Order number'
    names = ['left', 'right', 'top', 'below']
    for i in range(4):
        n = 61 + 3 * i
        lines[n], c[n] = fixed(k['K_ORT'][i], 5), 'Description of location plan axis ' + names[i]
        lines[n + 1], c[n + 1] = fixed(k['K_OMASS'][i], 14), 'Distance value ' + 'abcd'[i]
        lines[n + 2], c[n + 2] = fixed(k['K_OEINH_1'], 4), 'Left blank'
    return lines, c


def static_lines(s):
    lines, c = {}, {}
    for n in range(19, 61):
        lines[n], c[n] = '', 'Left blank'
    cold = s['K_KALWAR_KZ']
    first, second = (s['K_LAST'], s['K_LAST_AUSG']) if cold else (s['K_LAST_AUSG'], s['K_LAST'])
    t1, t2 = ('Entry as cold load', 'Calculated warm load') if cold else ('Calculated warm load', 'Entry as warm load')
    lines[19], c[19] = 'STAT', 'Static flag'
    lines[20], c[20] = F(6, 2, first), t1 + ' [kN]'
    lines[21], c[21] = F(6, 2, second), t2 + ' [kN]'
    lines[22], c[22] = F(6, 2, s['K_LAST_BLOK']), 'Preset load in kN'
    lines[23], c[23] = F(6, 2, s['K_HYDRO_LAST']), 'Validated hydro test load [kN]'
    lines[24], c[24] = F(6, 1, lb(first)), t1 + ' [lbs]'
    lines[25], c[25] = F(6, 1, lb(second)), t2 + ' [lbs]'
    lines[26], c[26] = F(6, 1, lb(s['K_LAST_BLOK'])), 'Preset load [lbs]'
    lines[27], c[27] = F(6, 1, s['K_HYDRO_LAST_I']), 'Validated hydro test load [lbs]'
    lines[28], c[28] = F(6, 2, kg(first)), t1 + ' [kg]'
    lines[29], c[29] = F(6, 2, kg(second)), t2 + ' [kg]'
    lines[30], c[30] = F(6, 2, kg(s['K_LAST_BLOK'])), 'Preset load [kg]'
    lines[31], c[31] = F(6, 2, kg(s['K_HYDRO_LAST'])), 'Validated hydro test load [kg]'
    for n, axis, name in ((32, 'X', 'Horizontal'), (33, 'Y', 'Lateral'), (34, 'Z', 'Vertical')):
        lines[n], c[n] = F(4, 1, s['K_WEG_' + axis]), name + ' movement [mm]'
        lines[n + 3], c[n + 3] = F(3, 2, s['K_WEG_%s_I' % axis]), name + ' movement [inch]'
    rr = 'Remaining working range of constant hanger'
    lines[42], c[42] = '%d' % s['K_ARBWEG_EFF'], rr + ' [mm]'
    lines[43], c[43] = F(3, 1, inch(s['K_ARBWEG_EFF'])), rr + ' [inch]'
    lines[44], c[44] = F(3, 0, s['K_TEM']), 'Temperature [\u00b0C]'
    lines[45], c[45] = F(3, 0, s['K_TEM_I']), 'Temperature [\u00b0F]'
    lines[46], c[46] = F(3, 1, s['K_RDM']), 'Pipe diameter [mm]'
    lines[47], c[47] = F(3, 3, s['K_RDM_I']), 'Pipe diameter [inch]'
    lines[48], c[48] = general(s['K_DAEMMST']), 'Insulation thickness [mm]'
    lines[49], c[49] = F(3, 2, inch(s['K_DAEMMST'])), 'Insulation thickness [inch]'
    lines[50], c[50] = general(s['K_FDIFF_EFF']), 'Actually load deviation of spring hanger in %'
    lines[51], c[51] = F(4, 1, s['K_FDR_RATE']), 'Spring rate [N/mm]'
    lines[52], c[52] = F(6, 1, s['K_FDR_RATE'] * 5.7081), 'Spring rate [lbs/inch]'
    for n, name, text in ((53, 'K_ARBWEG', 'Working range of hanger'), (55, 'K_BLOCKIER', 'Preset position of hanger')):
        lines[n], c[n] = '%d' % s[name], text + ' [mm]'
        lines[n + 1], c[n + 1] = F(6, 2, inch(s[name])), text + ' [inch]'
    lines[57], c[57] = F(3, 1, s['K_WEG_EFF']), 'Total movement [mm]'
    lines[58], c[58] = F(6, 2, inch(s['K_WEG_EFF'])), 'Total movement [inch]'
    lines[59], c[59] = F(3, 0, s['K_BREITE']), 'Width [mm]'
    lines[60], c[60] = F(6, 2, inch(s['K_BREITE'])), 'Width [inch]'
    return lines, c


def dynamic_lines(s, version2):
    lines, c = {}, {}
    for n in range(19, 61):
        lines[n], c[n] = '', 'Left blank'
    lines[19], c[19] = 'DYNA', 'Dynamic flag'
    for i, (name, case) in enumerate((('K_LAST', 'H'), ('K_LAST_DYN_2', 'HZ'), ('K_LAST_DYN_3', 'HS'))):
        lines[20 + i], c[20 + i] = F(6, 2, s[name]), 'Load case(%s) [kN]' % case
        lines[24 + i], c[24 + i] = F(6, 2, lb(s[name])), 'Load case(%s) [lbs]' % case
        lines[28 + i], c[28 + i] = F(6, 2, kg(s[name])), 'Load case(%s) [kg]' % case
    lines[38], c[38] = general(s['K_WEG_X']), 'Positive movement of piston rod [mm]'
    lines[39], c[39] = general(s['K_WEG_Y']), 'Negative movement of piston rod [mm]'
    lines[40], c[40] = general(s['K_WEG_X_I']), 'Positive movement of piston rod [inch]'
    lines[41], c[41] = general(s['K_WEG_Y_I']), 'Negative movement of piston rod [inch]'
    if not version2:
        lines[42] = '%d' % s['K_ARBWEG_EFF']
        lines[43] = F(3, 1, inch(s['K_ARBWEG_EFF']))
    lines[44], c[44] = general(s['K_TEM']), 'Temperature [\u00b0C]'
    lines[45], c[45] = F(3, 1, s['K_TEM_I']), 'Temperature [\u00b0F]'
    lines[46], c[46] = F(3, 1, s['K_RDM']), 'Pipe diameter [mm]'
    lines[47], c[47] = F(3, 3, s['K_RDM_I']), 'Pipe diameter [inch]'
    lines[48], c[48] = general(s['K_DAEMMST']), 'Insulation thickness [mm]'
    lines[49], c[49] = F(3, 1, inch(s['K_DAEMMST'])), 'Insulation thickness [inch]'
    for n, name, text in ((53, 'K_ARBWEG', 'Stroke of Shock Absorber'),
                          (55, 'K_BLOCKIER', 'Piston rod position of Shock Absorber')):
        c[n], c[n + 1] = text + ' [mm]', text + ' [inch]'
        if version2:
            lines[n], lines[n + 1] = '%d' % s[name], F(6, 2, inch(s[name]))
    return lines, c


def tec(branch, version2):
    lines, comments = title_lines(TITLE)
    more, more_comments = branch(version2)
    lines.update(more)
    comments.update(more_comments)
    if not version2:
        return [lines[n] for n in list(range(2, 28)) + list(range(32, 73))]
    out = ['Begin Data Section.'] + [lines[n] for n in range(2, 73)] + ['End Data Section.', 'Begin Comments Section']
    out += ['Line %d:  %s' % (n, comments[n]) for n in range(2, 73)]
    return out + ['End Comments Section Version 2.0']


STATIC = dict(K_KALWAR_KZ=True, K_LAST=10.5, K_LAST_AUSG=11.25, K_LAST_BLOK=9.81, K_HYDRO_LAST=12345.678,
              K_HYDRO_LAST_I=2697.5, K_WEG_X=5, K_WEG_Y=-3.25, K_WEG_Z=20.6, K_WEG_X_I=0.2, K_WEG_Y_I=-0.128,
              K_WEG_Z_I=0.811, K_ARBWEG_EFF=120, K_TEM=20.5, K_TEM_I=68.9, K_RDM=168.3, K_RDM_I=6.625,
              K_DAEMMST=100, K_FDIFF_EFF=12, K_FDR_RATE=35.7, K_ARBWEG=150, K_BLOCKIER=-12, K_WEG_EFF=21.1,
              K_BREITE=300)
DYNAMIC = dict(K_LAST=5, K_LAST_DYN_2=7.5, K_LAST_DYN_3=-2.25, K_WEG_X=30, K_WEG_Y=-30, K_WEG_X_I=1.181,
               K_WEG_Y_I=-1.181, K_ARBWEG_EFF=80, K_TEM=120.5, K_TEM_I=248.9, K_RDM=219.1, K_RDM_I=8.625,
               K_DAEMMST=50, K_ARBWEG=100, K_BLOCKIER=50)

folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / 'fixtures' / 'export')
for name, branch in (('static_cold', lambda v2: static_lines(STATIC)), ('dynamic', lambda v2: dynamic_lines(DYNAMIC, v2))):
    for version2, suffix in ((False, 'v1'), (True, 'v2')):
        text = ''.join(line + '\r\n' for line in tec(branch, version2))
        (folder / ('%s_%s.TEC' % (name, suffix))).write_bytes(b'\xef\xbb\xbf' + text.encode('utf-8'))
