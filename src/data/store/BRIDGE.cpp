/*
 * Fills the drawing records Uebergabe2, Uebergabe3 and Uebergabe4 from the support record KFields,
 * the print settings and the program folder, and looks up the title text of the drawing. The
 * folder length is checked and the rounded dimensions are computed first, because these steps can
 * throw and the records are shared globals. After that the header fields, the title lookup, the
 * dimensions and the rod runs follow in turn.
 */
#include "data/store/BRIDGE.h"

#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/store/KFields.h"
#include "data/catalogue/TXTTAB.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// Drops the decimals toward zero: 12.9 gives 12 and -12.9 gives -12. The range test is written as
// a negated "inside" test because comparisons with NaN are false, so NaN is rejected as well.
std::int32_t TruncToInt32(double value, const char *what)
{
    const double t = std::trunc(value);
    if (!(t >= std::numeric_limits<std::int32_t>::min() && t <= std::numeric_limits<std::int32_t>::max()))
        throw std::range_error(std::string("Range check error: ") + what + " (" + std::to_string(value)
                               + ") does not fit a 32-bit integer");
    return static_cast<std::int32_t>(t);
}

/// The number as its shortest decimal text: whole numbers without a point.
QString ShortestDecimalText(double value)
{
    // Below this limit whole doubles are exact and fit a qint64, so the cast loses nothing.
    // Infinity equals its own truncation and has to be excluded separately.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 17);
}

/// Characters 4 and 5 of the first slot's part number: the load group of
/// the support, which selects its title text (0 when there is none).
std::int16_t TitleTextNumber()
{
    // mid counts from 0, so a part number 1234567 yields "45". A number with fewer than four
    // digits yields an empty text, which toInt refuses, and the result is 0.
    const QString digits = ShortestDecimalText(KFields.K_BTL_8[1]).mid(3, 2);
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? static_cast<std::int16_t>(number) : std::int16_t{0};
}

} // namespace

QString MmToFeetInchText(const QString &MmText)
{
    bool ok = false;
    // toInt accepts whole numbers only, so a text such as "1000.5" counts as 0 too.
    int mm = MmText.trimmed().toInt(&ok);
    if (!ok)
        mm = 0;
    // 25.4 mm make an inch and 12 inches a foot: 610 mm are about 2.0013 feet, so 2 whole feet and
    // about 0.016 inches. For -100 mm the whole feet are 0 and the sign appears only on the
    // inches.
    const double feet = mm / 25.4 / 12.0;
    const double wholeFeet = std::trunc(feet);
    const double inches = (feet - wholeFeet) * 12.0;
    return QString::number(static_cast<qint64>(wholeFeet)) + QLatin1Char('\'') + FloatToStrWidth(0, 3, inches)
           + QLatin1Char('"');
}

