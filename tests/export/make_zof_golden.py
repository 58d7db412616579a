"""Writes tests/fixtures/export/zof/walk-{R,D,T,Y}.ZOF, the ZOF macro files of
the supports that the ZofGolden tests load, from lines worked out by hand
(each with the rule it follows and the support's value it carries); Python
only joins them: Windows-1252, every line ending CR LF.
"""
import os
import sys

CATALOGUE = "TRAVIK3.0"


def header_static(mark, parts):
    """Comment header of a static support (the values of the fixture's
    SetUp). F(x, p, d): d decimals; W: right-aligned."""
    return [
        "--     000 Begin ZAPRA-Data",
        "--     001 File : /%s.ZOF" % mark,                     # the file name as passed
        "--     002 ZAPRA-ZAPRA Dwg No. : /1-3-100 A1",          # running 1 "-3-" user 100; K_NR_ANL trimmed
        "--     003 Hanger mark no. : /%s" % mark,
        "--     004 Customer dwg No. : /KD-9",
        "--     005 Calculation point : /CP-3",
        "--     090 Input F(H) [kN]= 12.34",                    # K_KALWAR_KZ off; F(12.34, 7, 2)
        "--     091 Hot load [kN]= 11.50",                      # F(11.5, 7, 2)
        "--     092 Cold load [kN]= 10.25",
        "--     093 Preset load [kN]= 9.00",
        "--     094 Hydro test load [kN]= 15.00",
        "--     107 Spring rate [N/mm]= 25.5",                  # F(25.5, 7, 1)
        "--     108 Force deviation [%]= 6",                    # Int
        "--     110 Travel - X - Direction [mm]= 10.0",
        "--     111 Travel - Y - Direction [mm]= -5.0",
        "--     112 Travel - Z - Direction [mm]= 20.0",
        "--     113 Offset - X - Direction [mm]= -10.0",        # not built in place: minus the travel
        "--     114 Offset - Y - Direction [mm]= 5.0",
        "--     120 Pipe diameter [mm]= 114.3",                 # F(K_RDM, 6, 1)
        "--     121 Insulation [mm]= 100",                      # F(K_DAEMMST, 6, 0)
        "--     122 Temperature [\u00b0C]= 350",                # F(K_TEM, 4, 0); the degree sign is 0xB0
        "--     123 Force deviation [%]= 6",
        "--     124 Preset position [mm]= 0",                   # Int(K_BLOCKIER)
        "--     301 Alpha = 0.00 Delta l SLCA = 0.00 Delta l SCLP = 2.00",  # |K_WKL_VOR| = 2
    ] + parts_list(parts)


def header_dynamic(mark, parts):
    return [
        "--     000 Begin ZAPRA-Data",
        "--     001 File : /%s.ZOF" % mark,
        "--     002 ZAPRA-ZAPRA Dwg No. : /1-3-100 A1",
        "--     003 Hanger mark no. : /%s" % mark,
        "--     004 Customer dwg No. : /KD-9",
        "--     005 Calculation point : /CP-3",
        "--     205 Load (H/Normal) [kN]= 50.00",              # F(K_LAST, 7, 2)
        "--     206 Load (H/Emergency) [kN]= 75.50",
        "--     207 Load (H/Faulted) [kN]= 100.25",
        "--     208 Positive movement [mm]= 25",               # F(K_WEG_X, 6, 0)
        "--     209 Negative movement [mm]= 12",
        "--     220 Pipe diameter [mm]= 114.3",
        "--     221 Insulation [mm]= 100",
        "--     222 Temperature [\u00b0C]= 350",
        "--     223 Travel working range [mm]= 150",           # Int(K_ARBWEG)
        "--     224 Piston position [mm]= 75",                 # Int(K_BLOCKIER)
    ] + parts_list(parts)


def parts_list(parts):
    """400/401 and one 410 line per stored row: No 2 digits, Order cut or
    padded to 14, the type's name to 20, Qty 2 digits, weight W(qty x
    weight, 5, 2) right-aligned in 8, the WST designation padded to 8."""
    lines = ["--     400 No Type    Description      Qty    Weight  Material",
             "--     401                                      [kg]"]
    for no, order, name, qty, weight, material in parts:
        lines.append("--     410 %02d %s %s %02d %8s %s" % (no, order.ljust(14)[:14], name.ljust(20)[:20], qty,
                                                          "%5.2f" % (qty * weight), material.ljust(8)[:8]))
    return lines + [
        "--     997 ZAPRA Version: V10" + " " * 17,            # K_VER, 20 characters, not trimmed
        "--     998 (PDMS) Version: 10.0.0  -  2016/06/15",
        "--     999 End ZAPRA-Data",
        "--", "FOR", " ",
    ]


