#!/usr/bin/env python3
"""Writes the pictures of the part families whose sizes differ only in their
dimensions: assets/graphics/generated-<family>.graphic, one picture per demo
catalogue row (assets/catalogue/*.csv) of the family, drawn from the
hand-drawn picture of one size of that family (its template) stretched to
the row's dimensions.

    generate_pictures.py [FAMILY...]     (all families without arguments)

Each family names its template, the rows it draws and the two factors: x by
a width of the part (the rod's thread for the rod-line parts, the can's
diameter for springs, the pipe for clamps), y by the height the calculation
counts (the row's E) where the template's heightStep is its row's E, so
that the chain the calculation computes and the chain the drawing prints
agree; otherwise by the same factor as x. Index values the template gives
its row's E are given the new row's E exactly. Names the hand-drawn files
already hold are left out: a hand-drawn picture of a size wins.

Run it again after adding catalogue rows of a family, and commit the
generated files with the rows.
"""
import csv
import glob
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
CAT = os.path.join(ROOT, 'assets', 'catalogue')
GRAPHICS = os.path.join(ROOT, 'assets', 'graphics')
GENERATED = 'generated-'

# Load group -> rod thread (mm): the size of the rod-line parts.
THREAD = {9: 10, 10: 12, 11: 12, 12: 16, 13: 20, 14: 24, 15: 30, 16: 36, 17: 42, 18: 48, 19: 56, 20: 64,
          21: 72, 22: 80, 23: 90, 24: 100}
# Load group -> the two characters the drawing writes for it (the dimension
# chain's recoding of characters 4 and 5 of a part number).
RECODE = {9: '0C', 10: '0D', 11: '01', 12: '02', 13: '03', 14: '04', 15: '05', 16: '06', 17: '07', 18: '08',
          19: '09', 20: '10', 21: '20', 22: '30', 23: '40', 24: '50'}
# Index fields measured along x and along y; the others are kept.
X_FIELDS = {'markX', 'dimensionX', 'insertX', 'auxX', 'guideX', 'bodyWidth'}
Y_FIELDS = {'markY', 'levelStep', 'auxWidth', 'insertY', 'auxLength', 'heightStep', 'markYExtra', 'nutY1', 'nutY2'}


def rows(table):
    with open(os.path.join(CAT, table + '.csv'), newline='') as f:
        return list(csv.DictReader(f))


def recode(number):
    """The drawing's code of an eight-digit part number."""
    text = '%08d' % int(float(number))
    group = int(text[3:5])
    return text[:3] + RECODE.get(group, text[3:5]) + text[5:]


def pictures_in(path):
    """name -> source text of every picture of a file."""
    out = {}
    name, lines = None, []
    with open(path, encoding='cp1252') as f:
        for line in f:
            words = line.split()
            if words[:1] == ['graphic']:
                name, lines = words[1], [line]
            elif name is not None:
                lines.append(line)
                if words[:1] == ['end']:
                    out[name] = ''.join(lines)
                    name = None
    return out


def hand_drawn():
    out = {}
    for path in sorted(glob.glob(os.path.join(GRAPHICS, '*.graphic'))):
        if not os.path.basename(path).startswith(GENERATED):
            out.update(pictures_in(path))
    return out


def rnd(v):
    """Whole millimetres, halves away from zero (a picture stays symmetric)."""
    return int(math.copysign(math.floor(abs(v) + 0.5), v))


NUMBER_COUNT = {'line': 4, 'rectangle': 4, 'refline': 4, 'circle': 3, 'arc': 5, 'ellipse': 6, 'text': 2}


def stretch(source, name, fx, fy, exact=None, texts=None, point=None, radius=None, arc_radius=None):
    """The template's text as picture `name`, x times fx and y times fy.
    `exact`: index field -> value set as given; `texts`: old -> new text;
    `point`, `radius`, `arc_radius`: other maps of a point and of the radii
    of circles and arcs than the two factors (index fields keep fx, fy)."""
    exact = exact or {}
    texts = texts or {}
    r = math.sqrt(fx * fy)
    point = point or (lambda x, y: (x * fx, y * fy))
    radius = radius or (lambda v: max(1.0, v * r))
    # an arc meets the sides beside it: its radius goes with x
    arc_radius = arc_radius or (lambda v: max(1.0, v * fx))
    out = []
    for line in source.splitlines():
        body = line.split('#', 1)[0] if not line.lstrip().startswith('text') else line
        words = body.split()
        indent = line[:len(line) - len(line.lstrip())]
        if not words or words[0] == 'end':
            if words:
                out.append(line)
            continue
        key = words[0]
        if key == 'graphic':
            out.append('graphic ' + name)
            out.append('  # from %s, x %.3f, y %.3f' % (words[1], fx, fy))
        elif key in X_FIELDS or key in Y_FIELDS or key == 'weldSize':
            if key in exact:
                value = exact[key]
            elif key in X_FIELDS:
                value = rnd(int(words[1]) * fx)
            elif key in Y_FIELDS:
                value = rnd(int(words[1]) * fy)
            else:
                value = int(words[1])
            out.append('%s%s %d' % (indent, key, value))
        elif key in NUMBER_COUNT:
            n = NUMBER_COUNT[key]
            nums = [float(w) for w in words[1:1 + n]]
            rest = words[1 + n:]
            if key in ('line', 'rectangle', 'refline'):
                nums = list(point(nums[0], nums[1])) + list(point(nums[2], nums[3]))
            elif key == 'circle':
                nums = list(point(nums[0], nums[1])) + [radius(nums[2])]
            elif key == 'arc':
                nums = list(point(nums[0], nums[1])) + [nums[2], nums[3], arc_radius(nums[4])]
            elif key == 'ellipse':
                nums = list(point(nums[0], nums[1])) + [nums[2], nums[3], nums[4] * fx, nums[5] * fy]
            elif key == 'text':
                nums = list(point(nums[0], nums[1]))
                m = re.search(r'"((?:[^"\\]|\\.)*)"', body)
                text = m.group(1) if m else ''
                text = texts.get(text, text)
                tail = body[m.end():].split() if m else []
                out.append('%stext %d %d "%s"%s' % (indent, rnd(nums[0]), rnd(nums[1]), text,
                                                    ''.join(' ' + t for t in tail)))
                continue
            if key in ('arc', 'ellipse'):
                # the angles stay as written
                shown = [str(rnd(nums[0])), str(rnd(nums[1])), words[3], words[4]] + [str(rnd(v)) for v in nums[4:]]
            else:
                shown = [str(rnd(v)) for v in nums]
            out.append('%s%s %s%s' % (indent, key, ' '.join(shown), ''.join(' ' + t for t in rest)))
        else:
            out.append(line.rstrip())
    return '\n'.join(out) + '\n'


def index_value(source, field):
    m = re.search(r'^\s*%s\s+(-?\d+)' % field, source, re.M)
    return int(m.group(1)) if m else 0


def thread_texts(template_group, group):
    old, new = THREAD[template_group], THREAD[group]
    return {'M%d' % old: 'M%d' % new}


# ---- families ----------------------------------------------------------

def statics(prefix):
    """PGSTAT rows whose number begins with `prefix`, with their group."""
    for row in rows('PGSTAT'):
        number = '%08d' % int(float(row['STA_NRN']))
        if number.startswith(prefix):
            yield number, row


def rod_line_family(type3, template, template_group, name_of, e_exact=False, tail='000', by_width=False):
    """Parts of the rod line sized by their load group: one row per group
    (digits 4-5), drawn from `template` (of `template_group`) scaled by the
    thread. With `e_exact` the part's height in the chain is its row's E:
    heightStep (and the connection point where the template has it there)
    become E and the y is stretched to it. With `by_width` the x follows
    the row's width (STA_B) instead."""
    hand = hand_drawn()
    src = hand[template]
    out = []
    by_group = {}
    for number, row in statics(type3):
        if number.endswith(tail) and number[3:5].isdigit():
            by_group.setdefault(int(number[3:5]), row)
    step = index_value(src, 'heightStep')
    for group, row in sorted(by_group.items()):
        if group not in THREAD:
            continue
        name = name_of(group)
        if name in hand:
            continue
        fx = THREAD[group] / THREAD[template_group]
        fy = fx
        if by_width:
            fx = float(row['STA_B']) / float(by_group[template_group]['STA_B'])
        exact = {}
        if e_exact and step:
            e = int(float(row['STA_E']))
            fy = e / abs(step)
            for field in ('heightStep', 'insertY', 'markYExtra'):
                v = index_value(src, field)
                if v and abs(v) == abs(step):
                    exact[field] = e if v > 0 else -e
        texts = thread_texts(template_group, group)
        if type3 == '600':  # the flange's width is dimensioned on the lug
            texts['100'] = str(rnd(100 * fx))
        out.append(stretch(src, name, fx, fy, exact, texts))
    return out


def springs(type3, template, name_suffix=''):
    """Spring cans and spring supports: 2tt LL R 18, x by the can (STA_B),
    y by its height E."""
    hand = hand_drawn()
    src = hand[template]

    def name_of(number):
        code = recode(number)
        # A seated spring (254) is drawn as 250.
        return (code[:2] + '0' + code[3:6] if type3[2] == '4' else code[:6]) + name_suffix

    rows_ = [(n, r) for n, r in statics(type3) if n.endswith('18')]
    template_row = next((r for n, r in rows_ if name_of(n) == template), None)
    if template_row is None:
        raise SystemExit('no row for template ' + template)
    b0, e0 = float(template_row['STA_B']), float(template_row['STA_E'])
    out = []
    for number, row in rows_:
        name = name_of(number)
        if name in hand:
            continue
        b, e = float(row['STA_B']), float(row['STA_E'])
        exact = {}
        if index_value(src, 'heightStep') == int(e0):
            exact['heightStep'] = int(e)
        out.append(stretch(src, name, b / b0, e / e0, exact))
    return out


def family_springs():
    # Seated springs of configurations 101/103: the main view and the side view.
    out = springs('254', '250032') + springs('254', '250032S', 'S')
    # A spring seated without a pad plate (250, configuration 102) is drawn
    # alike; its heavy groups have no row with a pad plate.
    have = {text.split('\n', 1)[0] for text in out}
    out += [text for text in springs('250', '250032') + springs('250', '250032S', 'S')
            if text.split('\n', 1)[0] not in have]
    return out


def family_spring_cans():
    """Spring cans 210 LL R and turned; a can whose drawing code has a
    character 4 other than 0 (the heavy groups 20 to 24) is named 211 LL R
    when turned (the layout's character 3 '1')."""
    out = springs('210', '210023') + springs('210', '210023S', 'S')
    hand = hand_drawn()
    src = hand['210023S']
    rows_ = [(n, r) for n, r in statics('210') if n.endswith('18')]
    template_row = next(r for n, r in rows_ if recode(n)[:6] == '210023')
    b0, e0 = float(template_row['STA_B']), float(template_row['STA_E'])
    for number, row in rows_:
        code = recode(number)[:6]
        if code[3] == '0':
            continue
        name = '211' + code[3:6]
        if name in hand:
            continue
        b, e = float(row['STA_B']), float(row['STA_E'])
        exact = {'heightStep': int(e)} if index_value(src, 'heightStep') == int(e0) else {}
        out.append(stretch(src, name, b / b0, e / e0, exact))
    return out