void FillUebergabeRecords()
{
    // Keeps the copy into the fixed folder field below within its bounds. size() counts UTF-16
    // units, the same units that are copied.
    if (ProgramDir.size() > MaxGraphicFolderLength)
        throw std::length_error(QStringLiteral("The program folder is too long for the drawing records: it has %1 "
                                               "characters, at most %2 fit (%3)")
                                    .arg(ProgramDir.size())
                                    .arg(MaxGraphicFolderLength)
                                    .arg(ProgramDir)
                                    .toStdString());
    // Everything that can fail is worked out before the records change.
    const std::int32_t insulation = TruncToInt32(KFields.K_DAEMMST, "K_DAEMMST");
    const std::int32_t width = TruncToInt32(KFields.K_BREITE, "K_BREITE");
    const std::int32_t width2 = TruncToInt32(KFields.K_BREITE_2, "K_BREITE_2");
    const std::int32_t pipeDiameter = TruncToInt32(KFields.K_RDM, "K_RDM");

    TUebergabe2 &u2 = Uebergabe2;
    // The folder goes in over a zeroed field, so that it always ends with a
    // zero and the record's bytes depend on nothing but its contents.
    std::memset(u2.GraphicFolder, 0, sizeof u2.GraphicFolder);
    std::memcpy(u2.GraphicFolder, ProgramDir.utf16(), static_cast<std::size_t>(ProgramDir.size()) * sizeof(char16_t));
    u2.PanX = 0;
    u2.PanY = 0;
    u2.Angle = 0;
    u2.Zoom = 1.0f;
    u2.Preview = 0;
    u2.Padding767 = 0;
    u2.Padding777 = 0;
    u2.Padding794[0] = 0;
    u2.Padding794[1] = 0;

    MoveStr2Chars(u2.TotalHeightText, QString::number(KFields.K_HOEHE_GES));

    QString unit = PrintSettings.DRCK_DIM_KZ ? QStringLiteral("M") : QStringLiteral("I");
    if (KFields.K_ST_E_6)
        unit = unit.toLower();
    MoveStr2Chars(u2.UnitCode, unit);
    MoveStr2Chars(u2.CatalogueCode, KFields.K_KATA_KZ ? QStringLiteral("U") : QStringLiteral("M"));

    MoveStr2Chars(u2.LevelTopLeftText, KFields.K_MHOEHE_OBENL);
    MoveStr2Chars(u2.LevelTopRightText, KFields.K_MHOEHE_OBENR);
    MoveStr2Chars(u2.LevelBottomText, KFields.K_MHOEHE_UNTEN);
    // An imperial text that is already there is kept. The derived one is stored in KFields, so a
    // later change of the metric text has an effect here only after the imperial text has been
    // emptied.
    if (KFields.K_IHOEHE_OBENL.isEmpty())
        KFields.K_IHOEHE_OBENL = MmToFeetInchText(KFields.K_MHOEHE_OBENL);
    if (KFields.K_IHOEHE_OBENR.isEmpty())
        KFields.K_IHOEHE_OBENR = MmToFeetInchText(KFields.K_MHOEHE_OBENR);
    if (KFields.K_IHOEHE_UNTEN.isEmpty())
        KFields.K_IHOEHE_UNTEN = MmToFeetInchText(KFields.K_MHOEHE_UNTEN);
    MoveStr2Chars(u2.LevelTopLeftTextImperial, KFields.K_IHOEHE_OBENL);
    MoveStr2Chars(u2.LevelTopRightTextImperial, KFields.K_IHOEHE_OBENR);
    MoveStr2Chars(u2.LevelBottomTextImperial, KFields.K_IHOEHE_UNTEN);

    u2.Printing = 0;
    u2.ShowPositions = 1;
    u2.ShowNutPositions = PrintSettings.POSNR_MUTTERN_KZ ? 1 : 0;
    u2.ShowDimensions = 1;

    // The title of the drawing by the kind of support and its load group. A
    // failed lookup must not leave the title of the support drawn before.
    QString kind = QStringLiteral("SNA");
    if (KFields.K_AN_GEB == 75)
        kind = QStringLiteral("SNB");
    else if (KFields.K_AN_GEB == 35)
        kind = KFields.K_S_Y_KZ ? QStringLiteral("SNC") : QStringLiteral("SND");
    // The lookup takes no arguments: kind and load group have to be in these shared variables
    // before the call.
    MoveStr2Chars(TxtSearchKz, kind);
    TxtRecord.TXT_LGR_NR = TitleTextNumber();
    TxtRecord.TXT_TEXT.clear();
    TXTTAB_ReadDirect();

    // Follows the same print setting as the unit code above, so that weld size and unit letter
    // agree.
    MoveStr2Chars(u2.WeldSizeText, PrintSettings.DRCK_DIM_KZ ? KFields.K_NAHT : KFields.K_NAHT_I);
    MoveStr2Chars(std::span<char16_t>(u2.Type49Code, 1), KFields.K_T49G_KZ);

    TUebergabe3 &u3 = Uebergabe3;
    u3.Insulation = insulation;
    u3.Span = width;
    u3.Width2 = width2;
    u3.ProfileHeight791 = KFields.K_PROFIL_H791;
    u3.ProfileHeight792 = KFields.K_PROFIL_H792;
    u3.ProfileHeight793 = KFields.K_PROFIL_H793;
    u3.ProfileHeight794 = KFields.K_PROFIL_H794;
    u3.ProfileHeight795 = KFields.K_PROFIL_H795;
    u3.ProfileHeight798 = KFields.K_PROFIL_H798;
    u3.ProfileHeight799 = KFields.K_PROFIL_H799;
    u3.PipeDiameter = pipeDiameter;
    u3.Blocking = KFields.K_BLOCKIER;
    // The record is a global that keeps its values between calls, so these are cleared on each
    // fill.
    u3.RodLimitA = 0;
    u3.RodLimitB = 0;
    u3.ProfileTextWidth = KFields.K_TXT_PRF_B;

    // The numbered fields are gathered into arrays to pair them by index; counting from 0, Rods[2]
    // gets K_RESTLAENGE_3 and K_TAB_SAZ_3.
    const std::int32_t rests[5] = {KFields.K_RESTLAENGE_1, KFields.K_RESTLAENGE_2, KFields.K_RESTLAENGE_3,
                                   KFields.K_RESTLAENGE_4, KFields.K_RESTLAENGE_5};
    const std::int16_t pieces[5] = {KFields.K_TAB_SAZ_1, KFields.K_TAB_SAZ_2, KFields.K_TAB_SAZ_3, KFields.K_TAB_SAZ_4,
                                    KFields.K_TAB_SAZ_5};
    for (int i = 0; i < 5; ++i)
        Uebergabe4.Rods[i] = TUebergabe4Rod{rests[i], pieces[i]};
}