def restraint_static(mark, two_legs, width):
    return [
        "NEW RESTR /%s/RE" % mark, "  HSPE SPEC /" + CATALOGUE, " ",
        "  Function 'EUR'", " ",                                # K_KATA_KZ off
        "  Purpose    N", " ",                                  # neither hot-dip nor nuclear
        "  :USTDYNLOADS 0 0 0",
        "  :USTFORCES 0 0  12.34",                              # L(K_LAST) = W(12.34, 6, 2) in kN
        "  :USTTESTLOAD  15.00",
        "  :USTMOVEMENT     10     -5     20 0 0",              # W(x, 6, 0) each
        "--:USTMOVEMENT   [horz]  [late]  [vert]",
        "  :USTSTEELELEV 3500" + (" 3600" if two_legs else ""),  # F(K_HM_Q_1/2, 7, 0); the second for letter 5 D
        "  :USTDISTROD %6d" % width,                           # W(K_BREITE, 6, 0)
        "  :USTMAXTRAVEL      0",                               # I(K_ARBWEG, 6)
        "  :USTSTATLOAD   9.00",                                # L(K_LAST_BLOK)
        "  :USTBLOCKPOS      0",
        "  :USTHNGOFFSET     5   -10", "   handle any", "   endhandle",  # W(offset Y, 5, 0), W(offset X, 5, 0)
        "  :USTWELDVALUE 4.5",                                  # "4,5" with a point
        "  :USTSRATE 25.50",                                    # F(K_FDR_RATE, 5, 2)
        "  :USTOPLOAD 12.34", "   handle any", "   endhandle",  # K_LAST (K_KALWAR_KZ off)
        "  :USTLOADDEV 6", "   handle any", "   endhandle",
    ]


def restraint_dynamic(mark):
    return [
        "NEW RESTR /%s/RE" % mark, "  HSPE SPEC /" + CATALOGUE, " ",
        "  Function 'EUR'", " ",
        "  Purpose    N", " ",
        "  :USTDYNLOADS  50.00  75.50 100.25",                  # L of K_LAST, K_LAST_DYN_2, K_LAST_DYN_3
        "  :USTFORCES 0 0 0",
        "  :USTTESTLOAD  15.00",
        "  :USTMOVEMENT  0 0 0 25 12",                          # F(K_WEG_X, 7, 0), F(K_WEG_Y, 7, 0)
        "  :USTSTEELELEV 3500 3600",                            # letter 5 D
        "  :USTDISTROD      0",
        "  :USTMAXTRAVEL    150",
        "  :USTSTATLOAD   9.00",
        "  :USTBLOCKPOS     75",
        "  :USTHNGOFFSET   -12   -25", "   handle any", "   endhandle",  # minus the travels, Y first
        "  :USTWELDVALUE 4.5",
        "  :USTSRATE 25.50",
        "  :USTOPLOAD 50.00", "   handle any", "   endhandle",
        "  :USTLOADDEV 6", "   handle any", "   endhandle",
    ]


def hanger(mark, rod, bore):
    """Hanger section: clamp 43 or 36 writes no bore variables; letter 3 H."""
    return [" ", "  NEW HANG", "    HSPE SPEC /" + CATALOGUE, "    HSRO SPCO /%s/%s" % (CATALOGUE, rod),
            "    POS HH AT /" + mark, "    HREF /" + mark, "    HCON TUB", "    HBOR  %s" % bore]


# The DESP line of the 790130 profile (width 400, K_BLOCKIER 0) under a
# clamp that sets no rod-end text: without that text the line starts with
# "    DESP  " + the thread of the profile's own size (13 -> "16") + " ",
# then the neighbour's thread (rod 660104, size 10 -> "10"), " " + the width,
# " " + K_BLOCKIER.
PROFILE_DESP = "    DESP  16 10 400 0"


def element(new, number, lsro, desp, extra=()):
    return [" ", "  NEW " + new, "    SPRE SPCO /%s/%s" % (CATALOGUE, number), "    LSRO SPCO /%s/%s" % (CATALOGUE, lsro)] + \
        list(desp) + ["    CONN"] + list(extra)


