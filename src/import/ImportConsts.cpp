/*
 * Keeps the table of import fields and its captions, cuts the shorter pick list out of it, and
 * reads and writes the file that stores a column assignment. Captions are spelled in one place:
 * the pick list copies its entries from the table by index, and the caption search walks the same
 * table. Both lists are built on first use and then handed out by reference. A stored assignment
 * holds captions, not indices, so a caption changed here no longer matches the files written
 * before, and the search answers 0 for it.
 */
#include "import/ImportConsts.h"

#include "common/TextFiles.h"

#include <QFileInfo>

const std::array<TValueRec, 122> &ImportFieldNames()
{
    // Position and idx must stay equal: the pick list addresses entries by position, while
    // ImportFieldIndex hands out idx. Inserting a field in the middle shifts the numbers that the
    // pick order is written in, so a new one belongs at the end, with the array size raised here
    // and in the header.
    static const std::array<TValueRec, 122> names = {{
        {0, QStringLiteral(u"")},
        {1, QStringLiteral(u"Load")},
        {2, QStringLiteral(u"Hydro Load")},
        {3, QStringLiteral(u"DIM 1")},
        {4, QStringLiteral(u"DIM 2")},
        {5, QStringLiteral(u"DIM 3")},
        {6, QStringLiteral(u"DIM 4")},
        {7, QStringLiteral(u"Move X")},
        {8, QStringLiteral(u"Move Y")},
        {9, QStringLiteral(u"Move Z")},
        {10, QStringLiteral(u"Elev 1/L")},
        {11, QStringLiteral(u"Elev 2/R")},
        {12, QStringLiteral(u"Elev 3")},
        {13, QStringLiteral(u"Elev 4")},
        {14, QStringLiteral(u"Elev 5")},
        {15, QStringLiteral(u"Hanger mark")},
        {16, QStringLiteral(u"Dist A")},
        {17, QStringLiteral(u"Dist B")},
        {18, QStringLiteral(u"Dist C")},
        {19, QStringLiteral(u"Dist D")},
        {20, QStringLiteral(u"Pipe")},
        {21, QStringLiteral(u"Insul")},
        {22, QStringLiteral(u"Temp9")},
        {23, QStringLiteral(u"Temp8")},
        {24, QStringLiteral(u"Temp7")},
        {25, QStringLiteral(u"Temp6")},
        {26, QStringLiteral(u"Temp5")},
        {27, QStringLiteral(u"Temp4")},
        {28, QStringLiteral(u"Temp3")},
        {29, QStringLiteral(u"Temp2")},
        {30, QStringLiteral(u"Temp")},
        {31, QStringLiteral(u"Axis 1")},
        {32, QStringLiteral(u"Axis 2")},
        {33, QStringLiteral(u"Axis 3")},
        {34, QStringLiteral(u"Axis 4")},
        {35, QStringLiteral(u"X_Coor")},
        {36, QStringLiteral(u"Y_Coor")},
        {37, QStringLiteral(u"Z_Coor")},
        {38, QStringLiteral(u"Config. No")},
        {39, QStringLiteral(u"Cust DWG No")},
        {40, QStringLiteral(u"Rot_X_Vect")},
        {41, QStringLiteral(u"Rot_Y_Vect")},
        {42, QStringLiteral(u"Rot_Z_Turn")},
        {43, QStringLiteral(u"Top Con")},
        {44, QStringLiteral(u"Width")},
        {45, QStringLiteral(u"Qty")},
        {46, QStringLiteral(u"Botton Con")},
        {47, QStringLiteral(u"V_Cl_Type")},
        {48, QStringLiteral(u"Hng_Type")},
        {49, QStringLiteral(u"Drawing N\u00B0")},
        {50, QStringLiteral(u"Load_Axial_h")},
        {51, QStringLiteral(u"Load_Axial_l")},
        {52, QStringLiteral(u"Stanchion Feet att.")},
        {53, QStringLiteral(u"Clamp base type")},
        {54, QStringLiteral(u"Type 11/25 feet/plate")},
        {55, QStringLiteral(u"Calc No")},
        {56, QStringLiteral(u"Delta_X_Pipe")},
        {57, QStringLiteral(u"Delta_Y_Pipe")},
        {58, QStringLiteral(u"Delta_Z_Pipe")},
        {59, QStringLiteral(u"Qty_Hgs")},
        {60, QStringLiteral(u"FDIFF")},
        {61, QStringLiteral(u"BEWEGBER")},
        {62, QStringLiteral(u"LR_FH")},
        {63, QStringLiteral(u"LR_KH")},
        {64, QStringLiteral(u"WR_FH_MM")},
        {65, QStringLiteral(u"WR_FH")},
        {66, QStringLiteral(u"WR_KH_MM")},
        {67, QStringLiteral(u"WR_KH")},
        {68, QStringLiteral(u"WR_SB")},
        {69, QStringLiteral(u"WR_GS")},
        {70, QStringLiteral(u"WINKEL")},
        {71, QStringLiteral(u"RSRL_LR")},
        {72, QStringLiteral(u"B_LASTSTARR")},
        {73, QStringLiteral(u"VOREIN")},
        {74, QStringLiteral(u"B_KALWAR")},
        {75, QStringLiteral(u"B_EINH")},
        {76, QStringLiteral(u"B_KN_KG")},
        {77, QStringLiteral(u"B_KATA")},
        {78, QStringLiteral(u"B_BLOCVOR")},
        {79, QStringLiteral(u"B_NAHT")},
        {80, QStringLiteral(u"B_WINKEL_CHK")},
        {81, QStringLiteral(u"B_HYDTEST")},
        {82, QStringLiteral(u"B_RLAGER_WST")},
        {83, QStringLiteral(u"B_VGBRL")},
        {84, QStringLiteral(u"B_GEWSTL")},
        {85, QStringLiteral(u"B_RSRL_OHNE")},
        {86, QStringLiteral(u"B_OB_ANSCH")},
        {87, QStringLiteral(u"B_RSRL_AN")},
        {88, QStringLiteral(u"B_TYP_42")},
        {89, QStringLiteral(u"B_EINBAU")},
        {90, QStringLiteral(u"B_WEG")},
        {91, QStringLiteral(u"B_PTFE")},
        {92, QStringLiteral(u"B_SB_OHNE_V")},
        {93, QStringLiteral(u"B_DYN70PROZENT")},
        {94, QStringLiteral(u"B_VORKOS")},
        {95, QStringLiteral(u"B_BLOCKKOS")},
        {96, QStringLiteral(u"B_ANSTR")},
        {97, QStringLiteral(u"B_HD")},
        {98, QStringLiteral(u"B_KERNTECH")},
        {99, QStringLiteral(u"B_PREISE")},
        {100, QStringLiteral(u"B_DRCGEW_EH")},
        {101, QStringLiteral(u"B_DRCDIM")},
        {102, QStringLiteral(u"B_ROHRRICHT")},
        {103, QStringLiteral(u"LAGERFUEHR")},
        {104, QStringLiteral(u"MAX_SEITE")},
        {105, QStringLiteral(u"PROFIL_HOEHE")},
        {106, QStringLiteral(u"PROFIL_TYP")},
        {107, QStringLiteral(u"TRAGARM_L")},
        {108, QStringLiteral(u"ANGEBOHNE_TYP")},
        {109, QStringLiteral(u"B_FH_TRVSONDER")},
        {110, QStringLiteral(u"B_ZUG_DRUCKZ")},
        {111, QStringLiteral(u"T9_WINKEL")},
        {112, QStringLiteral(u"BOCK35_WINKEL")},
        {113, QStringLiteral(u"B_BLECH")},
        {114, QStringLiteral(u"T36_DRUCONLY")},
        {115, QStringLiteral(u"T49G")},
        {116, QStringLiteral(u"WEG_S_T532")},
        {117, QStringLiteral(u"B_ROHRBUEG_STAINLS")},
        {118, QStringLiteral(u"Def_Axis_H")},
        {119, QStringLiteral(u"Def_Axis_L")},
        {120, QStringLiteral(u"Def_Axis_V")},
        {121, QStringLiteral(u"ABHEB_SICH_TYP")}
    }};
    return names;
}