def family_rod_line():
    out = []
    lg = lambda prefix, tail: (lambda g: prefix + RECODE[g] + tail)
    out += rod_line_family('600', '600020', 12, lg('600', '0'), e_exact=True)   # beam lugs
    out += rod_line_family('600', '602020', 12, lg('602', '0'), e_exact=True)   # the lug's side under a clevis
    out += rod_line_family('600', '602020A73', 12, lambda g: '602' + RECODE[g] + '0A73')  # the bolt through it
    out += rod_line_family('600', '606020', 12, lg('606', '0'), e_exact=True)   # beam lugs, side view
    out += rod_line_family('610', '612020', 12, lg('612', '0'), e_exact=True)   # clevises turned
    out += rod_line_family('610', '610020', 12, lg('610', '0'), e_exact=True)   # clevises
    out += rod_line_family('640', '640020', 12, lg('640', '0'))                 # coupling nuts
    out += rod_line_family('640', '640020S', 12, lambda g: '640' + RECODE[g] + '0S')
    out += rod_line_family('730', '730020', 12, lg('730', '0'), e_exact=True)   # weld-on clevises
    out += rod_line_family('730', '732020', 12, lg('732', '0'), e_exact=True)   # the same turned (side view)
    out += rod_line_family('610', '613020', 12, lg('613', '0'), e_exact=True)   # clevis under a beam clamp, side view
    out += rod_line_family('720', '720030', 13, lg('720', '0'), by_width=True)  # seats on a spring's flange
    # eye nuts: the demo rows have no E (0), the template's height is scaled
    out += rod_line_family('620', '620020', 12, lg('620', '0'))
    return out


def group_names(type3):
    """The load groups of the PGSTAT rows of a type (digits 4-5)."""
    return sorted({int(n[3:5]) for n, _ in statics(type3) if n[3:5].isdigit() and int(n[3:5]) in THREAD})


def rod_char(group):
    """The character the rod pictures carry for the rod's load group (the
    last of its drawing code, a letter read as 0)."""
    c = RECODE[group][1]
    return c if c.isdigit() else '0'


def family_rods():
    """Rod pieces by load group: x by the thread, the pieces keep their
    lengths. Groups whose character another group already has (20 to 24
    share 0 with 10) are drawn once, at the smaller group."""
    hand = hand_drawn()
    out = []
    done = set()
    templates = [('660030', '6600', 13), ('660220', '6602', 12), ('660420', '6604', 12), ('660620', '6606', 12),
                 ('680220', '6802', 12), ('680420', '6804', 12), ('680620', '6806', 12), ('669020', '6690', 12),
                 ('660020', '6600', 12)]
    for template, prefix, tg in templates:
        for g in group_names('660'):
            name = prefix + rod_char(g) + '0'
            if name in hand or name in done:
                continue
            done.add(name)
            out.append(stretch(hand[template], name, THREAD[g] / THREAD[tg], 1.0, {}, thread_texts(tg, g)))
    # The layout names the rods of the groups whose code is "k0" (20 to 24)
    # by a letter: a for 1, b for 2, ...
    for template, prefix, tg in templates:
        for g in group_names('660') + group_names('670'):
            code = RECODE[g]
            if code[1] != '0' or code[0] not in '123456':
                continue
            name = prefix + chr(ord('a') + int(code[0]) - 1) + '0'
            if name in hand or name in done:
                continue
            done.add(name)
            out.append(stretch(hand[template], name, THREAD[g] / THREAD[tg], 1.0, {}, thread_texts(tg, g)))
    return out


def picture_collector(hand):
    """A list of pictures and the function adding one to it: a name drawn by
    hand, or written before, is skipped, so a family never overrides a
    template nor writes a name twice."""
    out = []
    done = set()

    def add(name, lines):
        if name not in hand and name not in done:
            done.add(name)
            out.append('\n'.join(['graphic ' + name] + lines + ['end\n']))

    return out, add


def family_supports_and_columns():
    out = springs('290', '290041') + springs('290', '290041S', 'S')
    # Load columns of the spring cans, by the can's load group.
    hand = hand_drawn()
    done = set()
    for g in group_names('210'):
        # The layout names the load column 211 LL 0 by the can's code; a
        # heavy group (code "k0") as 21k 00 1 (21100 1 for k 1).
        code = RECODE[g]
        names = ['211' + code + '0']
        if code[1] == '0' and code[0] in '123456':
            names.append('21' + code[0] + '001')
        for name in names:
            if name not in hand and name not in done:
                done.add(name)
                f = THREAD[g] / THREAD[12]
                out.append(stretch(hand['211020'], name, f, f))
    return out


def family_cold_bearings():
    """Bearings 520, 530 and 531 by their cold load group and height (CLD
    5t0 GG h 00, h the height's digit): from 520130 and 530130 (600 from
    the steel to the pipe's axis), the column and its pad scaled across by
    the load group's thread, the column as long as the row's height
    (CLD_D_MIN, the one it takes) leaves under the pad that carries the
    insulated clamp, 106 under the pipe's axis; the base plate, the gussets
    and the rollers stay on the steel."""
    hand = hand_drawn()
    out = []
    for row in rows('PGCLDSTA'):
        number = '%08d' % int(float(row['CLD_NRN']))
        if number[:3] not in ('520', '530', '531') or number[6:] != '00':
            continue
        g = int(number[3:5])
        name = number[:6]
        if name in hand or g not in THREAD:
            continue
        height = int(float(row['CLD_D_MIN']))
        template = hand[number[:2] + '0130']
        template_height = -index_value(template, 'heightStep')
        f = THREAD[g] / THREAD[13]
        rise = height - template_height
        # The parts within 100 of the steel stay; the pad and the axis's
        # upper end go with the pipe.
        point = lambda x, y, rise=rise: (x * f, y if y > -100 else y - rise)
        out.append(stretch(template, name, f, 1.0,
                           {'insertY': -height, 'heightStep': -height, 'auxLength': -height}, point=point))
    return out


def family_beam_clamps():
    """Beam clamps of group 78 by the layout's names: 78 p L R w, p '0' (or
    '5' where the drawing shows the profiles), L R the load group's drawing
    code with a letter read as 0, w the row's width class (character 6: 1-4
    -> 1, 5-7 -> 2, 8-9 -> 3), turned with "S"; from 780021 scaled by the
    thread."""
    hand = hand_drawn()
    out = []
    done = set()
    width_class = {'1': '1', '2': '1', '3': '1', '4': '1', '5': '2', '6': '2', '7': '2', '8': '3', '9': '3'}
    for number, row in statics('780'):
        if not number[3:5].isdigit():
            continue
        g = int(number[3:5])
        if g not in THREAD or number[5] not in width_class:
            continue
        for profile in ('0', '5'):
            for name_suffix in ('', 'S'):
                name = '78' + profile + RECODE[g][0] + rod_char(g) + width_class[number[5]] + name_suffix
                if name in hand or name in done:
                    continue
                done.add(name)
                f = THREAD[g] / THREAD[12]
                out.append(stretch(hand['780021' + name_suffix], name, f, f, {}, thread_texts(12, g)))
    return out


def family_cantilevers():
    """Beam clamps with a cantilever arm, group 760 (top connection 76): the
    chain names each by its row's first five characters and the width of
    the flange it grips (TXTTAB TXT_PRF_B, three digits), 760 L G WWW. The
    insertion point is the rod's pin axis under the flange's underside, the
    pin the row's E below it; the clamp on the flange, the beam's web and
    the arm's end at the beam follow the layout's reference point (the arm's
    length), so the arm runs from the beam to the rod."""
    widths = sorted({int(round(float(r['TXT_PRF_B']))) for r in rows('TXTTAB')
                     if r['TXT_KZ'].strip() == 'PRF' and r['TXT_PRF_B']})
    out = []
    for number, row in statics('760'):
        e = int(float(row['STA_E']))
        least = int(float(row['STA_X']))  # the narrowest flange it grips
        for w in widths:
            if w < least:
                continue
            name = number[:5] + '%03d' % w
            h = w // 2
            out.append('\n'.join([
                'graphic %s' % name,
                '  # cantilever %s on a flange %d wide, pin %d below it' % (number[:6], w, e),
                '  insertY %d' % e,
                '  heightStep %d' % e,
                '  markX 30',
                '  markYExtra %d' % (e - 10),
                '  dimensionX 120',
                '  # arm end at the rod: a plate with the pin hole',
                '  rectangle -14 14 14 %d' % (e + 15),
                '  circle 0 %d 8' % e,
                '  line -22 %d 22 %d class=7 style=2' % (e, e),
                '  line 0 0 0 %d class=7 style=2' % (e + 25),
                '  # the arm under the flange, out to the beam',
                '  refline 14 14 0 14',
                '  refline 14 30 0 30',
                '  shift 1',
                '  # the flange and the web, the clamp round the flange',
                '  line %d -10 %d -10 class=7' % (-h, h),
                '  line %d 0 %d 0 class=7' % (-h, h),
                '  line %d -10 %d 0 class=7 mode=1' % (h, h),
                '  line 4 -40 4 -10 class=7 mode=1',
                '  line %d -16 %d -16 mode=1' % (h - 8, h + 8),
                '  line %d -16 %d 14 mode=1' % (h + 8, h + 8),
                '  line %d 14 %d 14' % (-h - 8, h + 8),
                '  line %d -16 %d -10 mode=1' % (h - 8, h - 8),
                '  line 0 -50 0 40 class=7 style=2',
                'end', '']))
    return out


def pipe_diameters():
    """Diameter class -> pipe outside diameter (DURDAT)."""
    return {int(r['D_R_DM_KZ']): float(r['D_R_DM']) for r in rows('DURDAT')}


def pipe_map(centre_t, centre, s, t, keep):
    """A point map of a picture drawn round a pipe: points of the pipe's
    part (`keep(y)` false) scale by s about the pipe's centre, moved from
    `centre_t` to `centre`; the part at the steel or rod (`keep(y)` true)
    stays. Narrow parts on the axis (|x| <= 25: bosses, webs, rods) scale
    by the thread's t, the rest by s."""
    def point(x, y):
        x2 = x * (t if abs(x) <= 25 else s)
        y2 = y if keep(y) else centre + (y - centre_t) * s
        return x2, y2
    return point


def hanging_clamps(prefix, template, template_e, template_group, keep, extra=None):
    """Hanging pipe clamps of one product group: one picture per part number
    (RSL_L_NR, the drawing's code) of the PGRSRSL rows `prefix` DD .., the
    first row of a number giving its E (the rows DD 02 v0 first), drawn from
    `template` (round a 168.3 or 114.3 pipe, its centre `template_e` below the
    pin, the thread of load group `template_group`) and its turned view: the
    pipe and bands scale with the row's pipe about its centre, which stands
    the row's E below the pin; what `keep(y)` holds at the pin stays, bosses
    and lugs on the axis follow the thread. `extra(part, dd, done)` adds
    further pictures of a part number."""
    hand = hand_drawn()
    dia = pipe_diameters()
    out = []
    done = set()
    clamps = [r for r in rows('PGRSRSL') if r['RSL_NRN'].startswith(prefix)]
    first = [r for r in clamps if r['RSL_NRN'][4:6] == '02' and r['RSL_NRN'][7] == '0']
    template_radius = {'431212': 57.0, '421020': 84.0}[template]
    for row in first + clamps:
        number = '%08d' % int(float(row['RSL_NRN']))
        dd, part = int(number[2:4]), row['RSL_L_NR'][:6]
        if dd not in dia or part in done:
            continue
        done.add(part)
        e = int(float(row['RSL_E']))
        g = min(max(int(float(row['RSL_LG_VON'])) + 1, 9), 24)
        s = (dia[dd] / 2) / template_radius
        t = THREAD[g] / THREAD[template_group]
        for suffix in ('', 'S'):
            name = part + suffix
            if name in hand:
                continue
            exact = {'heightStep': e, 'insertY': e}
            texts = {'M%d' % THREAD[template_group]: 'M%d' % THREAD[g]}
            out.append(stretch(hand[template + suffix], name, s, s, exact, texts,
                               point=pipe_map(template_e, e, s, t, keep),
                               radius=lambda r: max(1.0, r * s), arc_radius=lambda r: max(1.0, r * s)))
        if extra:
            out.extend(extra(part, dia[dd], done, hand))
    return out