def closing(second_hanger_done=False):
    return [" ", "    OWN", "    CONN PT TO LAST MEM", " ", " ", "    END", " ", "    REST", " ",
            " ", "  !!tvkRotateRestraint()", " ", "  handle ANY", "     $P Rotation function not available!",
            "  endhandle",
            " ", "  !!jsTravikNuts.initialize()", "  !!jsTravikNuts.setNuts(!!CE)", " ", "  !!TVKNUT = TRUE", " ",
            "$."]


def second_hanger(rod):
    """WriteZofSecondHanger: the closing lines of the leg, the hanger by the
    size code of the part below the remembered slot."""
    return [" ", "    OWN", "    CONN PT TO LAST MEM", " ", "  NEW HANG", "    HSPE SPEC /" + CATALOGUE,
            "    HSRO SPCO /%s/%s" % (CATALOGUE, rod), "    CONN HH TO P3 of $!HH"]


# Parts the walks write (demo catalogue rows):
# 611130 (611, size 13): slot 1 "NEW SCLA", else HELE; LSRO M16 (thread of
#   size 13) unless the slot below holds a 660/670 (then that rod's 660104);
#   rule 15 "DESP  16"; orientation 611 "ORI AND PL IS U".
TOP = element("SCLA", "611130", "M16", ["    DESP  16"], ["    ORI AND PL IS U"])
# 640100 (coupling, size 10) above a rod: LSRO the rod's 660104; "DESP  10".
COUPLING = element("HELE", "640100", "660104", ["    DESP  10"])


def clamp43(rod, desp):
    """Pipe clamp 431201: SPRE NR (no suffix for 43, no hot-dip); LSRO the
    rod reference; DESP D + G(K_BREITE) + " " + W(K_RDM, 5, 1); CONN; letter
    3 H without coupling: VAR !OR dir X."""
    return [" ", "  NEW PCLA", "    SPRE SPCO /%s/431201" % CATALOGUE, "    LSRO SPCO /%s/%s" % (CATALOGUE, rod), desp,
            "    CONN", "    VAR !OR dir X"]


def walk_r():
    mark = "R-1"
    parts = [(1, "611130", "Connecting plate", 1, 1.1, "S235JR"),
             (2, "660104 L=1200", "Tie rod", 4, 1.6, "S235JR"),
             (3, "640100", "Coupling", 3, 0.4, ""),                     # WST has no 9999
             (4, "431201", "Pipe clamp, heavy", 1, 9.04, "S355J2+N")]
    lines = header_static(mark, parts) + restraint_static(mark, False, 0)
    lines += hanger(mark, "M10", "100")          # rod 660104 size 10; pipe code 12 -> DN 100
    lines += clamp43("M10", "    DESP  10 10 0 114.3")   # size 10 of the rod above, other column
    # Walk R: slot 4 rod -> rod flag; slot 3 coupling: its element, rod 2's
    # rest length (rods 5..3 have none), then K_TAB_SAZ_2 = 3: two more sets
    # of coupling and the rod's catalogue length 1000; the offset 1000 of the
    # last rod row moves the top part.
    lines += COUPLING + ["    BY u 1200mm"]
    lines += (COUPLING + ["    BY u 1000mm"]) * 2
    lines += TOP + ["    BY u 1000mm"]
    return lines + closing()


def walk_d():
    mark = "D-1"
    parts = [(1, "790130", "Beam attachment, single", 1, 6.2, "S235JR"),
             (2, "660104", "Tie rod", 4, 1.6, "S235JR")]
    lines = header_static(mark, parts) + restraint_static(mark, True, 400)
    lines += hanger(mark, "M10", "100")          # slot 7 rod 660104
    lines += clamp43("M10", "    DESP  10 10 400 114.3")
    # First phase: slot 7 rod: the slot below (790) is no coupling -> rod
    # flag; slot 6: 790 (slot 6 - 2 = 4 is the coupling: LSRO M16); profile
    # DESP: the clamp (43) chose no rod-end text, so the line starts like
    # every other group's: "    DESP  " + the thread of the profile's own
    # size 13 ("16") + " "; neighbour slot 5 rod size 10 -> "10 400", then
    # " " + K_BLOCKIER; rod length: rods 5, 4 empty -> rod 3 (1500);
    # VAR !HH NAME.
    lines += element("HELE", "790130", "M16", [PROFILE_DESP]) + ["    BY u 1500mm", "    VAR !HH NAME"]
    # Slot 5 rod: the slot below is the coupling: its group (rod 2: 1200,
    # two repeated sets), the walk goes on below the rods of slots 3 and 2.
    lines += COUPLING + ["    BY u 1200mm"] + (COUPLING + ["    BY u 1000mm"]) * 2
    lines += TOP + ["    BY u 1000mm"]        # the coupling's offset; no rod length (flag cleared)
    # Second phase: hanger by slot 5's rod (M10); rod index 2; slot 5 rod
    # with rod index 2 steps down one slot, the coupling there two more; the
    # top part in slot 1 with rod 1.
    lines += second_hanger("M10") + TOP + ["    BY u 0800mm"]
    return lines + closing()