const std::array<TValueRec, 65> &ImportFieldPickList()
{
    // The lambda runs once, on the first call. It copies whole entries, so each keeps the idx of
    // the full table and position and idx differ here: entry 1 is "Axis 1" with idx 31. Whoever
    // uses a picked entry has to read its idx.
    static const std::array<TValueRec, 65> list = [] {
        // Each number is a position in ImportFieldNames. Fields 62 to 117 and 121 are not offered,
        // yet ImportFieldIndex still finds them by caption, so a column-list file can name them. A
        // list shorter than 65 would be filled up with zeros and show further empty captions.
        static constexpr int order[65] = {0,  31, 32, 33, 34, 38, 39, 3,  4,  5,  6,  16, 17, 18, 19, 10, 11,
                                          12, 13, 14, 15, 2,  21, 1,  7,  8,  9,  20, 40, 41, 42, 22, 23, 24,
                                          25, 26, 27, 28, 29, 30, 43, 44, 35, 36, 37, 45, 46, 47, 48, 49, 50,
                                          51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 118, 119, 120};
        std::array<TValueRec, 65> entries;
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i] = ImportFieldNames()[static_cast<std::size_t>(order[i])];
        return entries;
    }();
    return list;
}

// Compares from the front, case and blanks included: "Load" gives 1, "load" gives 0. The result 0
// stands for an unassigned column as well as for an unknown caption, so a caller that must tell
// them apart has to test the caption for being empty.
int ImportFieldIndex(const QString &caption)
{
    if (caption.isEmpty())
        return 0;
    for (const TValueRec &field : ImportFieldNames())
        if (field.Name == caption)
            return field.idx;
    return 0;
}

QString ColumnListFileName(const QString &importFileName)
{
    const QFileInfo info(importFileName);
    // Only the last extension is exchanged: "run.a.txt" has the suffix "txt", loses 3 + 1
    // characters and becomes "run.a.ZFG". A name without extension gets ".ZFG" appended. "run.txt"
    // and "run.xls" in one folder therefore share a column list.
    const QString base = info.suffix().isEmpty() ? importFileName
                                                 : importFileName.left(importFileName.size() - info.suffix().size() - 1);
    return base + QStringLiteral(".ZFG");
}

// The captions are not compared with the table here; an unknown one shows up only when
// ImportFieldIndex answers 0 for it.
QStringList ReadColumnListFile(const QString &fileName) { return zapra::ReadTextFileLines(fileName); }

void WriteColumnListFile(const QString &fileName, const QStringList &captions)
{
    // UTF-8 keeps the degree sign of "Drawing N°" independent of the code page. The line position
    // is the only link to the column, so an unassigned column needs its empty string; leaving it
    // out would move the later captions one column to the left.
    zapra::SaveTextFileLines(fileName, captions, zapra::TTextEncoding::Utf8);
}
