#!/usr/bin/env python3
"""Gives every demo catalogue row an ITM walk can write a symbol name of the
support-modelling program, `ZP_<role>`, in its SM_TABLE column:

    demo_itm_symbols.py [--check]

The ITM files name each placed item's symbol by its catalogue row
(STA_SM_TABLE of PGSTAT, RSL_SM_TABLE of PGRSRSL, DYN_SM_TABLE of PGDYNA,
CLD_SM_TABLE of PGCLDSTA); a row without one is written with an empty
symbol name. The role follows from the part number's leading digits
(ROLES, the longest prefix that matches). A row that already names a
symbol keeps it, so running the script again changes nothing; run it after
adding catalogue rows and commit the tables with the rows. Only the
SM_TABLE field of a row is rewritten: every other byte of the file stays as
it was (quoted texts, NULL fields, line ends).

`--check` changes nothing and exits 1 when a row would get a name (the
rows it names), 0 when every row has one.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(HERE, '..', '..', 'assets', 'catalogue')

# table -> (key column, symbol column)
TABLES = {
    'PGSTAT': ('STA_NRN', 'STA_SM_TABLE'),
    'PGRSRSL': ('RSL_NRN', 'RSL_SM_TABLE'),
    'PGDYNA': ('DYN_NRN', 'DYN_SM_TABLE'),
    'PGCLDSTA': ('CLD_NRN', 'CLD_SM_TABLE'),
}

# Leading digits of the eight-digit part number -> role; the longest
# prefix that matches wins. Kept in step with assets/catalogue/README.md.
ROLES = {
    # static parts (PGSTAT)
    '11': 'CONST_HANGER',
    '16': 'CONST_SUPPORT',
    '18': 'LOW_CONST_SUPPORT',
    '19': 'LOW_CONST_SUPPORT',
    '20': 'ANGULATION_SPRING',
    '209': 'ROD',
    '21': 'SPRING_CAN',
    '25': 'SPRING_SUPPORT',
    '27': 'SWAY_BRACE',
    '29': 'SPRING_SUPPORT',
    '291': 'COLUMN',
    '292': 'COLUMN',
    '293': 'COLUMN',
    '60': 'BEAM_LUG',
    '61': 'CLEVIS',
    '611': 'EYE_NUT',
    '62': 'EYE_NUT',
    '63': 'NUT',
    '64': 'COUPLING',
    '65': 'SLEEVE',
    '66': 'ROD',
    '67': 'TIE_ROD',
    '70': 'SLIDE_PLATE',
    '71': 'BRACKET',
    '72': 'PAD_PLATE',
    '73': 'WELD_LUG',
    '74': 'WELD_PLATE',
    '75': 'EYE_PLATE',
    '76': 'BEAM_ADAPTER',
    '77': 'BEAM_CLAMP',
    '78': 'BEAM_CLAMP',
    '79': 'BEAM',
    '9': 'ACCESSORY',
    # pipe clamps and clamp bases (PGRSRSL)
    '40': 'U_BOLT',
    '41': 'PIPE_CLAMP',
    '42': 'PIPE_CLAMP',
    '43': 'PIPE_CLAMP',
    '45': 'RISER_CLAMP',
    '48': 'RISER_CLAMP',
    '49': 'CLAMP_BASE',
    # dynamic parts (PGDYNA)
    '30': 'SHOCK_ABSORBER',
    '32': 'ENERGY_ABSORBER',
    '33': 'EXTENSION',
    '34': 'BRACKET',
    '35': 'BRACKET',
    '36': 'DYN_CLAMP',
    '37': 'DYN_CLAMP',
    '38': 'DYN_CLAMP',
    '39': 'STRUT',
    # cold parts (PGCLDSTA)
    '51': 'BLOCK',
    '52': 'BEARING',
    '53': 'ROLLER_BEARING',
    '54': 'SHOE',
    '55': 'BEARING',
    '56': 'COLD_CLAMP',
    '57': 'COLD_CLAMP',
    '58': 'STANCHION',
}


def role_of(number):
    """ZP_<role> of an eight-digit part number, None when no prefix fits."""
    best = None
    for prefix, role in ROLES.items():
        if number.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, role)
    return 'ZP_' + best[1] if best else None


def split_fields(line):
    """The raw texts of a CSV line's fields, quotes kept, so that a line
    joined again from them is the same bytes."""
    fields, i, n = [], 0, len(line)
    while True:
        start = i
        if i < n and line[i] == '"':
            i += 1
            while i < n:
                if line[i] == '"':
                    if i + 1 < n and line[i + 1] == '"':
                        i += 2
                        continue
                    i += 1
                    break
                i += 1
        while i < n and line[i] != ',':
            i += 1
        fields.append(line[start:i])
        if i >= n:
            return fields
        i += 1


def plain(raw):
    """The value of a raw field (quotes removed)."""
    if raw.startswith('"') and raw.endswith('"') and len(raw) >= 2:
        return raw[1:-1].replace('""', '"')
    return raw


def records(text):
    """The file's records as (start, end) offsets without the line end; a
    quoted field may hold a line break."""
    out, start, quoted = [], 0, False
    for i, c in enumerate(text):
        if c == '"':
            quoted = not quoted
        elif c == '\n' and not quoted:
            end = i - 1 if i > 0 and text[i - 1] == '\r' else i
            out.append((start, end))
            start = i + 1
    if start < len(text):
        out.append((start, len(text)))
    return out


def fill_table(table, check):
    """Fills the table's empty symbol fields; returns the rows named."""
    key_column, symbol_column = TABLES[table]
    path = os.path.join(CAT, table + '.csv')
    with open(path, encoding='utf-8', newline='') as f:
        text = f.read()
    spans = records(text)
    header = split_fields(text[spans[0][0]:spans[0][1]])
    key_at, symbol_at = header.index(key_column), header.index(symbol_column)
    named, pieces, last = [], [], 0
    for start, end in spans[1:]:
        fields = split_fields(text[start:end])
        if len(fields) <= max(key_at, symbol_at):
            continue
        if plain(fields[symbol_at]).strip():
            continue
        number = '%08d' % int(float(plain(fields[key_at])))
        symbol = role_of(number)
        if symbol is None:
            continue
        named.append((number, symbol))
        fields[symbol_at] = symbol
        pieces.append(text[last:start])
        pieces.append(','.join(fields))
        last = end
    pieces.append(text[last:])
    if named and not check:
        with open(path, 'w', encoding='utf-8', newline='') as f:
            f.write(''.join(pieces))
    return named


def main(argv):
    check = '--check' in argv[1:]
    if any(a != '--check' for a in argv[1:]):
        sys.stderr.write('usage: demo_itm_symbols.py [--check]\n')
        return 2
    total = 0
    for table in TABLES:
        named = fill_table(table, check)
        total += len(named)
        if check:
            for number, symbol in named:
                print('%s %s: no symbol name (would be %s)' % (table, number, symbol))
        else:
            print('%s: %d rows named' % (table, len(named)))
    return 1 if check and total else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