def walk_t():
    mark = "T-1"
    lines = header_static(mark, []) + restraint_static(mark, False, 400)
    lines += hanger(mark, "M10", "100")          # slot 6 rod
    lines += clamp43("M10", "    DESP  10 10 400 114.3")
    # First phase: slot 6 rod -> flag; slot 5: 790 of size 13 -> companion
    # 796 of size 11 (79611000: 796110, width 150), its LSRO from the rod in
    # slot 4, its DESP and connection those of the slot's 790 (re-read by the
    # LSRO step: PROFILE_DESP as in walk D, no rod-end text from the 43);
    # LEAVE 4; then the 790 itself, VAR !HH NAME, rod 3.
    lines += element("HELE", "796110-150", "660104", [PROFILE_DESP]) + ["    LEAVE 4"]
    lines += element("HELE", "790130", "M16", [PROFILE_DESP]) + ["    VAR !HH NAME", "    BY u 1500mm"]
    # Slot 4 rod -> flag; slot 3 coupling group: rod 2 (1200), two sets.
    lines += COUPLING + ["    BY u 1200mm"] + (COUPLING + ["    BY u 1000mm"]) * 2
    lines += TOP + ["    BY u 1000mm"]
    # Second phase: hanger by slot 4's rod; rod index 3; slot 4 rod -> flag;
    # slot 3 coupling group again from rod 3 down: rod 2 (1200), two sets;
    # the top part with the offset.
    lines += second_hanger("M10")
    lines += COUPLING + ["    BY u 1200mm"] + (COUPLING + ["    BY u 1000mm"]) * 2
    lines += TOP + ["    BY u 1000mm"]
    return lines + closing()


def walk_y():
    mark = "Y-1"
    parts = [(1, "300301 L=1150", "Shock absorber", 1, 12.0, "S235JR"),
             (2, "361201-4", "Dynamic pipe clamp", 1, 9.5, "S355J2+N")]
    lines = header_dynamic(mark, parts) + restraint_dynamic(mark)
    lines += hanger(mark, "M00", "100")           # letter 4 Y: M00; clamp 36120100: pipe code 12
    # Clamp 361201 (first digit 3: dynamic row; SPRE DNR); DESP: letter 4 Y
    # "DESP  00 00 " + G(K_BREITE) + " " + P + " " + item 4's field + Int(K_LG_MAX).
    lines += [" ", "  NEW PCLA", "    SPRE SPCO /%s/361201" % CATALOGUE, "    LSRO SPCO /%s/M00" % CATALOGUE,
              "    DESP  00 00 0 114.3 0450 4", "    CONN", "    VAR !OR dir X"]
    # Walk Y: slot 3 strut 300301 (variant 0, no exchange): dynamic row,
    # LSRO M00, rule 8 with K_RESTLAENGE_2 = 0; slot 2: 340100 with the fifth
    # digit of slot 1 (61113000: 3) as sixth character, rule 2 "DESP  00 00 " +
    # K_BREITE, VAR !HH NAME; slot 1 the top part.
    lines += element("HELE", "300301", "M00", ["    DESP  00 00 700 0 1"])
    lines += element("HELE", "340103", "M00", ["    DESP  00 00 0"]) + ["    VAR !HH NAME"]
    lines += TOP
    # Second phase (letter 5 D) from slot 2: slot 1 gets the second hanger
    # (size 13, letter 4 Y: M00); the top part has no dynamic row, so the
    # walk goes to the next slot, which ends it.
    lines += second_hanger("M00")
    return lines + closing()


def main(folder):
    for name, lines in (("walk-R.ZOF", walk_r()), ("walk-D.ZOF", walk_d()), ("walk-T.ZOF", walk_t()),
                        ("walk-Y.ZOF", walk_y())):
        with open(os.path.join(folder, name), "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("cp1252"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fixtures", "export", "zof"))
