/*
 * Prints a support's settings from the K fields as a page of text in two columns with a title.
 * Output_Settings first turns coded fields into words, then builds the left column as a fixed
 * array and the right one as a list, and writes both at a line pitch of 36 units. A line's place
 * follows from its index alone, so inserting or removing an entry moves those below it. Weight and
 * height are changed on the canvas's selected font, which makes the order of the output calls
 * matter.
 */
#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "data/store/KFields.h"
#include "platform/gdi/DeviceContext.h"
#include "sheets/DrawingPage.h"
#include "sheets/SheetPrimitives.h"
#include "sheets/SheetTexts.h"

namespace zapra::sheets {

namespace {

// The colon is part of the result, so callers append it straight to the label. The words are fixed
// English, unlike the labels from Res.
QString YesNo(bool value) { return value ? QStringLiteral(": Yes") : QStringLiteral(": No"); }

// Takes millimetres: 100 mm becomes about 3.937 inches.
QString Inch(double mm) { return SignificantFixedText(mm / 25.4, 7, 3); }

// Uses the program's decimal separator, whereas QString::number always writes a point.
QString Float(double value) { return zapra::GeneralFloatText(value, ProgramDecimalSeparator()); }

QString Section(const TResStringRec &rec) { return QStringLiteral("[") + Res(rec) + QStringLiteral("]"); }

/// The part named by a connection code of the upper connection.
QString UpperConnectionPart(std::int16_t code)
{
    // The field holds a character's code as a number, so it is compared with character literals.
    // Whatever is neither of the two counts as a threaded rod, so this function always names a
    // part.
    if (code == u'=')
        return Res(texts::ThreadedClevis);
    if (code == u'<')
        return Res(texts::ThreadedEye);
    return Res(texts::ThreadedRod);
}

/// The part named by a code of the lower connection; empty for a code
/// without a part.
QString LowerConnectionPart(std::int16_t code)
{
    // Unlike the upper connection, only code 0 stands for the rod here. An unknown code returns an
    // empty text, which the caller uses to leave out the whole line.
    switch (code) {
    case 0:
        return Res(texts::ThreadedRod);
    case u'<':
        return Res(texts::ThreadedEye);
    case u'=':
        return Res(texts::ThreadedClevis);
    case u'?':
        return Res(texts::HexagonNut);
    case u'I':
        return Res(texts::WeldOnClevis);
    case u'J':
        return Res(texts::WeldOnPlate);
    case u'K':
        return Res(texts::WeldOnEye);
    default:
        return {};
    }
}

void SetBold(gdi::DeviceContext &canvas, bool bold)
{
    // Works on a copy of the selected font, so face and height stay as they are and only the
    // weight changes.
    gdi::Font font = canvas.font();
    font.weight = bold ? 700 : 400;
    canvas.selectFont(font);
}

} // namespace

void TZapraDrawingPage::Output_Settings(gdi::DeviceContext &ACanvas)
{
    // A reference, not a copy: the page shows the global K fields as they stand during the call,
    // so the support has to be loaded beforehand.
    const TKFields &k = KFields;
    const QString mm = QStringLiteral(" (mm) = ");
    const QString inch = QStringLiteral(" (inch) = ");
    const QString percent = QStringLiteral(" (%) = ");
    // Generic so that integer and floating-point fields can share it; their decimals get a point
    // whatever the program's separator is.
    const auto n = [](auto value) { return QString::number(value); };

    QString design;
    // Values other than 0, 1 and 2 all print as lateral guide with lift-off guard.
    switch (k.K_RLFUEHRUNG_ZHL) {
    case 0:
        design = Res(texts::DesignPlain);
        break;
    case 1:
        design = Res(texts::DesignLiftOffGuard);
        break;
    case 2:
        design = Res(texts::DesignLateralGuide);
        break;
    default:
        design = Res(texts::DesignLateralGuideAndLiftOff);
        break;
    }
    QString horizontal;
    // Only 0 and 1 are tested; any other type prints as lugs for elbows.
    if (k.K_HOR_TYP == 0)
        horizontal = Res(texts::HorizontalPipeClamp);
    else if (k.K_HOR_TYP == 1)
        horizontal = Res(texts::LugsForStraightPipes);
    else
        horizontal = Res(texts::LugsForElbows);
    QString baseClamp;
    // This field is text, so the digits are compared as strings. Any text other than "0" to "3"
    // prints as the quadruple-way clamp.
    if (k.K_T49G_KZ == QLatin1String("0"))
        baseClamp = Res(texts::BaseClampStandard);
    else if (k.K_T49G_KZ == QLatin1String("1"))
        baseClamp = Res(texts::BaseClampTwoWayRightAngle);
    else if (k.K_T49G_KZ == QLatin1String("2"))
        baseClamp = Res(texts::BaseClampTwoWayParallel);
    else if (k.K_T49G_KZ == QLatin1String("3"))
        baseClamp = Res(texts::BaseClampTripleWay);
    else
        baseClamp = Res(texts::BaseClampQuadrupleWay);
    QString connection;
    // As above, the last choice takes every value except 0 and 1.
    if (k.K_STANCHION_ZHL == 0)
        connection = Res(texts::VerticalLoadOnly);
    else if (k.K_STANCHION_ZHL == 1)
        connection = Res(texts::Sliding);
    else
        connection = Res(texts::FixedAnchor);
    // Worked out ahead of the array because the entry needs it twice: to test for an unknown code
    // and to print the part.
    const QString lowerPart = LowerConnectionPart(k.K_RSRL_OHNE_NR);

    // One entry per printed line, top to bottom, with an empty string holding a blank line. Where
    // a quantity appears in both mm and inch, both entries come from the same millimetre field,
    // except the L dimension, whose inch text has a field of its own. The rod length in feet is
    // looked up and not converted: 3000 prints 12, 2500 prints 10 and anything else 8.
    const QString left[] = {
        QStringLiteral("1 : TRUE           0 : FALSE"),
        Section(texts::SpecificationsSection),
        Res(texts::PermittedLoadDifference) + percent + n(k.K_FDIFF),
        Res(texts::MaxSpringTravel) + mm + n(k.K_BEWEGBER),
        Res(texts::MaxSpringTravel) + inch + Inch(k.K_BEWEGBER),
        Res(texts::LoadReserveSpringHangers) + percent + n(k.K_LR_FH),
        Res(texts::LoadReserveConstantHangers) + percent + n(k.K_LR_KH),
        Res(texts::TravelReserveSpringHangers) + mm + n(k.K_WR_FH_MM),
        Res(texts::TravelReserveSpringHangers) + inch + Inch(k.K_WR_FH_MM),
        Res(texts::TravelReserveSpringHangers) + percent + n(k.K_WR_FH),
        Res(texts::TravelReserveConstantHangers) + mm + n(k.K_WR_KH_MM),
        Res(texts::TravelReserveConstantHangers) + inch + Inch(k.K_WR_KH_MM),
        Res(texts::TravelReserveConstantHangers) + percent + n(k.K_WR_KH),
        Res(texts::TravelReserveShockAbsorbers) + mm + n(k.K_WR_SB),
        Res(texts::TravelReserveShockAbsorbers) + inch + Inch(k.K_WR_SB),
        Res(texts::InstallationReserveStruts) + mm + n(k.K_WR_GS),
        Res(texts::InstallationReserveStruts) + inch + Inch(k.K_WR_GS),
        Res(texts::PermittedAngle) + QStringLiteral(" (°) = ") + Float(k.K_WINKEL),
        Res(texts::LoadReservePipeClamps) + percent + n(k.K_RSRL_LR),
        Res(texts::RigidSupportLoadB311) + QStringLiteral(": ") +
            Res(k.K_STRLOAD_KZ == QLatin1String("B") ? texts::Yes : texts::No),
        Section(texts::SettingsSection),
        Res(texts::InputLoadIsColdLoad) + (k.K_KALWAR_KZ ? QStringLiteral(": Hot") : QStringLiteral(": Cold")),
        Res(texts::NuclearDesign) + (k.K_KERNTECH ? QStringLiteral(": True") : QStringLiteral(": False")),
        Res(texts::UnitSystemUnc) + YesNo(k.K_EINH_KZ),
        Res(texts::LoadsInKg) + YesNo(k.K_KN_KG),
        Res(texts::UncCatalogue) + YesNo(k.K_KATA_KZ),
        Res(texts::CheckHydroLoads) + YesNo(k.K_HYDTEST_KZ),
        Res(texts::PreselectBlockPosition) + YesNo(k.K_BLOCK_VOR),
        Res(texts::StandardWeldData) + YesNo(k.K_NAHT_KZ),
        Res(texts::CheckSwingAngle) + YesNo(k.K_WINKEL_KZ),
        Res(texts::MaxRodLength) + mm + n(k.K_ZUGST_ST),
        Res(texts::MaxRodLength) + QStringLiteral(" (feet) = ") +
            (k.K_ZUGST_ST == 3000   ? QStringLiteral("12")
             : k.K_ZUGST_ST == 2500 ? QStringLiteral("10")
                                    : QStringLiteral("8")),
        Res(texts::NoLowTemperatureBaseClamps) + YesNo(k.K_RLAGER_WST_KZ),
        Res(texts::ReducedTemperatureClamps) + YesNo(k.K_VGBRL_KZ),
        Section(texts::ConfigurationsSection),
        Res(texts::WithoutPipeClamps) + YesNo(k.K_RSRL_OHNE),
        Res(texts::WithoutBuildingConnection) + YesNo(k.K_OB_ANSCH),
        Res(texts::SmallerClampConnection) + YesNo(k.K_RSRL_AN),
        Res(texts::IncludeClampType42) + YesNo(k.K_TYP_42_KZ),
        Res(texts::InstalledVertical) + YesNo(k.K_EINBAU_KZ),
        Res(texts::AbsorbersWithoutExtensions) + YesNo(k.K_SB_OHNE_V),
        Res(texts::ExtraLongTravel) + YesNo(k.K_WEG_KZ),
        Res(texts::PtfeSlidePlates) + YesNo(k.K_PTFE_KZ),
        Res(texts::MountedHangersWithBase) + YesNo(k.K_AUFLAGER_KZ),
        Res(texts::WeldOnClampBase57) + YesNo(k.K_ROHRLAGER_KZ),
        Res(texts::Design) + QStringLiteral(": ") + design,
        Section(texts::ExtraServicesSection),
        Res(texts::PreassembleAtWorks) + YesNo(k.K_VORKOS_KZ),
        Res(texts::BlockSpringsAtWorks) + YesNo(k.K_BLOCKKOS_KZ),
        Res(texts::ExtraCoatClamps) + YesNo(k.K_ANSTR_KZ),
        Res(texts::HotDipGalvanised) + YesNo(k.K_HD_KZ),
        QString(),
        // The connection code's character code, as the printout always had it.
        Res(texts::ConnectionPart) + n(k.K_AN_GEB),
        Res(texts::CompressiveLoadOnly) + YesNo(k.K_36_DRUCK_ONLY),
        Res(texts::MaxLateralForce) + n(k.K_SEITL_FHRG_ZHL),
        Res(texts::VerticalPipeConnection) + QStringLiteral(": ") +
            Res(k.K_KNAG_KZ ? texts::Lugs : texts::RoundCams),
        Res(texts::HorizontalPipeConnection) + QStringLiteral(": ") + horizontal,
        Res(texts::BaseClampType) + QStringLiteral(": ") + baseClamp,
        Res(texts::BaseClampType) + QStringLiteral(": ") + Res(texts::Coded) + k.K_KLM_TXT + QStringLiteral(" ") +
            n(k.K_KLM_NR) + QStringLiteral(" ") + n(k.K_KLM_HH),
        QStringLiteral("L = (mm) ") + n(k.K_TRAGARM_L),
        QStringLiteral("L = (inch) ") + k.K_TRAGARM_L_I,
        Res(texts::SpringSupport) + QStringLiteral(" ") +
            Res(k.K_ZUG_DRUCK_KZ ? texts::WithExtension : texts::WithoutExtension),
        Res(texts::UpperConnection) + QStringLiteral(": ") + UpperConnectionPart(k.K_AN_GEB),
        // An unknown lower connection leaves its line empty.
        lowerPart.isEmpty() ? QString() : Res(texts::LowerConnection) + QStringLiteral(": ") + lowerPart,
        Res(texts::SpringHangerTrapezes) + QStringLiteral(": ") +
            Res(k.K_FH_TRV_KZ ? texts::StandardDesign : texts::WeldedSpecialDesign),
        Res(texts::TypeOfConnection) + QStringLiteral(": ") + connection,
    };
    // Adding or dropping an entry stops the build until this count is changed too, a reminder that
    // the lines below it move. With 66 entries the last one lies at y = 76 + 36 * 65 = 2416.
    static_assert(std::size(left) == 66);
    // Empty entries are skipped but still use up their index, so the lines after them keep their
    // places.
    for (std::size_t line = 0; line < std::size(left); ++line)
        if (!left[line].isEmpty())
            ACanvas.textOut(200, 76 + 36 * static_cast<std::int32_t>(line), left[line].toStdU16String());

    // Right column.
    const int stress = k.K_A_NR / 100;
    // K_A_NR packs two values: the hundreds give the stress condition, the last two digits the
    // configuration number. 205 prints as dynamic with configuration 5, 105 as static; hundreds
    // other than 1 and 2 print as cold.
    ACanvas.textOut(2195, 40,
                    (Res(texts::StressCondition) + QStringLiteral(": ") +
                     Res(stress == 1   ? texts::StressStatic
                         : stress == 2 ? texts::StressDynamic
                                       : texts::StressCold))
                        .toStdU16String());
    // Only the configuration number is bold; the weight is set back right after it, before the
    // list below is written.
    SetBold(ACanvas, true);
    ACanvas.textOut(2195, 112,
                    (Res(texts::ConfigurationNumber) + QStringLiteral(": ") + n(k.K_A_NR % 100)).toStdU16String());
    SetBold(ACanvas, false);

    // The order of appending is the order on the page: head room and elevation in feet and inches,
    // the same two in mm, then the pin-to-pin dimension, 5 + 6 + 5 + 6 + 2 = 24 lines.
    QStringList right;
    const QString headRoom = Res(texts::HeadRoomDimension);
    const QString elevation = Res(texts::Elevation);
    const QString headRoomFeet[] = {k.K_HI_D_F_1, k.K_HI_D_F_2, k.K_HI_D_F_3, k.K_HI_D_F_4, k.K_HI_D_F_5};
    // The arg call binds to the literal alone, before the pieces are joined, so a percent sign in
    // the label or the field's text is not taken for a placeholder.
    for (int i = 0; i < 5; ++i)
        right << headRoom + QStringLiteral(" %1: (ft/in) ").arg(i + 1) + headRoomFeet[i];
    // Shared by the feet and the mm loops. The order must match that of both value arrays, as they
    // are paired by index.
    const QString elevationNames[] = {QStringLiteral("1/L"), QStringLiteral("2/R"), QStringLiteral("3"),
                                      QStringLiteral("4"),   QStringLiteral("5"),   QStringLiteral("6")};
    const QString elevationFeet[] = {k.K_HI_Q_F_1, k.K_HI_Q_F_2, k.K_HI_Q_F_3,
                                     k.K_HI_Q_F_4, k.K_HI_Q_F_5, k.K_HI_Q_F_6};
    for (int i = 0; i < 6; ++i)
        right << elevation + QStringLiteral(" %1: (ft/in) ").arg(elevationNames[i]) + elevationFeet[i];
    // The mm values are numbers and go through Float, while the feet-inch values above are stored
    // texts and are printed unchanged.
    const double headRoomMm[] = {k.K_HM_D_1, k.K_HM_D_2, k.K_HM_D_3, k.K_HM_D_4, k.K_HM_D_5};
    for (int i = 0; i < 5; ++i)
        right << headRoom + QStringLiteral(" %1: (mm) ").arg(i + 1) + Float(headRoomMm[i]);
    const double elevationMm[] = {k.K_HM_Q_1, k.K_HM_Q_2, k.K_HM_Q_3, k.K_HM_Q_4, k.K_HM_Q_5, k.K_HM_Q_6};
    for (int i = 0; i < 6; ++i)
        right << elevation + QStringLiteral(" %1: (mm) ").arg(elevationNames[i]) + Float(elevationMm[i]);
    right << Res(texts::PinToPinDimension) + QStringLiteral(" : (mm) ") + Float(k.K_BREITE);
    // The inch value comes from its own text field and is not computed from K_BREITE.
    right << Res(texts::PinToPinDimension) + QStringLiteral(" : (inch) ") + k.K_BREITE_I;
    // The list starts at y 184, two lines below the configuration number at 112. Its 24th line is
    // at 184 + 36 * 23 = 1012, well above the title at 2000.
    for (qsizetype i = 0; i < right.size(); ++i)
        ACanvas.textOut(2195, 184 + 36 * static_cast<std::int32_t>(i), right[i].toStdU16String());

    // The title.
    gdi::Font font = ACanvas.font();
    // The title comes last because its height stays in the selected font; column text written
    // after this point would come out at height 60.
    font.height = 60;
    font.weight = 700;
    ACanvas.selectFont(font);
    ACanvas.textOut(2250, 2000, Res(texts::SpecialDesignTitle).toStdU16String());
    // Resets the weight only, so the canvas is left with a normal font of height 60.
    SetBold(ACanvas, false);
}

} // namespace zapra::sheets
