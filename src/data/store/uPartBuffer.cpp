/*
 * Resets the global drawing records to their empty state and forms the number texts that go into
 * them. The reset writes the records field by field, because some fields must keep their values
 * across supports; only the last record is replaced as a whole. The text functions build on each
 * other: a part number becomes decimal text first, and the load-group code inside that text is
 * then recoded.
 */
#include "data/store/uPartBuffer.h"
#include "common/FormatSettings.h"

#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"

#include <QLocale>

#include <cmath>
#include <cstring>
#include <stdexcept>

void ClearPartBuffer()
{
    // Checked first because the memcpy below takes its length from ProgramDir and has no bound of
    // its own.
    if (ProgramDir.size() > MaxGraphicFolderLength)
        throw std::length_error(QStringLiteral("The program folder is too long for the drawing records: it has %1 "
                                               "characters, at most %2 fit (%3)")
                                    .arg(ProgramDir.size())
                                    .arg(MaxGraphicFolderLength)
                                    .arg(ProgramDir)
                                    .toStdString());

    for (TUebergabe1Item &item : Uebergabe1.Items) {
        MoveStr2Chars(item.TypeCode, QStringLiteral("00000000"));
        MoveStr2Chars(item.LengthText, QStringLiteral("0000"));
        MoveStr2Chars(item.PositionText, QStringLiteral("00"));
    }

    TUebergabe2 &u2 = Uebergabe2;
    // The whole field is zeroed before the copy, so nothing of a longer earlier path stays behind
    // a shorter one.
    std::memset(u2.GraphicFolder, 0, sizeof u2.GraphicFolder);
    std::memcpy(u2.GraphicFolder, ProgramDir.utf16(), static_cast<std::size_t>(ProgramDir.size()) * sizeof(char16_t));
    u2.PanX = 0;
    u2.PanY = 0;
    u2.Angle = 0;
    u2.Zoom = 1.0f;
    MoveStr2Chars(u2.SuspensionCode, QString());
    MoveStr2Chars(u2.BearingCode, QString());
    MoveStr2Chars(u2.MountedHeightText, QStringLiteral("0000"));
    MoveStr2Chars(u2.TotalHeightText, QStringLiteral("0000"));
    MoveStr2Chars(u2.TotalHeightTextImperial, QString());
    MoveStr2Chars(u2.PipeCorrectionText, QStringLiteral("000000"));
    MoveStr2Chars(u2.UnitCode, QString());
    MoveStr2Chars(u2.LevelTopLeftText, QStringLiteral("00000"));
    MoveStr2Chars(u2.LevelTopRightText, QStringLiteral("00000"));
    MoveStr2Chars(u2.LevelBottomText, QStringLiteral("0000"));
    MoveStr2Chars(u2.LevelTopLeftTextImperial, QString());
    MoveStr2Chars(u2.LevelTopRightTextImperial, QString());
    MoveStr2Chars(u2.LevelBottomTextImperial, QString());
    u2.RotateSteelConnection = 0;
    u2.ShowProfiles = 0;
    u2.RotateHanger = 0;
    u2.RotateClamp = 0;
    u2.SideView = 0;
    u2.Padding767 = 0;
    u2.Printing = 0;
    u2.ShowPositions = 1;
    u2.ShowNutPositions = PrintSettings.POSNR_MUTTERN_KZ ? 1 : 0;
    u2.ShowDimensions = 1;
    u2.Padding777 = 0;
    MoveStr2Chars(u2.WeldSizeText, QString());
    // Only the letter itself: the second character of the field is kept.
    u2.CatalogueCode[0] = KFields.K_KATA_KZ ? u'U' : u'M';
    MoveStr2Chars(u2.Type49Code, QString());
    u2.Padding794[0] = 0;
    u2.Padding794[1] = 0;

    // Offsets 0 to 52; the page scale and the profile text width stay.
    TUebergabe3 &u3 = Uebergabe3;
    u3.Insulation = u3.Span = u3.Width2 = 0;
    u3.ProfileHeight791 = u3.ProfileHeight792 = u3.ProfileHeight793 = u3.ProfileHeight794 = 0;
    u3.ProfileHeight795 = u3.ProfileHeight798 = u3.ProfileHeight799 = 0;
    u3.PipeDiameter = u3.Blocking = u3.RodLimitA = u3.RodLimitB = 0;

    Uebergabe4 = TUebergabe4{};
}

void TwoDigitText(int Value, QString &Text)
{
    const QString s = QString::number(Value);
    Text = s.size() < 2 ? QLatin1Char('0') + s : s;
}

// The sign counts as a character, so -12 gives 0-12. Nothing is cut: 12345 stays five characters
// long, and the caller has to mind the width of the target field.
void FourDigitText(int Value, QString &Text)
{
    const QString s = QString::number(Value);
    Text = s.size() < 4 ? QString(4 - s.size(), QLatin1Char('0')) + s : s;
}

// 12319678 splits into 123, 19 and 678 and gives 12309678. Characters after the eighth are
// dropped; a text shorter than five characters has no full pair to match and comes back unchanged.
void RecodeLoadGroupText(const QString &PartNumberText, QString &Text)
{
    static const struct
    {
        const char *in;
        const char *out;
    } codes[] = {{"09", "0C"}, {"10", "0D"}, {"11", "01"}, {"12", "02"}, {"13", "03"}, {"14", "04"},
                 {"15", "05"}, {"16", "06"}, {"17", "07"}, {"18", "08"}, {"19", "09"}, {"20", "10"},
                 {"21", "20"}, {"22", "30"}, {"23", "40"}, {"24", "50"}};
    QString pair = PartNumberText.mid(3, 2);
    for (const auto &code : codes)
        if (pair == QLatin1String(code.in)) {
            // Ends the search at the first match, so that a result which is itself an input code
            // is not looked up again, whatever the order of the table: 19 gives 09, not 0C.
            pair = QLatin1String(code.out);
            break;
        }
    Text = PartNumberText.left(3) + pair + PartNumberText.mid(5, 3);
}

void RecodePartNumber(QString &Text, double PartNumber)
{
    QString number;
    // Whole numbers below 1e15 fit a qint64 and are written without exponent or separator. The
    // finite test keeps infinity and NaN away from the cast.
    if (std::isfinite(PartNumber) && PartNumber == std::trunc(PartNumber) && std::fabs(PartNumber) < 1.0e15) {
        number = QString::number(static_cast<qint64>(PartNumber));
    } else {
        // Fractions are recoded too: with a decimal comma, 12311.5 becomes 12311,5 and then
        // 12301,5.
        number = QString::number(PartNumber, 'g', 15);
        const QChar point = ProgramDecimalSeparator();
        if (point != u'.')
            number.replace(QLatin1Char('.'), point);
    }
    RecodeLoadGroupText(number, Text);
}
