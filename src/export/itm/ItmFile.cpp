/*
 * Builds the script of one support as a list of lines and saves it, and supplies the number
 * formats, catalogue lookups and line joining that builders and walks share. ItmFileLines writes
 * the header, resets ItmRun and the four row buffers, and lets RunWalk pick one walk from the
 * configuration letters. The builders leave their texts in ItmLineParts, from which FlushItemLine
 * makes a line. Warnings collect in ItmRun, so they have to be fetched before the next build
 * resets it.
 */
#include "export/itm/ItmFile.h"

#include "common/CblTools.h"
#include "common/FixedField.h"
#include "common/FormatSettings.h"
#include "common/TextFiles.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"
#include "export/ExportWriters.h"

#include <QFile>
#include <QHash>

#include <string>
#include <utility>

namespace zapra::itm {

namespace {

/// The support-modelling program reads numbers with a point only.
QString WithPoint(QString text)
{
    // With a comma as the program's separator, "12,50" becomes "12.50"; with a point the text
    // passes through unchanged.
    const QChar separator = ProgramDecimalSeparator();
    if (separator != QLatin1Char('.'))
        text.replace(separator, QLatin1Char('.'));
    return text;
}

/// The row buffers start empty in every file, so that a row a lookup does
/// not find never brings a value of an earlier support into this one. The
/// readers' positions and price memos are kept.
template <class Row>
void ClearRowBuffer(Row &row)
{
    // A default-constructed row takes over the reader's position before it replaces the old row,
    // so the position survives while the catalogue values go.
    Row fresh;
    fresh.Cursor = std::move(row.Cursor);
    // Compiled in only for row types that have a PriceMemo, so one template serves all four
    // tables.
    if constexpr (requires { row.PriceMemo; })
        fresh.PriceMemo = std::move(row.PriceMemo);
    row = std::move(fresh);
}

/// A mark character that could break the description line.
QString DescriptionMark()
{
    // Blanks and control characters are replaced one for one, so "A 12" becomes "A_12" and the
    // length stays the same.
    QString mark = data::CharsText(KFields.K_POS_NR);
    for (QChar &c : mark)
        if (c == QLatin1Char(' ') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    return mark;
}

QString TrailingBlanksRemoved(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString DrawingName()
{
    return FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR);
}

// The order of the tests decides: a first letter C wins whatever letters 4 and 5 are, and a fifth
// letter E counts only when letter 4 is none of Y, F and G.
void RunWalk(QStringList &lines)
{
    const char16_t letter1 = ConfigurationLetter(1);
    const char16_t letter4 = ConfigurationLetter(4);
    const char16_t letter5 = ConfigurationLetter(5);
    if (letter1 == u'C')
        ColdWalk(lines);
    else if (letter4 == u'Y' || letter4 == u'F' || letter4 == u'G')
        DynamicWalk(lines);
    else if (letter4 == u'R' || letter5 == u'E')
        SingleChainWalk(lines);
    else
        GeneralWalk(lines);
}

// Takes the first 8 characters and fills a shorter code with zeros on the right, so "4101" is
// looked up with the digits 41010000.
double KeyOf(const QString &code)
{
    TFixedChars<8> chars{};
    for (int i = 0; i < 8; ++i)
        chars[static_cast<std::size_t>(i)] = i < code.size() ? code.at(i).unicode() : u'0';
    double key = 0;
    Chars2Float(key, chars);
    return key;
}

struct TType63Table
{
    QHash<QString, TType63Entry> entries;
};

TType63Table LoadType63Table()
{
    TType63Table table;
    QFile file(QStringLiteral(":/itm/TYPE63.csv"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("The TYPE63 table of the ITM writer is missing from the program");
    const QStringList lines = SplitTextLines(QString::fromUtf8(file.readAll()));
    for (qsizetype i = 1; i < lines.size(); ++i) { // line 0 names the columns
        const QStringList fields = lines.at(i).split(QLatin1Char(','));
        // Rows without exactly four columns are passed over, which also covers an empty last line.
        if (fields.size() != 4)
            continue;
        // A size code that occurs twice keeps its later row. An offset that is not a number
        // becomes 0, not the default 1 of TType63Entry.
        table.entries.insert(fields.at(0).trimmed(),
                             TType63Entry{fields.at(1).trimmed(), fields.at(2).trimmed(), fields.at(3).trimmed().toInt()});
    }
    return table;
}

} // namespace

// In the inch catalogue 254 mm becomes 10.00000; with five decimals the text is always longer than
// the width of 4, so no padding occurs there.
QString FormatItmLength(int millimetres)
{
    if (KFields.K_KATA_KZ)
        return WithPoint(FloatToStrWidth(4, 5, millimetres / 25.4));
    return IntToStrWidth(millimetres, 6);
}

// The fraction survives only in inches: 57.15 mm is written as 2.25000 there, but without decimals
// in millimetres.
QString FormatItmLengthReal(double millimetres)
{
    if (KFields.K_KATA_KZ)
        return WithPoint(FloatToStrWidth(4, 5, millimetres / 25.4));
    return WithPoint(FloatToStrWidth(6, 0, millimetres));
}

QString FormatItmLoad(double kiloNewton)
{
    // The pounds as the program has always written them (g = 9.81,
    // 2.20462 lb/kg): the modelling side's load groups are set by them.
    if (KFields.K_KATA_KZ)
        return WithPoint(FloatToStrWidth(7, 3, kiloNewton * 1000 / 9.81 * 2.20462));
    return WithPoint(FloatToStrWidth(6, 2, kiloNewton));
}

void WriteItmHeader(QStringList &lines, bool NamedByHangerMark)
{
    lines.append(QStringLiteral("' ZAPRA by TRAVIK SE, Version: ") + data::CharsText(KFields.K_VER));
    lines.append(QStringLiteral("' ITM Version: 9.1.3 2013/01/24"));
    lines.append(QStringLiteral("PROMPTS"));
    lines.append(QStringLiteral("CATEGORY, String, Read ZAPRA ITM Files"));
    const QString number = DrawingName() + QLatin1Char(' ') + TrailingBlanksRemoved(data::CharsText(KFields.K_NR_ANL));
    if (NamedByHangerMark)
        lines.append(QStringLiteral("DESCRIPTION, String,ZAPRA N\u00B0: ") + number);
    else
        lines.append(QStringLiteral("DESCRIPTION, String,") + DescriptionMark() + QStringLiteral("; ZAPRA N\u00B0: ")
                     + number);
    // The unit declared here hangs on the same K_KATA_KZ flag as FormatItmLength, so both must
    // change together or the lengths are read in the wrong unit.
    lines.append(KFields.K_KATA_KZ ? QStringLiteral("OBJ_LEN_UNITS, String, INCHES")
                                   : QStringLiteral("OBJ_LEN_UNITS, String, MILLIMETERS"));
    lines.append(QStringLiteral("PLACE_POINTS, Int, -102"));
    lines.append(QStringLiteral(" "));
    lines.append(QStringLiteral("SCRIPT"));
    lines.append(QStringLiteral(" "));
}

// The parts bring their own quotes, commas and brackets; joining adds nothing, so their order here
// is the argument order of the call.
void FlushItemLine(QStringList &lines)
{
    const TItmLineParts &p = ItmLineParts;
    const QString line = p.Head + p.Library + p.Symbol + p.Blank + p.Location + p.SizeKey + p.SizeValue + p.Tail;
    lines.append(line);
    // StartItem puts the symbol in quotes, so an empty name shows as two quotes at the start. The
    // test comes before the mirror branch, so a mirrored item warns once.
    if (p.Symbol.startsWith(QStringLiteral("\"\"")))
        ItmRun.Warnings.append(QStringLiteral("ITM file of drawing %1: the item of part %2 (slot %3) has no symbol name, "
                                              "its catalogue row names none")
                                   .arg(DrawingName(), ItmRun.CurrentPartCode)
                                   .arg(ItmRun.CurrentSlot));
    if (!ItmRun.ItmMirror)
        return;
    // The copy differs only by a minus before X: "LOC(10.00000,0," becomes "LOC(-10.00000,0,".
    // This relies on X being written without a sign of its own.
    const qsizetype at = line.indexOf(QLatin1String("LOC("));
    if (at >= 0)
        lines.append(QString(line).insert(at + 4, QLatin1Char('-')));
}

QStringList ItmFileLines(bool NamedByHangerMark)
{
    QStringList lines;
    WriteItmHeader(lines, NamedByHangerMark);
    // The reset must come before the walk, which counts on zero positions, cleared flags and an
    // empty warning list.
    ItmRun = TItmRunState{};
    ClearRowBuffer(T_STA_Rec);
    ClearRowBuffer(T_RSL_Rec);
    ClearRowBuffer(T_DYN_Rec);
    ClearRowBuffer(T_CLD_Rec);
    RunWalk(lines);
    return lines;
}

QStringList ItmFileWarnings()
{
    return ItmRun.Warnings;
}

void WriteItmFile(const QString &FileName, bool NamedByHangerMark)
{
    try {
        // All lines are built before the file is touched, so an error in the walk ends here before
        // saving begins.
        const QStringList lines = ItmFileLines(NamedByHangerMark);
        SaveTextFileLines(FileName, lines, TTextEncoding::Windows1252);
    } catch (const std::exception &e) {
        throw EItmWriteError(QStringLiteral("ITM file of drawing %1 not written: %2")
                                 .arg(DrawingName(), QString::fromUtf8(e.what()))
                                 .toStdString());
    }
}

// K_BTL_8 holds the part number as a number; laid out over 8 characters, 4101234 becomes
// "04101234", and the rules can test digits by position.
QString SlotCode(int slot)
{
    TFixedChars<8> chars{};
    MoveFloat2Chars(chars, 0, static_cast<long double>(KFields.K_BTL_8[slot]));
    return data::CharsText(chars);
}

void FormCurrentCode()
{
    ItmRun.CurrentPartCode = SlotCode(ItmRun.CurrentSlot);
}

// The key goes into the row buffer itself before the read. ReadStatus is shared by all four
// readers, so it is evaluated at once, before another read can change it.
bool ReadStandardRow(const QString &code)
{
    T_STA_Rec.STA_NRN = KeyOf(code);
    PGSTAT_ReadDirect();
    return ReadStatus == 0;
}

bool ReadClampRow(const QString &code)
{
    T_RSL_Rec.RSL_NRN = KeyOf(code);
    PGRSRL_ReadDirect();
    return ReadStatus == 0;
}

bool ReadDynamicRow(const QString &code)
{
    T_DYN_Rec.DYN_NRN = KeyOf(code);
    PGDYNA_ReadDirect();
    return ReadStatus == 0;
}

bool ReadColdRow(const QString &code)
{
    T_CLD_Rec.CLD_NRN = KeyOf(code);
    PGCOOL_ReadDirect();
    return ReadStatus == 0;
}

int RestLength(int index)
{
    switch (index) {
    case 1: return KFields.K_RESTLAENGE_1;
    case 2: return KFields.K_RESTLAENGE_2;
    case 3: return KFields.K_RESTLAENGE_3;
    case 4: return KFields.K_RESTLAENGE_4;
    case 5: return KFields.K_RESTLAENGE_5;
    default:
        // WriteItmFile catches this like other standard exceptions and raises it again as
        // EItmWriteError with the drawing's name.
        throw std::out_of_range("Range check error: rest length " + std::to_string(index)
                                + " is outside 1..5 (more rods than rest lengths)");
    }
}

TType63Entry Type63EntryOf(const QString &sizeCode)
{
    // Loaded at the first call and kept for the program's life. If loading throws, the static
    // stays uninitialised and the next call tries again.
    static const TType63Table table = LoadType63Table();
    const auto found = table.entries.constFind(sizeCode);
    // An unknown size code is no error: it gives an empty stem, an empty last digit and offset 1.
    return found == table.entries.constEnd() ? TType63Entry{} : *found;
}

void InstallItmWriter()
{
    ExportWriters().WriteItmFile = [](const QString &FileName, int FileNameChoice) {
        // File-name choice 1 names the files by hanger mark.
        WriteItmFile(FileName, FileNameChoice == 1);
    };
    ExportWriters().ItmFileWarnings = [] { return ItmFileWarnings(); };
}

} // namespace zapra::itm