def family_clamps():
    """Hanging pipe clamps of group 43 (the clamps of the rod hangers), from
    431212 (114.3, E 117, M20): the boss keeps its place above the pipe."""
    def lower_shell(part, diameter, done, hand):
        if part[5] != '7':
            return []
        # A clamp of variant 7 is drawn with its lower shell as a piece
        # of its own, named with an X and the code's last two
        # characters (the chain writes 00): under the pipe, adding no
        # height.
        name = part[:4] + 'X00'
        r = rnd(diameter / 2)
        if name in hand or name in done:
            return []
        done.add(name)
        return ['graphic %s\n  # lower shell of %s round a %.1f pipe (its centre the insertion point)\n'
                '  markX %d\n  markY %d\n  dimensionX %d\n  arc 0 0 185.5 354.5 %d\n'
                '  arc 0 0 187 353 %d\n  line %d 0 %d 0 mode=1\nend\n'
                % (name, part, diameter, r + 10, r // 2, r + 60, r + 1, r + 9, r + 1, r + 9)]
    return hanging_clamps('43', '431212', 117, 13, lambda y: y <= 0, lower_shell)


def family_two_bolt_clamps():
    """Two-bolt clamps of group 42 (chosen with "clamp type 42 in the
    selection"), from 421020 (168.3, E 170, M16): pin and lug tops stay."""
    return hanging_clamps('42', '421020', 170, 12, lambda y: y <= 0)


def family_clamp_bases():
    """Clamp bases of group 49 standing on the steel, from 491512 (168.3,
    pipe 184 above the plate): 49 DD 12 with the pipe's height of the row
    49 DD 01 11, then every other part number (RSL_L_NR, the drawing's
    code) of the 49 rows with the pipe at its first row's E."""
    hand = hand_drawn()
    dia = pipe_diameters()
    out = []
    done = set()
    wanted = []
    # A part number of the catalogue stands at its own row's E: 49 DD 12 is
    # the number of the rows 49 DD 02 11, which need not stand as high as
    # 49 DD 01 11.
    own = {row['RSL_L_NR'][:6]: row for row in rows('PGRSRSL') if row['RSL_NRN'].startswith('49')}
    for row in rows('PGRSRSL'):
        number = '%08d' % int(float(row['RSL_NRN']))
        if number.startswith('49') and number[4:] == '0111':
            wanted.append((number[:4] + '12', number, own.get(number[:4] + '12', row)))
    for row in rows('PGRSRSL'):
        number = '%08d' % int(float(row['RSL_NRN']))
        if number.startswith('49'):
            wanted.append((row['RSL_L_NR'][:6], number, row))
    for part, number, row in wanted:
        dd = int(number[2:4])
        if dd not in dia or part in done:
            continue
        done.add(part)
        e = abs(int(float(row['RSL_E'])))
        s = (dia[dd] / 2) / 84.0
        for suffix in ('', 'S'):
            name = part + suffix
            if name in hand or ('491512' + suffix) not in hand:
                continue
            exact = {'heightStep': e, 'insertY': -e, 'levelStep': e}
            out.append(stretch(hand['491512' + suffix], name, s, s, exact, {},
                               point=pipe_map(-184, -e, s, 1.0, lambda y: y >= -15),
                               radius=lambda r: max(1.0, r * s), arc_radius=lambda r: max(1.0, r * s)))
    return out


def family_lift_off_guards():
    """Lift-off guards over a clamp base (PGRSRSL 49 00 00 0g, g 1 to 9: the
    drawing's code is the row's number 49000g), the angles growing with the
    guard's number from the hand-drawn 490001 (and its side view "S")."""
    hand = hand_drawn()
    out = []
    for row in rows('PGRSRSL'):
        number = '%08d' % int(float(row['RSL_NRN']))
        if not number.startswith('4900000') or number[7] == '0':
            continue
        f = 1.0 + 0.1 * (int(number[7]) - 1)
        for suffix in ('', 'S'):
            name = row['RSL_L_NR'][:6] + suffix
            if name in hand or ('490001' + suffix) not in hand:
                continue
            out.append(stretch(hand['490001' + suffix], name, f, f))
    return out


# The insulation thickness of a cold clamp's insulation class (the fifth
# character of its part number), as the drawing sheet prints it beside the
# drawing (src/sheets/SheetTexts.h ColdInsulationThickness).
COLD_INSULATION = [25, 40, 50, 80, 100, 130, 150, 180, 200, 200]
# The template 561521: a DN 150 pipe (radius 84) in insulation class 2.
COLD_CLAMP_PIPE, COLD_CLAMP_INSULATION, COLD_CLAMP_SHELL = 84.0, 50.0, 6.0


def cold_clamp_picture(src, name, radius, insulation):
    """An insulated clamp's picture (its insert, or either from the side)
    from the template, for a pipe of `radius` in `insulation` thick: the
    load-bearing block round the pipe at the pipe's radius plus the
    insulation, the steel shell 6 round it, the pipe (its thin dash-dot-dot
    lines and circle) at the pipe's radius, the rest scaled with the shell
    about the pipe's centre (the insert's insertion point). The clamp's own
    picture (561521 and its side view) holds its index values and the axis
    where the layout places it, at the steel: the insert,
    which the bearing under the clamp lifts to the bearing's height, draws
    the whole clamp. A clamp smaller than the template keeps its bottom
    plate on the bearing's pad (the template's, 106 under the pipe's axis),
    its shell's sides run down to it."""
    shell = radius + insulation + COLD_CLAMP_SHELL
    s = shell / (COLD_CLAMP_PIPE + COLD_CLAMP_INSULATION + COLD_CLAMP_SHELL)
    grow = shell - (COLD_CLAMP_PIPE + COLD_CLAMP_INSULATION + COLD_CLAMP_SHELL)
    f_pipe = radius / COLD_CLAMP_PIPE
    # The bottom plate's top under the pipe's centre.
    plate_top = 100.0
    on_the_pad = s < 1

    def point(x, y):
        if on_the_pad and y >= plate_top:
            return x * s, y
        return x * s, y * s
    out = ''
    for element in src.splitlines(keepends=True):
        words = element.split()
        if words[:1] == ['graphic']:
            continue
        if words[:1] == ['end']:
            break
        if words[:1] in (['insertY'], ['heightStep'], ['#'], []):
            continue
        is_pipe = 'class=7 style=1' in element
        # Seen from the side the pipe keeps its length across the drawing.
        pipe_point = lambda x, y: (x * s, y * f_pipe)
        piece = stretch('graphic x\n' + element, name, s, s, point=pipe_point if is_pipe else point,
                        radius=lambda r: max(1.0, r * f_pipe), arc_radius=lambda r: max(1.0, r + grow))
        out += piece.split('\n', 2)[2] if piece.count('\n') > 2 else ''
    if on_the_pad and name.endswith('I'):
        # The shell's and the block's lower ends (the arcs end at 45 and 44
        # degrees under the axis) down to the plate's underside and top.
        for r, angle, down_to in ((shell, 45.0, plate_top + 6), (shell - COLD_CLAMP_SHELL, 44.0, plate_top)):
            x = r * math.cos(math.radians(angle))
            y = r * math.sin(math.radians(angle))
            out += '  line %d %d %d %d mode=1\n' % (rnd(x), rnd(y), rnd(x), rnd(down_to))
    template = src.split()[1]
    return 'graphic %s\n  # from %s, x %.3f, y %.3f\n  insertY %d\n  heightStep %d\n%send\n' % (
        name, template, s, s, index_value(src, 'insertY'), index_value(src, 'heightStep'), out)


def family_cold_clamps():
    """Insulated clamps of group 56 and their inserts (I) on a cold bearing,
    each for its pipe and the insulation of its class (cold_clamp_picture).
    The rows 56 DD 21 first, then every other part number (CLD_L_NR, the
    drawing's code) of the 56 rows."""
    hand = hand_drawn()
    dia = pipe_diameters()
    out = []
    done = set()
    wanted = []
    for row in rows('PGCLDSTA'):
        number = '%08d' % int(float(row['CLD_NRN']))
        if number.startswith('56') and number[4:] == '2100':
            wanted.append((number[:6], number))
    for row in rows('PGCLDSTA'):
        number = '%08d' % int(float(row['CLD_NRN']))
        if number.startswith('56'):
            wanted.append((row['CLD_L_NR'][:6], number))
    for part, number in wanted:
        dd = int(number[2:4])
        if dd not in dia or part in done:
            continue
        done.add(part)
        insulation = COLD_INSULATION[int(part[4])]
        for suffix in ('', 'I'):
            for turned in ('', 'S'):
                template = '561521' + suffix + turned
                name = part + suffix + turned
                if name in hand or template not in hand:
                    continue
                out.append(cold_clamp_picture(hand[template], name, dia[dd] / 2, insulation))
    return out


def family_stanchions():
    """Cold stanchions 58 DD 0 under an insulated pipe, from 580150, each
    to its row: the pipe's centre where the template has it (300 above the
    shifted origin, which the layout puts at the part's length less 300:
    the pipe's axis at the height the chain prints), the saddle plate the
    row's N (CLD_N) below it, so that the column the layout draws up to the
    plate is as long as the parts list's L (the height less N). The tube
    and the base plate scale with the pipe; the saddle, its cradle and the
    insulation block scale with N about the pipe's centre; the pipe itself
    is drawn at the row's diameter."""
    hand = hand_drawn()
    dia = pipe_diameters()
    out = []
    for row in rows('PGCLDSTA'):
        number = '%08d' % int(float(row['CLD_NRN']))
        if not number.startswith('580') or number[5:] != '000':
            continue
        dd = int(number[3:5])
        if dd not in dia:
            continue
        radius = dia[dd] / 2
        s = radius / 84.0
        s_saddle = float(row['CLD_N']) / 150.0
        centre = -300.0
        saddle_y = lambda y: centre + (y - centre) * s_saddle
        for turned in ('', 'S'):
            template = '580150' + turned
            name = number[:6] + turned
            if name in hand or template not in hand:
                continue
            src = hand[template]
            # The saddle's lines follow the shift: they scale about the pipe.
            head, _, tail = src.partition('  shift 1\n')
            # After the shift's end the axis at the foot stays on the steel.
            tail, _, foot = tail.partition('  shift 0\n')
            # The column's sides reach the plate's top (their moving ends,
            # above the plate's underside 150 up in the template); the base
            # plate and the gussets stay on the steel.
            column_point = lambda x, y: (x * s, y if y >= -150 else saddle_y(y))
            a = stretch(head + 'end\n', name, s, 1.0, {'insertY': int(centre)}, point=column_point)
            # The pipe inside them (its thin dash-dot-dot lines, radius 84
            # about the centre) is drawn at the row's own diameter; seen from
            # the side it keeps its length across the drawing.
            saddle_point = lambda x, y: (x * s_saddle, saddle_y(y))
            pipe_point = lambda x, y, turned=turned: (x * (s_saddle if turned else s), centre + (y - centre) * s)
            b = ''
            for element in tail.splitlines(keepends=True):
                is_pipe = element.lstrip().startswith('line') and 'class=7 style=1' in element
                piece = stretch('graphic x\n' + element, name, s_saddle, s_saddle, {},
                                point=pipe_point if is_pipe else saddle_point)
                b += piece.split('\n', 2)[2] if piece.count('\n') > 2 else ''
            c = stretch('graphic x\n' + foot, name, s, 1.0)
            out.append(a[:a.rindex('end\n')] + '  shift 1\n' + b + '  shift 0\n' + c.split('\n', 2)[2])
    return out


def family_trapeze_beams():
    """The twin beam 792 under the two hangers of configuration 103, by its
    load group, from its PGSTAT row: E, the part's length in the chain (from
    the rods' ends down to the beam's underside) and X, the beam's height
    (the layout's profile height). The rods end on the beam's top flange:
    - 792 L 0 N: the washer and nuts at each rod's end, E - X high, their
      connection point on the beam's top (from 792040N, load group 14's);
      the trapezes 793 and the spreader's middle ask for them too. The
      layouts fall back to 792 L 0 without the N, which the demo gives the
      steel sections 790 and 798 stand on (family `sections-under-supports`);
    - 792 L 0-<X>S: seen from the side, the nuts and the beam end-on under
      them, E high (from 792020-100S: 30 of nuts over a UPN 100);
    - 792 1 L 0: the beam's middle under the pipe, its heightStep E (from
      792130), and 792 1 L 0 S the same seen from the side (from 792130S),
      each with the height above the beam's top the pipe lies at in
      auxWidth (0: on the flange; no saddle, which the parts list lacks).
    The spreader beam 794 of a load group hangs its rods from its ends on
    794 1 L 0 (from 794140: nuts on the top flange, the rod through the
    beam), E - X high from its own row; without them it would take the
    twin beam's 792 1 L 0; seen from the side it is 794 L 0-<X>S (from
    794040-100S), its nuts and the beam end-on, E high.
    L is the load group's drawing character; the layout names by the
    character as it stands (C and D for the groups 9 and 10)."""
    hand = hand_drawn()
    out = []
    done = set()

    def nut_point(nuts):
        return lambda px, py: (px, py * nuts / 30.0 if py <= 30 else nuts + py - 30)

    for g in group_names('792'):
        row = next(r for n, r in statics('792') if int(n[3:5]) == g)
        e = int(float(row['STA_E']))
        x = int(float(row['STA_X']))
        nuts = e - x
        if nuts <= 0:
            raise SystemExit('792 of load group %d: E %d leaves no room for the nuts over a beam %d high' % (g, e, x))
        for c in dict.fromkeys((rod_char(g), RECODE[g][1])):
            ends, saddle = '7920' + c + '0', '7921' + c + '0'
            if ends in done:
                continue
            done.add(ends)
            if ends + 'N' not in hand:
                out.append(stretch(hand['792040N'], ends + 'N', 1.0, 1.0,
                                   {'insertY': nuts, 'heightStep': nuts, 'markYExtra': nuts}, point=nut_point(nuts)))
            side = ends + '-%dS' % x
            if side not in hand:
                side_point = lambda px, py, nuts=nuts, x=x: (
                    px, py * nuts / 30.0 if py <= 30 else nuts + (py - 30) * x / 100.0)
                out.append(stretch(hand['792020-100S'], side, 1.0, 1.0,
                                   {'insertY': e, 'heightStep': e, 'markYExtra': e}, point=side_point))
            if c != RECODE[g][1]:
                # Only the nuts are asked for by a letter read as 0; 792 1 0 0
                # is the section 790 and 798 of load group 18 stand on.
                continue
            seat = index_value(hand.get(saddle, hand['792130']), 'auxWidth')
            if saddle not in hand:
                out.append(stretch(hand['792130'], saddle, 1.0, 1.0, {'heightStep': e}))
            if saddle + 'S' not in hand:
                out.append(stretch(hand['792130S'], saddle + 'S', 1.0, 1.0, {'auxWidth': seat}))
    done = set()
    for g in group_names('794'):
        row = next(r for n, r in statics('794') if int(n[3:5]) == g and n[5:] == '000')
        e, x = int(float(row['STA_E'])), int(float(row['STA_X']))
        nuts = e - x
        if nuts <= 0:
            raise SystemExit('794 of load group %d: no room for the nuts over its beam' % g)
        # seen from the side: the nuts and the beam end-on, E high (794 s 0-<X>S,
        # C and D read as 2, as the layout names it)
        c = RECODE[g][1]
        side = '7940' + ('2' if c in 'CD' else c) + '0-%dS' % x
        if side not in hand and side not in done:
            done.add(side)
            side_point = lambda px, py, nuts=nuts, x=x: (
                px, py * nuts / 30.0 if py <= 30 else nuts + (py - 30) * x / 100.0)
            out.append(stretch(hand['794040-100S'], side, 1.0, 1.0,
                               {'insertY': e, 'heightStep': e, 'markYExtra': nuts}, point=side_point))
        for c in dict.fromkeys((rod_char(g), RECODE[g][1])):
            ends = '7941' + c + '0'
            if ends in done or ends in hand:
                continue
            done.add(ends)
            out.append(stretch(hand['794140'], ends, 1.0, 1.0,
                               {'insertY': nuts, 'heightStep': nuts, 'markYExtra': nuts}, point=nut_point(nuts)))
    return out


def section_name(base, c):
    """The section a 790 or 798 support stands on, named from `base` by its
    drawing code's character 5 as the layouts name it."""
    name = list(base)
    if c in '1D':
        name[4] = '2'
    elif c in '2345':
        name[4] = chr(ord(c) + 1)
    elif c == '6':
        name[4] = '8'
    elif c == '7':
        name[4] = '9'
    elif c == '8':
        name[3], name[4] = '1', '0'
    elif c == '9':
        name[3], name[4] = '2', '0'
    return ''.join(name)


def family_sections_under_supports():
    """The steel section under the load plate of a spring support on a beam
    (798) and of a low constant support on a beam (790): a UPN lying across
    under the pipe, seen end-on (from 792030, UPN 100), for each section
    name the demo's 790 and 798 rows ask for. Its height is the one the
    demo's 792 rows give the beam of the size the name's characters 4-5
    stand for (44 + 4 mm a load group); the HEB 100 792000 is hand-drawn."""
    hand = hand_drawn()
    group_of = {v: k for k, v in RECODE.items()}
    heights = {g: int(float(r['STA_X'])) for g in group_names('792')
               for n, r in statics('792') if int(n[3:5]) == g}
    out = []
    done = set()
    for type3, base in (('790', '792000'), ('798', '7920_0')):
        for number, _ in statics(type3):
            name = section_name(base, recode(number)[4])
            if name in done or name in hand:
                continue
            done.add(name)
            g = group_of.get(name[3:5], 10)
            h = heights.get(g, 44 + 4 * g)
            out.append(stretch(hand['792030'], name, 1.0, h / 100.0,
                               {'heightStep': h, 'insertY': -h, 'markYExtra': -h}))
    return out


def family_struts():
    """Struts under a bracket by width (390 S 1..5: upper rod end, tube,
    lower rod end, and the rod ends seen from the side; 6 the lower rod end
    seen from the side over a turned clamp, drawn as 5) for each strut size
    S of the PGDYNA rows, from size 3 (390310..390350): the widths grow with
    the square root of the size, the heights (the layout counts the strut's
    length itself) stay."""
    hand = hand_drawn()
    sizes = sorted({int(r['DYN_NRN'][3]) for r in rows('PGDYNA')
                    if r['DYN_NRN'].startswith('390') and r['DYN_NRN'][3].isdigit()})
    out = []
    for size in sizes:
        f = math.sqrt(size / 3.0)
        for part, template_part in zip('123456', '123455'):
            template, name = '3903' + template_part + '0', '390' + str(size) + part + '0'
            if name in hand or template not in hand:
                continue
            out.append(stretch(hand[template], name, f, 1.0))
    return out


def dynamic_rows(prefix):
    """PGDYNA rows whose number begins with `prefix`."""
    for row in rows('PGDYNA'):
        number = '%08d' % int(float(row['DYN_NRN']))
        if number.startswith(prefix):
            yield number, row


def dynamic_sizes():
    """The sizes of the dynamic elements of the catalogue: those of its
    shock absorbers (30 00 S ..), energy absorbers (320 S ...) and struts
    (390 S ....), and every size its elements by width (34 rows,
    DYN_LG_MIN..DYN_LG_MAX) carry; a new row of a bigger element brings its
    size in."""
    sizes = set()
    for number, row in dynamic_rows('3'):
        if number[:4] == '3000' or number[:3] == '320':
            digit = number[4]
        elif number[:3] == '390':
            digit = number[3]
        elif number[:2] == '34':
            low, high = int(float(row['DYN_LG_MIN'])), int(float(row['DYN_LG_MAX']))
            sizes.update(range(max(low, 1), min(high, 9) + 1))
            continue
        else:
            continue
        if digit.isdigit() and digit != '0':
            sizes.add(int(digit))
    return sorted(sizes)


def size_factor(size, template_size):
    """Widths of a dynamic element grow with the square root of its size."""
    return math.sqrt(size / float(template_size))


def family_elements_by_width():
    """Elements by width (type 34) under the steel: 34 WWW s 00 (WWW the
    width in centimetres) for each width of the PGDYNA rows 34 0WWW 0x
    (millimetres) and each size s of the dynamic
    element hanging from them (the calculation writes it as character 6),
    with the side view "S". From 34015300 (sizes up to 3) and 34015400
    (from 4): the base plate across the width, the lug and pin with the
    square root of the size; the pin stays 120 below the steel (the rows'
    E)."""
    hand = hand_drawn()
    widths = sorted({int(n[2:6]) for n, _ in dynamic_rows('34')})
    out = []
    for width in widths:
        for size in dynamic_sizes():
            tsize = 3 if size <= 3 else 4
            for suffix in ('', 'S'):
                template = '34015%d00%s' % (tsize, suffix)
                name = '34%03d%d00%s' % (width // 10, size, suffix)
                if name in hand or template not in hand:
                    continue
                f = size_factor(size, tsize)
                w = width / 150.0

                def point(x, y, f=f, w=w):
                    # the flange and base plate (down to 15 below the steel)
                    # span the width; the rest is the lug
                    return (x * w if y <= 15 and abs(x) > 40 else x * f, y)
                exact = {'auxWidth': width} if index_value(hand[template], 'auxWidth') else {}
                out.append(stretch(hand[template], name, f, 1.0, exact, point=point,
                                   radius=lambda r, f=f: max(1.0, r * f), arc_radius=lambda r, f=f: max(1.0, r * f)))
    return out


def dynamic_clamp_names(row):
    """The pictures the layout of group 36 asks for a dynamic clamp row: the
    chain writes the row's part number (DYN_L_NR, six characters) followed
    by the size of the dynamic element above it (`SizeCode4`), and the
    layout names the picture by the first seven characters, turned with
    "S". The calculation takes a clamp only for the sizes its row allows
    (DYN_LG_MIN..DYN_LG_MAX): sizes 1 to 9 give their digit, 10 to 19 the
    digit 1."""
    number = row['DYN_L_NR'][:6]
    low, high = int(float(row['DYN_LG_MIN'])), int(float(row['DYN_LG_MAX']))
    sizes = sorted({str(size)[0] for size in range(max(low, 1), max(high, low, 1) + 1)})
    return [number + size for size in sizes]


def dynamic_clamp_picture(src, name, size_factor_, e, e_template, radius, radius_template, side):
    """A dynamic clamp drawn round a pipe of `radius` from the template
    round one of `radius_template`: the lug and pin (more than 20 above the
    template's pipe) keep their place at the insertion point and grow with the
    element's size; the shells, flanges, bolts and the pipe move with the
    pipe's outline (by the difference of the radii, so bolts and flanges
    keep their size) about the pipe's centre, which stands the row's E
    below the pin. Seen from the side (`side`) the x along the pipe stays."""
    f = size_factor_
    d = radius - radius_template

    lug_end = e_template - radius_template - 20

    def point(x, y):
        if y < lug_end:
            return x * f, y * f
        dy = y - e_template
        y2 = e + dy + ((d if dy > 0 else -d) if abs(dy) > 40 else 0.0)
        if side:
            x2 = x * f if abs(x) <= 50 and y < e_template - radius_template else x
        else:
            x2 = x * f if abs(x) <= 50 else x + (d if x > 0 else -d)
        return x2, y2

    # the lug's and pin's radii are small, the shells' and the pipe's large
    lug = lambda r: max(1.0, r * f) if r <= 50 else max(1.0, r + d)
    exact = {'insertY': e, 'heightStep': e, 'markYExtra': max(10, min(80, e // 2)),
             'markX': rnd(index_value(src, 'markX') * f),
             'dimensionX': max(rnd(index_value(src, 'dimensionX') + (0 if side else d)), rnd(40 * f))}
    return stretch(src, name, f, 1.0, exact, point=point, radius=lug, arc_radius=lug)


def family_dynamic_clamps():
    """Dynamic clamps of group 36 (the clamps under struts, shock and
    energy absorbers, sway braces and angulation springs): a picture of
    every row of PGDYNA 36 DD v t, in every size of element its row
    carries, main view and turned (`dynamic_clamp_names`), drawn round the
    row's pipe (DURDAT class DD) with the pin the row's E above the pipe's
    centre. Variants 1 and 2 (two shells bolted at the side) from 3615223
    (elements up to size 3) and 3615224 (from 4; variant 1 carries the
    heavy groups 10-19), variant 0 (a band round the pipe) from
    3602010; and the clamps of group 37 by their part numbers."""
    hand = hand_drawn()
    dia = pipe_diameters()
    out = []
    done = set()
    for number, row in dynamic_rows('36'):
        dd, variant = int(number[2:4]), number[6]
        if dd not in dia:
            continue
        e = int(float(row['DYN_E']))
        radius = dia[dd] / 2
        for name in dynamic_clamp_names(row):
            size = int(name[6])
            if variant == '0':
                template, tsize, e0, r0 = '3602010', 3, 170, 84.0
            elif variant == '1':
                template, tsize, e0, r0 = '3615224', 4, 154, 84.0
                size = 4
            else:
                template, tsize, e0, r0 = '361522%d' % (3 if size <= 3 else 4), 3 if size <= 3 else 4, 154, 84.0
            f = size_factor(max(size, 1), tsize)
            for suffix in ('', 'S'):
                if name + suffix in hand or name + suffix in done or template + suffix not in hand:
                    continue
                done.add(name + suffix)
                out.append(dynamic_clamp_picture(hand[template + suffix], name + suffix, f, e, e0, radius, r0,
                                                 suffix == 'S'))
    # Group 37 (the clamps of two-rod dynamic supports): the chain writes
    # the part number and two zeros, the layout names the picture by its
    # six characters, turned with "S"; from 370201 round the row's pipe.
    for number, row in dynamic_rows('37'):
        dd = int(number[2:4])
        name = row['DYN_L_NR'][:6]
        if dd not in dia or len(name) < 6:
            continue
        for suffix in ('', 'S'):
            if name + suffix in hand or name + suffix in done or '370201' + suffix not in hand:
                continue
            done.add(name + suffix)
            out.append(dynamic_clamp_picture(hand['370201' + suffix], name + suffix, 1.0,
                                             int(float(row['DYN_E'])), 170, dia[dd] / 2, 84.0, suffix == 'S'))
    return out


def family_angulation():
    """Angulation springs (group 20) by load group LL (recoded RR) and variant
    v of the PGSTAT rows 202 LL v 13: 202 RR v the spring body (auxWidth the
    row's E, the length the chain prints; the drawing stretched to it), 201
    RR 0 the fork and 203 RR 0 the eye round their pins, 205 RR 0 the fork
    of a spring hung from the pin without a rod, 209 RR 9 the first rod's
    piece (drawn at its picture's length), each with the thread of the
    group (the body's width with its square root); the side views "S" of
    forks, body and eye. From the pictures of
    load group 13 (201030, 202032, 203030, 205030, 209039)."""
    hand = hand_drawn()
    out = []
    done = set()
    for number, row in statics('202'):
        if not number.endswith('13') or not number[3:5].isdigit():
            continue
        g, v = int(number[3:5]), number[5]
        if g not in THREAD:
            continue
        rr = RECODE[g]
        t = THREAD[g] / THREAD[13]
        e = int(float(row['STA_E']))
        parts = [('202032', '202' + rr + v, e / 388.0, {'auxWidth': e}, math.sqrt(t))]
        parts += [('201030', '201' + rr + '0', t, {}, t), ('203030', '203' + rr + '0', t, {}, t),
                  ('205030', '205' + rr + '0', t, {}, t), ('209039', '209' + rr + '9', 1.0, {}, t)]
        for template, base, fy, exact, fx in parts:
            for suffix in ('', 'S'):
                name, tname = base + suffix, template + suffix
                if name in hand or name in done or tname not in hand:
                    continue
                done.add(name)
                out.append(stretch(hand[tname], name, fx, fy, exact, thread_texts(13, g)))
    return out


def family_shock_absorbers():
    """Shock absorbers (group 30) of each size S of the PGDYNA rows 300 S ..:
    300 S 20 the cylinder, 300 S 10 the piston rod's end, 300 S 00 the
    absorber on an extension piece, from the size-1 pictures (301120,
    301110) and the size-3 one (300300), the widths with the square root of
    the size, the heights kept (the layout prints the installed length
    itself); and the top bracket and link of the catalogue's absorbers
    (character 3 '0': 300001, 300006 turned, 300008 the link turned) as
    those of 3011, the link turned at the height of 300003."""
    hand = hand_drawn()
    out = []
    sizes = sorted({int(row['DYN_L_NR'][3]) for _, row in dynamic_rows('30')
                    if row['DYN_L_NR'][:3] in ('300', '330') and row['DYN_L_NR'][3].isdigit()})
    for size in sizes:
        for template, tsize, name in (('301120', 1, '300%d20' % size), ('301110', 1, '300%d10' % size),
                                      ('300300', 3, '300%d00' % size)):
            if name in hand or template not in hand:
                continue
            out.append(stretch(hand[template], name, size_factor(size, tsize), 1.0))
    for template, name in (('301001', '300001'), ('301006', '300006')):
        if name not in hand:
            out.append(stretch(hand[template], name, 1.0, 1.0))
    # The link turned carries the clamp's pin where the link seen from the
    # front (300003) does, and counts into the chain as that one: insertY
    # and heightStep of 300003.
    front = hand['300003']
    pin = index_value(front, 'insertY')
    if '300008' not in hand:
        out.append(stretch(hand['301008'], '300008', 1.0, pin / float(index_value(hand['301008'], 'insertY')),
                           {'insertY': pin, 'heightStep': index_value(front, 'heightStep'), 'markYExtra': pin}))
    # The lower end of an absorber's extension (group 33) seen from the
    # side: 02-0 c -3-A36 over a turned dynamic clamp, -3-A35 over a lug
    # welded to the pipe, c the third character of the extension's number.
    for c in sorted({row['DYN_L_NR'][2] for _, row in dynamic_rows('30') if row['DYN_L_NR'].startswith('33')}):
        for lug in ('A36', 'A35'):
            name = '02-0%s-3-%s' % (c, lug)
            if name not in hand:
                out.append(stretch(hand['02-00-3-A36'], name, 1.0, 1.0))
    return out


def family_energy_absorbers():
    """Energy absorbers (group 32) of each size S of the PGDYNA rows 320 S 0
    and turned ("S"), from 320030: the widths with the square root of the
    size; the layout draws them at their length."""
    hand = hand_drawn()
    out = []
    for number, row in dynamic_rows('320'):
        size = int(number[4])
        for suffix in ('', 'S'):
            name = number[:6] + suffix
            if name in hand:
                continue
            out.append(stretch(hand['320030' + suffix], name, size_factor(size, 3), 1.0))
    return out


def family_sway_braces():
    """Sway braces (group 27) of every load group GG of the PGSTAT rows 272
    GG 0..: the upper rod end with its eye 272 2 GG (from 272213, drawn
    round the pin at the steel) and the brace 272 3 GG (from 272313: rod,
    housing with its preloaded spring, adjusting sleeve and the lower eye
    round the clamp's pin), each turned with "S"; x with the group's
    thread, the brace's housing with its square root, and the brace's
    length the row's E (its heightStep, where the layout ends the chain):
    the housing keeps its height, the rods between it and the eyes take
    the difference. The pin connections seen from the side over a turned
    clamp or lug (19 2 -3-A36, -3-A35) are drawn with them."""
    hand = hand_drawn()
    out = []
    done = set()
    src_brace = hand['272313']
    e0 = index_value(src_brace, 'heightStep')
    for number, row in statics('272'):
        part = row['STA_L_NR'][:6]
        if len(part) < 6 or not part[4:6].isdigit():
            continue
        g = int(part[4:6])
        if g not in THREAD:
            continue
        e = int(float(row['STA_E'])) or e0
        t = THREAD[g] / THREAD[13]
        w = math.sqrt(t)
        grow = e - e0

        def brace_point(x, y, t=t, w=w, grow=grow):
            # the housing (100..310) keeps its height; the upper rod ends
            # at it, the lower part moves down by what the brace grows,
            # the lower rod (310..344 and 416..463) takes it up
            x2 = x * (w if abs(x) > 25 else t)
            if y <= 310:
                return x2, y
            if y >= 344 and y <= 416:
                return x2, y + grow / 2.0
            if y < 344:
                return x2, 310 + (y - 310) + (y - 310) / 34.0 * grow / 2.0
            if y < 463:
                return x2, y + grow / 2.0 + (y - 416) / 47.0 * grow / 2.0
            return x2, y + grow

        texts = thread_texts(13, g)
        for suffix in ('', 'S'):
            upper, brace = part[:3] + '2' + part[4:] + suffix, part[:3] + '3' + part[4:] + suffix
            if upper not in hand and upper not in done and '272213' + suffix in hand:
                done.add(upper)
                # its lengths kept: the brace's rod starts where it ends
                out.append(stretch(hand['272213' + suffix], upper, t, 1.0, {}, texts,
                                   radius=lambda r, t=t: max(1.0, r * t)))
            if brace not in hand and brace not in done and '272313' + suffix in hand:
                done.add(brace)
                exact = {'insertY': e, 'heightStep': e, 'markYExtra': rnd(400 * e / float(e0))}
                out.append(stretch(hand['272313' + suffix], brace, t, 1.0, exact, texts, point=brace_point,
                                   radius=lambda r, t=t: max(1.0, r * t)))
    for lug in ('A36', 'A35'):
        name = '192-3-' + lug
        if name not in hand:
            out.append(stretch(hand['192-3-A36'], name, 1.0, 1.0))
    return out


def low_support_hanging_pictures(code, width, side):
    """The housing B and load part H of a low constant support 191 hung
    between a dynamic element's pin (above) and the clamp's pin (below).
    The layout of group 19 places the load part `Blocking` below the
    housing's pin and draws the housing's walls between them (its symbol
    505052, as wide as B's weldSize / 10): so B is the top of the housing
    with the pin through its walls (its connection point at the pin, its
    heightStep the load part's 40 that the chain adds to the blocking), H
    the housing's bottom plate with the load stud and the fork round the
    clamp's pin 40 below. Seen from the side the housing shows its depth
    (six tenths of the width)."""
    half = rnd(width / 2.0 * (0.6 if side else 1.0))
    suffix = 'S' if side else ''
    housing = ['graphic %sB%s' % (code, suffix),
               '  # top of a low constant support hung from its pin, %d wide' % width,
               '  heightStep 40', '  weldSize %d' % (2 * half * 10),
               '  markX %d' % half, '  markY 10', '  markYExtra 10', '  dimensionX %d' % (half + 60),
               '  # the pin through the walls, the cover plate under it',
               '  circle 0 0 10', '  circle 0 0 16 class=7',
               '  line %d 0 %d 0 class=7 style=2' % (-half - 10, half + 10),
               '  rectangle %d -6 %d 0' % (-half - 6, -half),
               '  rectangle %d -6 %d 0' % (half, half + 6),
               '  rectangle %d 8 %d 12' % (-half, half),
               '  line 0 -30 0 20 class=7 style=2', 'end']
    load = ['graphic %sH%s' % (code, suffix),
            '  # bottom of %s: plate, load stud and the fork round the clamp\'s pin' % code,
            '  insertY 40', '  heightStep 40', '  markX 24', '  markYExtra 20', '  dimensionX %d' % (half + 60),
            '  rectangle %d -6 %d 0' % (-half - 6, half + 6),
            '  rectangle -10 0 10 14', '  rectangle -24 14 24 22',
            '  line -24 22 -24 52 mode=1', '  line 24 22 24 52', '  circle 0 40 10',
            '  line -34 40 34 40 class=7 style=2', 'end']
    return ['\n'.join(housing) + '\n', '\n'.join(load) + '\n']


def family_low_supports_under_dynamic():
    """Low constant supports of type 191 (PGSTAT rows 191 GG T 11, which the
    angulation support 306 selects between its element by width and its
    clamp): the housing 191 GG T B and the load part H, turned BS and HS,
    hung from the element's pin (`low_support_hanging_pictures`: as wide as
    the row's STA_B); and the saddle connections to the
    clamp below (191-1-0, turned 191-3-0 and, over a dynamic clamp or a lug,
    191-3-A36/-A35) the layout adds when character 5 is 3 or 4."""
    hand = hand_drawn()
    out = []
    done = set()
    for number, row in statics('191'):
        code = row['STA_L_NR'][:6]
        if code in done:
            continue
        done.add(code)
        width = float(row['STA_B'])
        for side in (False, True):
            for picture in low_support_hanging_pictures(code, width, side):
                if picture.split('\n', 1)[0].split()[1] not in hand:
                    out.append(picture)
    for name, template in (('191-1-0', '190-1-0'), ('191-3-0', '190-3-0'), ('191-3-A35', '191-3-A36')):
        if name not in hand and template in hand:
            out.append(stretch(hand[template], name, 1.0, 1.0))
    return out


def constant_hanger_names(code, rotated):
    """The three pictures the layout of a constant hanger (group 11) looks
    up for the drawing's code `code` (six characters): housing A, load bolt
    B, turnbuckle C, as the layout builds them (turned with `rotated`)."""
    a, b, c = list(code), list(code), list('112000')
    c3, c4, c5, c6 = code[2], code[3], code[4], code[5]
    c[4] = c5
    if not rotated:
        if c3 == '4':
            a[2] = '9'
        b[2] = '1'
        if c5 == '0' and c4 in '123456':
            size, load = ('2' if c4 <= '2' else '3'), ('9' if c4 == '2' else '8')
            c[4] = b[4] = '8'
            b[3] = '0'
            a[1], a[2], a[3], a[4] = size, '0', '0', load
    else:
        a[2] = 's' if c3 == '4' else '3'
        b[2] = '4'
        variants = {'1': ('2', '8', '2', '8', '2', '8'), '2': ('2', '9', '2', '9', '2', '9'),
                    '3': ('3', '8', '3', '8', '3', '8'), '4': ('3', '9', '3', '9', '3', '9'),
                    '5': ('4', '9', '4', '9', '4', '8')}
        if c5 == '0' and c4 in variants:
            a[1], a[4], b[1], b[4], c[1], c[4] = variants[c4]
            a[2], a[3], b[2], b[3], c[2], c[5] = '1', '0', '2', '0', '3', c6
    return ''.join(a), ''.join(b), ''.join(c)


def recoded_first(numbered_rows):
    """Rows (number, row) with those of the load groups the drawing recodes
    (9 to 24) first: a group below 9 keeps its digits and so shares the
    drawing's code of the group ten above it (05 is also group 15's code);
    the picture of such a code keeps the size of the recoded group."""
    rows_ = list(numbered_rows)
    return ([(n, r) for n, r in rows_ if n[3:5].isdigit() and int(n[3:5]) in RECODE] +
            [(n, r) for n, r in rows_ if not (n[3:5].isdigit() and int(n[3:5]) in RECODE)])


def constant_rows():
    """The constant hangers of the catalogue (PGSTAT rows 110 and 114) by
    the drawing's code."""
    out = {}
    for number, row in recoded_first(statics('11')):
        if number[:3] in ('110', '114'):
            out.setdefault(recode(number)[:6], row)
    return out


def seated_constant_picture(src, name, width, e, template_e, turned):
    """A constant hanger seated on the steel (PGSTAT 114, drawn as 119 c T,
    turned 11s c T) from the hanging housing `src` (110022, turned 113022):
    the housing as wide as its row (`width`, the row's STA_B) and as high as the hanging
    one of that row (y times e / template_e) stands on its base plate on the
    steel (the insertion point, y 0), and its load tube runs down through
    the steel to the load bolt E (the row's STA_E, the hanger's length in
    the chain from the steel) below it, where the load bolt B and the
    turnbuckle C hang. auxLength is the height the hanger stands above the
    steel (its mounted height); the balloon points at the load tube."""
    fy = e / float(template_e)
    # the template's housing: its widest rectangle, and the load bolt's
    # lines from the housing's bottom down to the bolt's end
    housings = [[float(w) for w in line.split()[1:5]] for line in src.splitlines()
                if line.split()[:1] == ['rectangle']]
    left, top, right, bottom = max(housings, key=lambda r: r[2] - r[0])
    fx = width / (right - left)
    bolt_end = max([float(line.split()[4]) for line in src.splitlines()
                    if line.split()[:1] == ['line'] and float(line.split()[2]) == bottom] or [bottom + 40])
    base = 20                  # the base plate on the steel
    housing = rnd((bottom - top) * fy)
    mounted = housing + base
    tube = rnd(13 * fx)

    def standing(x, y):
        return x * fx, y * fy - (bottom * fy + base)

    body = []
    for line in src.splitlines():
        words = line.split()
        if not words or words[0] not in NUMBER_COUNT:
            continue
        nums = [float(w) for w in words[1:1 + NUMBER_COUNT[words[0]]]]
        ys = [nums[1], nums[3]] if words[0] in ('line', 'rectangle') else [nums[1]]
        # the pin's lug above the housing, the load bolt under it and the
        # axis are drawn anew for the seated hanger
        if min(ys) < top or min(ys) >= bottom or 'style=2' in words:
            continue
        body.append(line)
    lines = ['graphic %s' % name] + body + ['end']
    drawn = stretch('\n'.join(lines), name, fx, fy, point=standing).splitlines()
    half = rnd((right - left) / 2 * fx)
    index = ['  # seated on the steel, from %s: housing %d wide, %d above the steel, load bolt %d below it'
             % (src.split()[1], 2 * half, mounted, e),
             '  insertY %d' % e, '  heightStep %d' % e, '  auxLength %d' % mounted, '  markX %d' % tube,
             '  markYExtra %d' % e, '  dimensionX %d' % rnd((250 if turned else 158) * fx)]
    plate_and_tube = ['  rectangle %d %d %d 0' % (-half, -base, half),
                      '  rectangle %d 0 %d %d' % (-tube, tube, rnd(bolt_end * e / float(template_e))),
                      '  line 0 %d 0 %d class=7 style=2' % (-mounted - 20, e + 20)]
    return '\n'.join([drawn[0]] + index + drawn[2:-1] + plate_and_tube + ['end']) + '\n'


def family_constant_hangers():
    """Constant hangers (group 11) of every load group and travel range of
    the catalogue, main view and turned: the housing A (from 110022, turned
    113022) drawn to the row's width (STA_B) and height (STA_E: its
    heightStep, the hanger's length in the chain); the load bolt B (111022,
    turned 114022) and the turnbuckle C (112020) with the width. The
    seated hangers (114, housing 119 c T, turned 11s c T) stand on the steel
    (`seated_constant_picture`): the housing above it, as high as its
    auxLength, which the layout prints as the mounted height, and the load
    bolt E below it, as the calculation counts it from the steel."""
    hand = hand_drawn()
    out = []
    done = set()
    b0 = 160.0  # the scale of the turned housing, the load bolt and the turnbuckle
    a0 = 205.0  # the main view's housing 110022 is as wide as its row (STA_B)
    for code, row in sorted(constant_rows().items()):
        width, e = float(row['STA_B']), int(float(row['STA_E']))
        fx = width / b0
        for rotated in (False, True):
            a, b, c = constant_hanger_names(code, rotated)
            templates = ('113022', '114022', '112020') if rotated else ('110022', '111022', '112020')
            for name, template, part in zip((a, b, c), templates, 'ABC'):
                if name in hand or name in done:
                    continue
                done.add(name)
                src = hand[template]
                if part == 'A':
                    step = index_value(src, 'heightStep')
                    if name[2] in '9s':
                        out.append(seated_constant_picture(src, name, width, e, step, rotated))
                        continue
                    exact = {'heightStep': e, 'insertY': e, 'markYExtra': e}
                    out.append(stretch(src, name, width / a0 if not rotated else fx, e / float(step), exact))
                else:
                    out.append(stretch(src, name, min(fx, 1.5), min(fx, 1.5)))
    return out


def bracket_names(code):
    """The pictures the layout of a bracket carrying a constant hanger
    (group 71, not turned) looks up for the drawing's code `code`: the
    bracket, the hanger's housing and load bolt, its turnbuckle."""
    bracket, a, c = list(code), list('110000'), list('112000')
    a[4], a[5], c[4] = code[4], code[5], code[4]
    if code[4] == '0' and code[3] in '12345':
        size, load = {'1': ('1', '8'), '3': ('3', '8')}.get(code[3], ('2', '9'))
        bracket[3] = size
        a[4] = c[4] = load
    b = list(a)
    b[2] = '1'
    return ''.join(bracket), ''.join(a), ''.join(b), ''.join(c)


def bracket_picture(name, housing, width):
    """The two brackets of a seated constant hanger seen from the front: a
    channel on either side of the housing (`housing` wide), 10 mm clear of
    it, on its base plate welded to the steel, the brackets `width` (their
    row's STA_B) over both; the cross bar over the housing with the
    hanger's lug, 400 below the steel (the hanger's pin). The balloon points
    at the cross bar over the housing's edge."""
    h, w = rnd(housing / 2.0), rnd(width / 2.0)
    return '\n'.join([
        'graphic %s' % name,
        '  # brackets %d wide over a housing %d wide (catalogue widths)' % (rnd(width), rnd(housing)),
        '  insertY -400', '  heightStep -400', '  auxWidth 20', '  markX %d' % h, '  markYExtra 20',
        '  dimensionX %d' % w,
        '  rectangle %d -420 %d 0 mode=2' % (h + 10, h + 20),
        '  rectangle %d -420 %d 0 mode=2' % (-h - 20, -h - 10),
        '  rectangle %d -10 %d 0 mode=2' % (h + 5, w),
        '  rectangle %d -10 %d 0 mode=2' % (-w, -h - 5),
        '  rectangle %d -440 %d -420' % (-h - 20, h + 20),
        '  line 18 -420 18 -400 mode=1', '  arc 0 -400 180 360 18', '  circle 0 -400 8',
        '  line 0 -460 0 20 class=7 style=2',
        'end']) + '\n'


def turned_bracket_picture(template, name, f, e, below, line_start, rod_offset):
    """The bracket with its hanger turned, one picture (from 716400, whose
    hanger hangs from the lug at -400 as 110090, 111090 and 112090 do in
    front: the housing 260, load bolt and turnbuckle 110 down to -30): the
    housing stretched to the row's E and the bolt and turnbuckle to `below`,
    the height of the load bolt and turnbuckle the front view draws; x by
    the hanger's width; legs, base plates and cross bar keep their heights.
    The rod is drawn from the turnbuckle's end (insertY); its line in the
    chain starts where the front view's line of the hanger ends (-auxWidth):
    `line_start` (the front bracket's insertY + auxWidth) + E. auxLength
    (`rod_offset`): how far below that line's end the front view's rod line
    ends its upper connection (the load bolt's end and the turnbuckle's
    levelStep, counted from the hanger's line end), so the rod's line ends
    where it ends in front."""
    pin, housing_end, end = -400, -140, -30
    bottom = pin + e + below

    def point(px, py):
        if pin < py <= housing_end:
            py = pin + (py - pin) * e / 260.0
        elif housing_end < py <= end:
            py = pin + e + (py - housing_end) * (bottom - pin - e) / float(end - housing_end)
        return px * f, py
    return stretch(template, name, f, 1.0, {'insertY': bottom, 'auxWidth': -(line_start + e),
                                                     'auxLength': rod_offset}, point=point)


def family_brackets():
    """Frame brackets 715 standing on the steel and carrying a constant
    hanger (seated constant hangers of the longest travel): the brackets 715
    RR T (`bracket_picture`, as wide as their row's STA_B) round their
    hanger's housing 1100 RT, load bolt 1110 RT and turnbuckle 1120 R0 from
    110090, 111090, 112090, each drawn to the width (STA_B) of the hanger
    (the row's basic part, 110 LL T 15; the housing as wide) and the
    housing to its height (STA_E); turned, the one picture 716 RR T from
    716400, its hanger stretched to the front view's heights (the housing
    to E, load bolt and turnbuckle as scaled in front) so that the rod
    starts where it starts in front: insertY the turnbuckle's end, -auxWidth
    where the front view's line of the hanger ends. A heavy load group (character 5 '0') names
    the bracket by its size (character 4) and the hanger by its load digit,
    as the layout does."""
    hand = hand_drawn()
    out = []
    # The hanger pictures of a constant hanger of the same code are drawn
    # with the constant hangers.
    done = set(n for code in constant_rows() for rotated in (False, True)
               for n in constant_hanger_names(code, rotated))
    hangers = {number: row for number, row in statics('110')}
    # the pictures the front view hangs from the bracket
    front = dict(pictures_in(os.path.join(GRAPHICS, GENERATED + 'constant-hangers.graphic')))
    front.update(hand)
    for number, row in statics('715'):
        code = recode(number)[:6]
        basic = '1' + number[1] + '0' + number[3:6] + '1' + number[7]
        hanger = hangers.get(basic, row)
        width, e = float(hanger['STA_B']), int(float(hanger['STA_E']))
        f = width / 160.0
        bracket, a, b, c = bracket_names(code)
        turned = code[:2] + '6' + code[3:]
        # the legs stand beside the housing: the bracket widens with it
        if bracket not in hand and bracket not in done:
            done.add(bracket)
            out.append(bracket_picture(bracket, width, float(row['STA_B'])))
            front[bracket] = out[-1]
        parts = [
                 (a, '110090', f, e / 260.0, {'heightStep': e, 'insertY': e, 'markYExtra': e}),
                 (b, '111090', min(f, 1.5), min(f, 1.5), {}), (c, '112090', min(f, 1.5), min(f, 1.5), {}),
                 ]
        for name, template, fx, fy, exact in parts:
            if name in hand or name in done or template not in hand:
                continue
            done.add(name)
            out.append(stretch(hand[template], name, fx, fy, exact))
            front[name] = out[-1]
        if turned not in hand and turned not in done:
            done.add(turned)
            housing = index_value(front[a], 'heightStep')
            below = sum(index_value(front[n], 'heightStep') for n in (b, c))
            pin = index_value(front[bracket], 'insertY')
            line_start = pin + index_value(front[bracket], 'auxWidth')
            rod_offset = pin + index_value(front[b], 'insertY') + index_value(front[c], 'levelStep') - line_start
            out.append(turned_bracket_picture(hand['716400'], turned, f, housing, below, line_start, rod_offset))
    return out


def family_weld_on_plates():
    """Eye plates welded under the steel (group 75), weld-on plates on top
    of it (740) and hexagon nuts on it (630, top connection 63) of every
    load group of
    the catalogue's rows 750 LL 000, by the layout's names 75 c RR 0: c '0'
    in front, '2' with the steel connection turned, '5' and '6' the same
    where the drawing shows the profiles; from 750020 and 752020 (load
    group 12) scaled by the thread, the height stretched to the row's E,
    which the chain counts."""
    lg = lambda prefix: (lambda g: prefix + RECODE[g] + '0')
    out = []
    for prefix, template in (('750', '750020'), ('755', '750020'), ('752', '752020'), ('756', '752020')):
        out += rod_line_family('750', template, 12, lg(prefix), e_exact=True)
    # Bolted beam attachments on top of the steel (top connection 74), 740
    # RR 0, from 740020 (load group 12): the bridge scaled by the thread
    # across and stretched to the row's E above the steel's top (where the
    # drawing dimensions the E the calculation counted), the steel's flange
    # under it as it is.
    hand = hand_drawn()
    src = hand['740020']
    template_e = -index_value(src, 'markY')
    heights = {int(n[3:5]): int(float(r['STA_E'])) for n, r in statics('740') if n.endswith('000') and n[3:5].isdigit()}
    for group in sorted(heights):
        name = lg('740')(group)
        if group not in THREAD or name in hand:
            continue
        f = THREAD[group] / THREAD[12]
        fy = heights[group] / template_e
        out.append(stretch(src, name, f, fy, {'heightStep': 15, 'insertY': 15, 'markY': -heights[group]},
                           thread_texts(12, group),
                           point=lambda x, y, f=f, fy=fy: (x * f, y * fy if y < 0 else y)))
    # Hexagon nuts on top of the steel (top connection 63), 630 RR 0, from
    # 630020 (load group 12): the nut and the rod's end above the steel
    # scaled by the thread, the flange under them as it is; the rod is
    # handed on where the chain counted the row's E (nothing: the steel's
    # top).
    src = hand['630020']
    heights = {int(n[3:5]): int(float(r['STA_E'])) for n, r in statics('630') if n.endswith('000') and n[3:5].isdigit()}
    for group in sorted(heights):
        name = lg('630')(group)
        if group not in THREAD or name in hand:
            continue
        f = THREAD[group] / THREAD[12]
        e = heights[group]
        out.append(stretch(src, name, f, f, {'heightStep': e, 'insertY': e}, thread_texts(12, group),
                           point=lambda x, y, f=f: (x * f, y * f if y < 0 else y)))
    return out


def family_rod_lengths():
    """Rod pieces of the lengths the rod layouts name besides the drawn
    ones: the rest pieces 660 L r 0 of 800, 1000 and 1200 (L 7, 8, 9) a
    longer start leaves, from 660620, and the first pieces 66 L 0 r 0 of
    600, 800 and 1000 (L 6, 7, 8) under a seated spring, from 666020; r the
    rod's character of every load group of the rods (a letter for the heavy
    groups, as family_rods names them). x by the thread, y stretched to the
    piece's length, which is its heightStep and connection point."""
    hand = hand_drawn()
    out = []
    done = set()
    lengths = {'6': 600, '7': 800, '8': 1000, '9': 1200}
    kinds = [('660620', '660', '7'), ('660620', '660', '8'), ('660620', '660', '9'),
             ('666020', '666', '0'), ('666020', '667', '0'), ('666020', '668', '0')]
    for g in sorted(set(group_names('660') + group_names('670'))):
        code = RECODE[g]
        chars = {rod_char(g)}
        if code[1] == '0' and code[0] in '123456':
            chars.add(chr(ord('a') + int(code[0]) - 1))
        for template, prefix, c4 in kinds:
            length = lengths[c4 if prefix == '660' else prefix[2]]
            for c in sorted(chars):
                name = prefix + c4 + c + '0'
                if name in hand or name in done:
                    continue
                done.add(name)
                src = hand[template]
                e0 = index_value(src, 'heightStep')
                exact = {'heightStep': length, 'insertY': length, 'markYExtra': length,
                         'nutY2': length - (e0 - index_value(src, 'nutY2'))}
                out.append(stretch(src, name, THREAD[g] / THREAD[12], length / float(e0), exact,
                                   thread_texts(12, g)))
    return out


def picture_extent(source):
    """Half-width (largest |x| of its rectangles and lines) and lowest y
    (largest) of a picture's text."""
    w, low = 0.0, 0.0
    for line in source.splitlines():
        words = line.split('#', 1)[0].split()
        if words[:1] in (['rectangle'], ['line']):
            x1, y1, x2, y2 = (float(v) for v in words[1:5])
            w = max(w, abs(x1), abs(x2))
            low = max(low, y1, y2)
    return w, low


def constant_support_rows():
    """The constant supports standing on the steel (PGSTAT rows 16, not the
    hung type 162) by the drawing's code."""
    out = {}
    for number, row in recoded_first(statics('16')):
        if number[:3] != '162':
            out.setdefault(recode(number)[:6], row)
    return out


def constant_support_load(code):
    """Load text and spring count of a constant support's code, as the
    layout reads characters 4 and 5 (0D as 0; 10, 30 '8', 20, 40, 50 '9'
    with two to four columns); None for a code it refuses."""
    lg = code[3:5]
    if lg == '0D':
        return 'D', 1
    if lg == '0C':
        return 'C', 1
    if not lg.isdigit():
        return None
    n = int(lg)
    if 1 <= n <= 9:
        return str(n), 1
    return {10: ('8', 2), 20: ('9', 2), 30: ('8', 3), 40: ('9', 3), 50: ('9', 4)}.get(n)


def family_constant_supports():
    """Constant supports standing on the steel (group 16, configurations
    111 and 112) of every row of the catalogue, by the layout's names. The
    layout hangs the constant hanger of the same load digit and travel (1100
    L T, 1110 L T, drawn with the constant hangers, as long as the support's
    row) from the connection point of the support's first picture, so the
    spring unit sits under the steel: 1610 L T the base plate and guide on
    the steel with the frame under it, the hanger's clevis, and the yoke
    round the hanger from under its load bolt up to the steel; 1600 L T the
    load tube through the guide with the load plate under the pipe, drawn
    at the row's height (E) and lowered by the blocking as the layout does.
    From the side (16 L T n 9 BS and HS, n spring columns) the same without
    the hanger: the housing end-on with its columns. Sized to the hanger
    picture carried (its width and length), so the two never overlap."""
    hand = hand_drawn()
    pictures = {}
    for text in family_constant_hangers():
        pictures[text.split('\n', 1)[0].split()[1]] = text
    pictures.update(hand)
    out, add = picture_collector(hand)

    for code, row in sorted(constant_support_rows().items()):
        load = constant_support_load(code)
        if load is None:
            continue
        text, count = load
        t = code[5]
        tail = text + t
        height = int(float(row['STA_E']))
        hanger, bolt = pictures.get('1100' + tail), pictures.get('1110' + tail)
        if hanger is None or bolt is None:
            continue
        w = rnd(picture_extent(hanger)[0])
        e = index_value(hanger, 'heightStep')
        b = index_value(bolt, 'insertY')
        pin = 70                      # the hanger's pin under the steel
        yoke = pin + e + b            # the yoke's cross bar under the load bolt
        bottom = yoke + 60            # the frame's bottom beam
        strap, post = w + 8, w + 32
        edge = post + 25
        common = ['  markX %d' % (edge + 10), '  dimensionX %d' % (edge + 80)]
        # the layout's load indicator: the tube's foot on the yoke's top bar
        index = ['  insertY %d' % pin, '  heightStep %d' % height, '  auxLength -35']
        under = ['  # the frame under the steel',
                 '  rectangle %d 0 %d %d' % (-post - 15, -post, bottom),
                 '  rectangle %d 0 %d %d' % (post, post + 15, bottom),
                 '  rectangle %d %d %d %d' % (-edge, bottom, edge, bottom + 20)]
        on_steel = ['  # base plate with the guide of the load tube on the steel',
                    '  rectangle %d -20 %d 0' % (-edge, edge),
                    '  line %d -20 %d 0 class=7 style=1 mode=1' % (-edge + 15, -edge + 15),
                    '  rectangle -40 -90 40 -20']
        add('1610' + tail, ['  # spring unit of the constant support under the steel, carrying the hanger 1100%s'
                            % tail] + index + common + on_steel + under + [
            '  # the clevis of the hanger under the steel',
            '  rectangle -12 0 12 %d class=7' % pin,
            '  # the yoke round the hanger, from under its load bolt up to the load tube',
            '  rectangle %d %d %d %d' % (-strap - 12, yoke, strap + 12, yoke + 20),
            '  rectangle %d 20 %d %d' % (-strap - 12, -strap, yoke),
            '  rectangle %d 20 %d %d' % (strap, strap + 12, yoke),
            '  rectangle %d 20 %d 35' % (-strap - 12, strap + 12),
            '  line 0 -110 0 %d class=7 style=2' % (bottom + 40)])
        plate = ['  insertY %d' % -height] + common + [
            '  # load plate under the pipe, on the load tube through the guide',
            '  rectangle %d %d %d %d' % (-edge, -height, edge, -height + 20),
            '  line %d %d -30 %d class=7' % (-edge + 20, -height + 20, -height + 60),
            '  line %d %d 30 %d class=7' % (edge - 20, -height + 20, -height + 60),
            '  rectangle -30 %d 30 -25' % (-height + 20)]
        add('1600' + tail, ['  # load tube and plate of the constant support 1610%s' % tail] + plate)
        if text == 'C':
            continue    # the turned layout refuses the code 0C
        base = '16' + text + t + str(count) + '9'
        depth = rnd(max(60.0, w * 0.55)) * count
        pitch = 2.0 * depth / count
        columns = []
        for i in range(count):
            cx = rnd(-depth + pitch * (i + 0.5))
            r = rnd(pitch * 0.38)
            cy = rnd(pin + e * 0.45)
            columns += ['  circle %d %d %d class=7' % (cx, cy, r), '  circle %d %d %d' % (cx, cy, max(4, r // 6)),
                        '  line %d -110 %d %d class=7 style=2' % (cx, cx, bottom + 40)]
        side_post = depth + 20
        add(base + 'BS', ['  # the constant support 1610%s from its side: %d spring column(s) under the steel'
                          % (tail, count)] + index + common + on_steel + [
            '  # the frame under the steel',
            '  rectangle %d 0 %d %d' % (-side_post - 15, -side_post, bottom),
            '  rectangle %d 0 %d %d' % (side_post, side_post + 15, bottom),
            '  rectangle %d %d %d %d' % (-edge, bottom, edge, bottom + 20),
            '  # the housing end-on',
            '  rectangle %d %d %d %d' % (-depth, pin, depth, yoke - 20),
            '  rectangle -15 20 15 %d' % pin] + columns)
        add(base + 'HS', ['  # load tube and plate of %sBS' % base] + plate)
    return out


def family_low_profile_constants():
    """Low-profile constant hangers (PGSTAT 180 and 190, "Low profile
    design"), named by the row's first six digits plus B and H (turned BS
    and HS). 180 hangs from its pin: the housing B as wide as the row
    (STA_B) and E high (heightStep E); the load part H, which the layout
    places the blocking below the pin, holds the load plate inside the
    housing and the stud down to the fork round the next pin E below
    (insertY E), so the drawing spans E plus the blocking. 190 stands on
    the steel: 180031B/H (turned 190042BS/HS) stretched to the row's width
    and height."""
    hand = hand_drawn()
    out, add = picture_collector(hand)

    for number, row in statics('180'):
        w, e = rnd(float(row['STA_B']) / 2.0), int(float(row['STA_E']))
        name = number[:6]
        plate = 0   # the load plate at the load part's top, the blocking below the pin
        for turned in (False, True):
            half = rnd(max(30.0, w * 0.6)) if turned else w
            common = ['  markX %d' % (half + 30), '  dimensionX %d' % (half + 100)]
            # the balloon's leader ends on the housing's side, halfway down
            anchor = ['  markX %d' % half, '  markYExtra %d' % e, '  dimensionX %d' % (half + 100)]
            if turned:
                spring = ['  # the spring end-on', '  circle 0 %d %d class=7' % (rnd(e * 0.6), rnd(half * 0.7))]
            else:
                spring = ['  # the spring'] + ['  line %d %d %d %d' % (
                    -(half - 15) * (1 if i % 2 == 0 else -1), 45 + i * 20,
                    (half - 15) * (1 if i % 2 == 0 else -1), 65 + i * 20)
                    for i in range(max(1, (e - 70) // 20))]
            add(name + ('BS' if turned else 'B'), [
                '  # low-profile constant hanger hung from its pin: the housing %d wide, %d high' % (2 * w, e),
                '  heightStep %d' % e] + anchor + [
                '  # the lug round the pin',
                '  rectangle -15 -12 15 25',
                '  circle 0 0 7',
                '  # the housing',
                '  rectangle %d 25 %d %d' % (-half, half, e)] + spring + [
                '  line 0 -30 0 %d class=7 style=2' % (e + 30)])
            add(name + ('HS' if turned else 'H'), [
                '  # load part of %sB: the load plate inside the housing, the stud to the fork' % name,
                '  insertY %d' % e] + common + [
                '  rectangle %d %d %d %d' % (-(half - 10), plate, half - 10, plate + 15),
                '  rectangle -8 %d 8 %d' % (plate + 15, e - 25),
                '  # the fork round the next pin',
                '  rectangle -18 %d 18 %d' % (e - 25, e + 12),
                '  circle 0 %d 7' % e])
    templates = {False: ('180031B', '180031H'), True: ('190042BS', '190042HS')}
    for number, row in statics('190'):
        width, e = float(row['STA_B']), int(float(row['STA_E']))
        name = number[:6]
        for turned in (False, True):
            body, load = (hand[t] for t in templates[turned])
            b0 = 240.0 if not turned else 280.0   # the templates' housings
            fx, fy = width / b0, e / float(index_value(body, 'heightStep'))
            suffix = 'S' if turned else ''
            add(name + 'B' + suffix,
                stretch(body, name + 'B' + suffix, fx, fy, {'heightStep': e}).rstrip('\n').split('\n')[1:-1])
            add(name + 'H' + suffix,
                stretch(load, name + 'H' + suffix, fx, fy, {'insertY': -e}).rstrip('\n').split('\n')[1:-1])
    return out

def connection_plate_picture(name, e, thread, turned):
    """A connection plate hung between a coupled clamp's pin (its hole at
    the connection point, the row's E under the insertion point) and the
    rod screwed into its top; `turned` shows it edge-on."""
    half = rnd(max(thread * 1.6, 20)) if not turned else rnd(max(thread * 0.45, 6))
    hole = rnd(max(thread * 0.55, 5))
    bottom = e + rnd(max(thread * 1.2, 15))
    lines = ['graphic ' + name,
             '  # connection plate %s: the rod at the top, the clamp\'s pin %d below it' % (
                 'seen edge-on' if turned else 'from the front', e),
             '  insertY %d' % e,
             '  heightStep %d' % e,
             '  markX %d' % (half + 5),
             '  markYExtra %d' % bottom,
             '  dimensionX %d' % (half + 100),
             '  rectangle %d 0 %d %d' % (-half, half, bottom),
             '  # the threaded bore the rod enters',
             '  line %d 0 %d %d class=7 style=1 mode=1' % (-rnd(thread / 2), -rnd(thread / 2),
                                                           max(1, min(rnd(thread * 1.5), e - hole - 2)))]
    if turned:
        lines += ['  # the pin\'s hole, hidden',
                  '  line %d %d %d %d class=7 style=1' % (-half, e - hole, half, e - hole),
                  '  line %d %d %d %d class=7 style=1' % (-half, e + hole, half, e + hole)]
    else:
        lines += ['  # the hole for the clamp\'s pin', '  circle 0 %d %d' % (e, hole),
                  '  line %d %d %d %d class=7 style=2' % (-hole - 8, e, hole + 8, e)]
    lines += ['  line 0 -10 0 %d class=7 style=2' % (bottom + 10), 'end', '']
    return '\n'.join(lines)


def family_connection_plates():
    """Connection plates of the coupled clamps, one per catalogue row 611
    GG 0 (constant design) and 616 GG 0 (spring design), drawn at the row's
    E, which the chain counts, under the names the layout forms: 611 GG 0
    in front and 617 GG 0 turned with the clamp for the 611 rows; 616 GG 0
    turned with the hanger for the 616 rows (in front these are drawn with
    the 611 picture of their group)."""
    out = []
    hand = hand_drawn()
    for type3, names in (('611', (('611', False), ('617', True))), ('616', (('616', True),))):
        for number, row in statics(type3):
            group = int(number[3:5]) if number[3:5].isdigit() else 0
            if not number.endswith('000') or group not in THREAD or group not in RECODE:
                continue
            e = int(float(row['STA_E']))
            for prefix, turned in names:
                name = prefix + RECODE[group] + '0'
                if name not in hand:
                    out.append(connection_plate_picture(name, e, THREAD[group], turned))
    # The coupled clamp's yoke (772 rows, E 0) comes with the clamp; the
    # chain writes its characters 5 to 8 as 0, so each kind of yoke is
    # drawn as its first four digits and 00: a bar across the clamp's pin
    # at the plate's connection point, adding nothing to the chain, and
    # end-on ("S") where the clamp is seen turned.
    for name in sorted({number[:4] + '00' for number, _ in statics('772')}):
        if name not in hand:
            out.append('\n'.join([
                'graphic ' + name,
                "  # the coupled clamp's yoke across the pin, E 0",
                '  markX 65', '  markYExtra 20', '  dimensionX 160',
                '  rectangle -60 -10 60 10',
                '  circle -45 0 5 mode=1',
                '  line -70 0 70 0 class=7 style=2',
                'end', '']))
        if name + 'S' not in hand:
            out.append('\n'.join([
                'graphic ' + name + 'S',
                "  # the coupled clamp's yoke seen end-on, E 0",
                '  markX 25', '  markYExtra 20', '  dimensionX 120',
                '  rectangle -20 -10 20 10',
                '  line -30 0 30 0 class=7 style=2',
                'end', '']))
    return out


FAMILIES = {
    'springs': family_springs,
    'spring-cans': family_spring_cans,
    'rod-line': family_rod_line,
    'beam-clamps': family_beam_clamps,
    'rods': family_rods,
    'spring-supports': family_supports_and_columns,
    'cold-bearings': family_cold_bearings,
    'clamps': family_clamps,
    'two-bolt-clamps': family_two_bolt_clamps,
    'cantilevers': family_cantilevers,
    'clamp-bases': family_clamp_bases,
    'lift-off-guards': family_lift_off_guards,
    'cold-clamps': family_cold_clamps,
    'stanchions': family_stanchions,
    'trapeze-beams': family_trapeze_beams,
    'sections-under-supports': family_sections_under_supports,
    'struts': family_struts,
    'elements-by-width': family_elements_by_width,
    'dynamic-clamps': family_dynamic_clamps,
    'angulation': family_angulation,
    'shock-absorbers': family_shock_absorbers,
    'energy-absorbers': family_energy_absorbers,
    'sway-braces': family_sway_braces,
    'low-supports-dynamic': family_low_supports_under_dynamic,
    'constant-hangers': family_constant_hangers,
    'brackets': family_brackets,
    'constant-supports': family_constant_supports,
    'rod-lengths': family_rod_lengths,
    'weld-on-plates': family_weld_on_plates,
    'low-profile-constants': family_low_profile_constants,
    'connection-plates': family_connection_plates,
}


def main(argv):
    wanted = argv[1:] or list(FAMILIES)
    for family in wanted:
        pictures = FAMILIES[family]()
        path = os.path.join(GRAPHICS, GENERATED + family + '.graphic')
        with open(path, 'w', encoding='cp1252', newline='\n') as f:
            f.write('# Generated by tools/graphics/generate_pictures.py %s from the demo catalogue: do not edit,\n'
                    '# run it again after changing the catalogue rows or the template picture.\n\n' % family)
            f.write('\n'.join(pictures))
        print('%s: %d pictures' % (path, len(pictures)))


if __name__ == '__main__':
    main(sys.argv)
