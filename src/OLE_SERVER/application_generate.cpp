// Support generation of the application object (module application_def):
// the client's description collected, the support record prepared, the
// engineer's design at the support input form, the support stored and
// returned with its positioned parts.
#include "OLE_SERVER/application_def.h"

#include "OLE_SERVER/ConnectionPointCollection_def.h"
#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "common/CblTools.h"
#include "common/FormatSettings.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/uDistUtils.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/com/ClassFactory.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace zapra::ole {

namespace {

// The static is built on the first call, so a form can be installed at any point of the start-up.
// It is returned by reference because SetInteractiveDesign exchanges the stored function in place
// and DesignSupportInteractively calls the same one.
TInteractiveDesign &DesignStep()
{
    static TInteractiveDesign step;
    return step;
}

// A missing point gives a value-initialized vector instead of a failure, so callers can test the
// coordinates rather than the pointer.
TVector4 VectorOf(const ComPtr<IPoint> &p)
{
    return p ? TVector4{p->Get_X(), p->Get_Y(), p->Get_Z(), 1} : TVector4{};
}

/// The pipe orientation's x axis, (0, 0, 0) when the pipe has none.
TVector4 PipeAxis(const ComPtr<IPipe> &pipe)
{
    // The getters may run in a client's own object and throw. That counts as a pipe without an
    // axis, which GenerateSupport later replaces by the x axis.
    try {
        if (!pipe)
            return {};
        const ComPtr<ICoorSys> orientation = pipe->Get_Orientation();
        return orientation ? VectorOf(orientation->Get_xDir()) : TVector4{};
    } catch (const std::exception &) {
        return {};
    }
}

// `number` is meaningful only when the answer is True: a missing value leaves it untouched, while
// a failed conversion overwrites it with 0. Callers therefore test the result before they read it.
bool NumberOf(const QVariant &value, double &number)
{
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    number = value.toDouble(&ok);
    return ok;
}

/// A number as text in the program's number format.
QString NumberText(double value)
{
    // 15 significant digits hide binary rounding noise and 'g' drops trailing zeros: with a comma
    // as program separator 1250.5 becomes "1250,5" and 0.1 + 0.2 becomes "0,3".
    QString text = QString::number(value, 'g', 15);
    if (ProgramDecimalSeparator() != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), ProgramDecimalSeparator());
    return text;
}

QString InchText(double mm)
{
    return MM2InchText(3, mm);
}

/// The six heights and their inch texts as one array each.
struct THeights
{
    // The pointers lead straight into the support record, so a write through them changes KFields
    // itself. Index 0 is the first height, and mm[i] and inch[i] belong to the same level.
    double *mm[6];
    QString *inch[6];
};

THeights Heights(TKFields &k)
{
    return {{&k.K_HM_Q_1, &k.K_HM_Q_2, &k.K_HM_Q_3, &k.K_HM_Q_4, &k.K_HM_Q_5, &k.K_HM_Q_6},
            {&k.K_HI_Q_F_1, &k.K_HI_Q_F_2, &k.K_HI_Q_F_3, &k.K_HI_Q_F_4, &k.K_HI_Q_F_5, &k.K_HI_Q_F_6}};
}

} // namespace

// Handing back the replaced function lets a caller, such as a test, put it back afterwards.
TInteractiveDesign SetInteractiveDesign(TInteractiveDesign design)
{
    return std::exchange(DesignStep(), std::move(design));
}

// The order of the tests decides. Two points give 113 even for a vertical pipe, because the first
// test does not look at the orientation. One point below a horizontal pipe without movement and
// without a stored support passes the first two tests and gives 130.
int DefaultConfigurationNumber(int points, bool moving, bool horizontal, bool pointBelowPipe, bool existingFound)
{
    if (points >= 2 || (points == 1 && existingFound))
        return 113;
    if (!horizontal)
        return moving ? 135 : 153;
    // The number of points is asked for as well because the caller compares the height of point 0
    // even when there is none; `pointBelowPipe` then says nothing.
    if (points == 1 && pointBelowPipe)
        return moving ? 129 : 130;
    return moving ? 113 : 144;
}

// Runs in three stages: the client's objects are read into locals, SupportData is filled from
// them, and DesignSupportInteractively works on that record. Once the shared references are set,
// each way out goes through releaseAll, so that no client object stays referenced in Positioned().
ComPtr<ISupport> TApplication::GenerateSupport(const QVariant &SupData)
{
    // 1. The client's description; what cannot be read stays empty.
    QString hangerMark;
    QString drawingNumber;
    QString customerDrawing;
    QVariant configuration;
    ComPtr<IConnectionPointCollection> points;
    ComPtr<IPipe> pipe;
    ComPtr<IPoint> supportDirection;
    QVariant projectId;
    QVariant zOffset;
    QVariant width;
    // Cleared first and set again only after a design that returned 0, so a failed call cannot
    // hand out the support of an earlier one.
    fSupport.reset();
    if (SupData.canConvert<com::TUnknownRef>()) {
        // The order of the getters matters when one throws: if Get_Pipe fails, hanger mark,
        // numbers, configuration and points are kept, while pipe, direction, project, offset and
        // width stay empty. The generation still goes on with the defaults below.
        try {
            if (const auto input = com::QueryInterface<ISupportInputData>(SupData.value<com::TUnknownRef>())) {
                hangerMark = input->Get_HangerMarkNo();
                drawingNumber = input->Get_ZapraDrwNo();
                customerDrawing = input->Get_CustomerDrwNo();
                configuration = input->Get_ConfigurationNumber();
                points = input->Get_BuildingConnectionPoints();
                pipe = input->Get_Pipe();
                supportDirection = input->Get_SupportxDirection();
                projectId = qulonglong(input->Get_ProjectID());
                zOffset = input->Get_Trapeze2ZOffset();
                width = input->Get_Width();
            }
        } catch (const std::exception &) {
            // A description that cannot be read is taken as far as it was read.
        }
    }
    TPositionedObjects &positioned = Positioned();
    const auto releaseAll = [this, &positioned] {
        positioned.Support.reset();
        positioned.ConnectionPoints.reset();
        positioned.Pipe.reset();
        fBuildingConnectionPoints.reset();
    };
    try {
        // 2./3. A fresh description; hanger mark, offset, customer drawing.
        SupportData = TSupportDataRec{};
        fHangerMarkNo = hangerMark;
        SupportData.HangerMarkNumber = hangerMark;
        // Scratch variable shared by the NumberOf calls below; each use overwrites it, so it is
        // read only directly after a call that answered True.
        double number = 0;
        if (NumberOf(zOffset, number))
            SupportData.Trapeze2ZOffset = number;
        SupportData.CustomerDrawingNumber = customerDrawing;
        // 4. The drawing to replace.
        bool keyOk = false;
        // The whole trimmed text must be a number above 10000, otherwise 0 stands for "no drawing
        // to replace": " 10500 " gives 10500, while "10500a" and "9999" give 0. The search for an
        // existing support relies on this 0.
        const qlonglong key = drawingNumber.trimmed().toLongLong(&keyOk);
        SupportData.ZapraDrawingNumber = keyOk && key > 10000 ? key : 0;
        // 5. Building connection points.
        fBuildingConnectionPoints = points ? points : ComPtr<IConnectionPointCollection>(com::QueryInterface<IConnectionPointCollection>(
                                                           com::CreateDirect<TConnectionPointCollection>()));
        // 6. The pipe; without one a horizontal pipe is assumed.
        if (pipe) {
            fPipe = pipe;
        } else {
            // The unit axes make PipeAxis answer (1, 0, 0), which is 90 degrees off the vertical,
            // so the test in step 9 finds the assumed pipe horizontal.
            fPipe = com::CreateComObject<IPipe>(CLASS_Pipe);
            const ComPtr<ICoorSys> axes = fPipe->Get_Orientation();
            const TVector4 unit[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
            const ComPtr<IPoint> dirs[3] = {axes->Get_xDir(), axes->Get_yDir(), axes->Get_zDir()};
            for (int i = 0; i < 3; ++i) {
                dirs[i]->Set_X(unit[i].X);
                dirs[i]->Set_Y(unit[i].Y);
                dirs[i]->Set_Z(unit[i].Z);
            }
            InteropWarningMsg(QStringLiteral("GenerateSupport : No pipe specified - Assume horizontal pipe use"));
        }
        // 7./8. The points.
        int count = 0;
        // A collection that cannot tell its count is treated as an empty one: the user gets the
        // warning below and enters the heights by hand.
        try {
            count = fBuildingConnectionPoints->Get_ItemCount();
        } catch (const std::exception &) {
            count = 0;
        }
        SupportData.ConnectionPointsNum = count;
        if (count == 0)
            InteropWarningMsg(
                QStringLiteral("No building connection points specified - Cotes must be entered manually !"));
        // Has to come before the loop, which stores by index, and the later steps read only points
        // 0 and 1. The refusal also holds when the message itself is suppressed.
        if (count > 2) {
            InteropErrorMsg(QStringLiteral("There are more than 2 building connection points specified - NOT SUPPORTED !"));
            releaseAll();
            return {};
        }
        for (int i = 0; i < count; ++i) {
            const ComPtr<IConnectionPoint> point = fBuildingConnectionPoints->Get_Item(i);
            SupportData.ConnectionPoints[std::size_t(i)] = {point->Get_X(), point->Get_Y(), point->Get_Z()};
            // A point without this interface contributes only its coordinates. Structure details
            // are kept per point, but BeamTyp and TopConnectiontType exist once, so with two
            // building points the values of the second remain.
            if (const auto building = com::QueryInterface<IBuildingConnectionPoint>(point)) {
                SupportData.StructureDetails[std::size_t(i)] = building->Get_StructureDetails().toString();
                SupportData.BeamTyp = building->Get_Beam();
                SupportData.TopConnectiontType = building->Get_ConnectionPartType();
            }
        }
        // 9. Horizontal when the axis is more than 45 degrees off the vertical.
        TVector4 axis = PipeAxis(fPipe);
        // A zero vector has no direction to measure an angle from, so the x axis stands in and the
        // pipe counts as horizontal.
        if (axis.X == 0 && axis.Y == 0 && axis.Z == 0)
            axis = TVector4{1, 0, 0, 1};
        // Comparing absolute cosines makes the sense of the axis irrelevant: (0, 0, -1) gives 1
        // and is vertical just like (0, 0, 1). An axis of (1, 0, 0.5) gives about 0.447, less than
        // 0.707, and is horizontal.
        const double phi = VectorAngle(axis, TVector4{0, 0, 1, 1});
        PipeIsHorizontal = std::abs(std::cos(phi)) < std::abs(std::cos(M_PI / 4));
        positioned.PipeIsHorizontal = PipeIsHorizontal;
        SupportData.PipeOrientation = PipeIsHorizontal ? 0 : 90;
        // 10. Pipe data.
        SupportData.PipeDiameterValid = NumberOf(fPipe->Get_Diameter(), number);
        SupportData.PipeDiameter = SupportData.PipeDiameterValid ? number : 0;
        SupportData.PipeCenterPoint = {fPipe->Get_X(), fPipe->Get_Y(), fPipe->Get_Z()};
        if (const ComPtr<IPoint> movement = fPipe->Get_Movement()) {
            SupportData.MovementValid = true;
            SupportData.MovementHorizontal = movement->Get_X();
            SupportData.MovementLateral = movement->Get_Y();
            SupportData.MovementVertical = movement->Get_Z();
        }
        // 11. The geometry of two points.
        ConnectionOffset = 0;
        // Needs the points, the pipe centre and the orientation filled in above, and must run
        // before the heights are derived, because it may exchange the two points. ConnectionOffset
        // is reset beforehand since with fewer than two points nothing here would replace the
        // offset of an earlier call.
        if (count == 2 && !CheckConnectionGeometry(SupportData, PipeIsHorizontal, PipeAxis(fPipe))) {
            releaseAll();
            return {};
        }
        // 12. Configuration number.
        if (configuration.isValid()) {
            const int c = configuration.toInt();
            // Short numbers from 1 to 99 are moved into the hundreds, so 13 becomes 113; 100 to
            // 399 stay as they are. Anything outside 0 to 399, or a text that is no number, ends
            // as 0, for which DesignSupportInteractively picks a default.
            SupportData.ZapraConfigurationNumber = c < 0 || c > 399 ? 0 : (c >= 1 && c <= 99 ? c + 100 : c);
        }
        // 13. Loads and pipe values.
        SupportData.LoadValid = NumberOf(fPipe->Get_Load(), number);
        if (SupportData.LoadValid) {
            SupportData.Load = number;
            SupportData.IsHotLoad = fPipe->Get_IsHotLoad();
        }
        SupportData.TemperatureValid = NumberOf(fPipe->Get_Temperature(), number);
        if (SupportData.TemperatureValid)
            SupportData.Temperature = number;
        SupportData.InsulationValid = NumberOf(fPipe->Get_Insulation(), number);
        if (SupportData.InsulationValid)
            SupportData.Insulation = number;
        // 14. Project.
        SupportData.ProjectID = projectId.isValid() ? projectId.toLongLong() : 0;
        // 15. Support direction.
        SupportData.SupportxDirection = {0, 0, 0};
        // A direction from the client wins; otherwise a horizontal pipe lends its own axis. A
        // vertical pipe without a given direction keeps (0, 0, 0).
        if (supportDirection) {
            SupportData.SupportxDirection = {supportDirection->Get_X(), supportDirection->Get_Y(),
                                             supportDirection->Get_Z()};
        } else if (PipeIsHorizontal) {
            const TVector4 x = PipeAxis(fPipe);
            SupportData.SupportxDirection = {x.X, x.Y, x.Z};
        }
        // 16. The builder's references; the width.
        positioned.ConnectionPoints = fBuildingConnectionPoints;
        // Both references must be in place before the design starts, because
        // BuildPositionedPartList takes no arguments and runs inside DesignSupportInteractively.
        positioned.Pipe = fPipe;
        SupportData.Width = NumberOf(width, number) ? number : 0;
        // 17. The design.
        if (DesignSupportInteractively(SupportData) == 0)
            fSupport = positioned.Support;
    } catch (...) {
        // Only the shared references are dropped here; the exception itself goes on to the caller.
        releaseAll();
        throw;
    }
    // fSupport holds its own reference, so the support survives releaseAll letting go of
    // positioned.Support. It is empty for each result other than 0, including -97, where the
    // drawing is already in the database although the client receives nothing.
    const ComPtr<IInternalSupport> result = fSupport;
    releaseAll();
    // 18. The log; the result handed out and let go here.
    const ComPtr<ISupport> support = result ? com::QueryInterface<ISupport>(result) : ComPtr<ISupport>();
    LogSupportPartList(support);
    fSupport.reset();
    return support;
}

// Works on the program's global support record, and the order of the steps sets the precedence:
// user defaults first, then the values of a stored support, then the client's valid values over
// both. Configuration and heights come last because they depend on all of these.
int TApplication::DesignSupportInteractively(const TSupportDataRec &D)
{
    try {
        // 1. A fresh support record with the user's defaults.
        ClearSupportRecord();
        ClearPartList();
        LoadUserDefaults();
        ClearConfigurationRecord();
        ClearExtraItems();
        ClearPartBuffer();
        // 2. The project.
        if (D.ProjectID > 0) {
            // A missing project database counts as an unknown project. A ProjectID of 0 skips this
            // block, and the generation then uses the project that is already current.
            if (!DM_ZAPRA_PRJDB || !DM_ZAPRA_PRJDB->PRJINF.locate({QStringLiteral("ID")}, {QVariant(qlonglong(D.ProjectID))})) {
                MsgErrorOk(QStringLiteral("Project with ID %1 not found - Operation caneceled!").arg(D.ProjectID));
                return -81;
            }
            ZapraConfig().CurrentProject().SetProjectId(int(D.ProjectID));
        }
        // 3. An existing support of the current project.
        bool existing = false;
        const qlonglong project = ZapraConfig().CurrentProject().GetProjectId();
        QStringList fields{QStringLiteral("K_PRJINF_ID")};
        QVariantList values{project};
        // Each identification given narrows the search, so with both a drawing number and a hanger
        // mark the stored support has to match both.
        if (D.ZapraDrawingNumber != 0) {
            fields << QStringLiteral("K_F_NR_AUS");
            values << qlonglong(D.ZapraDrawingNumber);
        }
        if (!D.HangerMarkNumber.isEmpty()) {
            fields << QStringLiteral("K_POS_NR");
            values << D.HangerMarkNumber;
        }
        // At least one condition besides the project is required; the project alone would match an
        // arbitrary support in it.
        if (fields.size() > 1 && DM_ZAPRA_PRJDB) {
            zapra::db::Dataset &table = DM_ZAPRA_PRJDB->KONSTR;
            // An active filter could hide the wanted row, so it is switched off for the search.
            // The table is shared with the rest of the program, hence the saved filter and state
            // are put back afterwards.
            const zapra::db::Filter filter = table.filter();
            const bool filtered = table.isFiltered();
            table.setFiltered(false);
            existing = table.locate(fields, values);
            if (existing) {
                // Set before the three loaders, which take no key as an argument.
                CurrentSupportKeyText = QString::number(table.value(QStringLiteral("K_F_NR_AUS")).toLongLong());
                ReadSupportRecord();
                LoadPartList();
                LoadExtraItems();
            }
            table.setFilter(filter);
            table.setFiltered(filtered);
        }
        // 4. The valid values of the description.
        TKFields &k = KFields;
        if (D.LoadValid) {
            k.K_LAST = D.Load;
            k.K_KALWAR_KZ = !D.IsHotLoad;
        }
        if (D.PipeDiameterValid)
            k.K_RDM = D.PipeDiameter;
        if (D.TemperatureValid)
            k.K_TEM = D.Temperature;
        if (D.InsulationValid)
            k.K_DAEMMST = D.Insulation;
        if (D.MovementValid) {
            // The first two axes change places: GenerateSupport takes the client's X as horizontal
            // and Y as lateral, and the record wants lateral in K_WEG_X. A movement of (10, 5, 2)
            // is stored as K_WEG_X 5, K_WEG_Y 10 and K_WEG_Z 2.
            k.K_WEG_X = D.MovementLateral;
            k.K_WEG_Y = D.MovementHorizontal;
            k.K_WEG_Z = D.MovementVertical;
        }
        // The record's own field widths; a longer text is refused.
        if (D.HangerMarkNumber.size() > qsizetype(k.K_POS_NR.size()))
            throw std::length_error(QStringLiteral("Hanger mark \"%1\" is longer than %2 characters")
                                        .arg(D.HangerMarkNumber)
                                        .arg(k.K_POS_NR.size())
                                        .toStdString());
        // The exception ends in the handler at the bottom, so the client's text is refused with
        // -99 before the form appears or anything is stored.
        if (D.CustomerDrawingNumber.size() > qsizetype(k.K_KDN_ZNR.size()))
            throw std::length_error(QStringLiteral("Customer drawing number \"%1\" is longer than %2 characters")
                                        .arg(D.CustomerDrawingNumber)
                                        .arg(k.K_KDN_ZNR.size())
                                        .toStdString());
        // Unlike the numbers above, these texts have no Valid flag: an empty one is passed on too.
        MoveStr2Chars(k.K_POS_NR, D.HangerMarkNumber);
        MoveStr2Chars(k.K_KDN_ZNR, D.CustomerDrawingNumber);
        // 5. The configuration.
        if (D.ZapraConfigurationNumber > 0) {
            k.K_A_NR = static_cast<std::int16_t>(D.ZapraConfigurationNumber);
        } else {
            // The configuration read with an existing support is not kept; without a number from
            // the client the default is chosen anew, and the existing support matters only when
            // there is a single point.
            k.K_A_NR = 0;
            const bool moving = D.MovementLateral != 0 || D.MovementHorizontal != 0 || D.MovementVertical != 0;
            k.K_A_NR = static_cast<std::int16_t>(DefaultConfigurationNumber(
                D.ConnectionPointsNum, moving, D.PipeOrientation == 0,
                D.ConnectionPoints[0].z < D.PipeCenterPoint.z, existing));
        }
        // 6. Position and direction.
        k.K_KOOR_X = D.PipeCenterPoint.x;
        k.K_KOOR_Y = D.PipeCenterPoint.y;
        k.K_KOOR_Z = D.PipeCenterPoint.z;
        const TVector4 direction{D.SupportxDirection.x, D.SupportxDirection.y, 0, 1};
        // With z set to 0 this is the angle in plan view against the x axis, in degrees rounded to
        // a tenth: 33.333 becomes 333.33, then 333, then 33.3. A direction of (1, 1, 0) gives 45.
        k.K_DREH_Z = std::round(VectorAngle(direction, TVector4{1, 0, 0, 1}) * 180 / M_PI * 10) / 10;
        // 7. The configuration row.
        ABHGLesen(k.K_A_NR);
        k.K_ST_E_6 = false;
        // 8. Heights.
        const int levels = std::clamp<int>(T_ABHG_Rec.A_ANZ_Q, 1, 6);
        // `levels` comes from the configuration row just read and is clamped to 1 to 6, so that
        // `levels - 1` is always a legal index into these arrays.
        THeights h = Heights(k);
        const int n = D.ConnectionPointsNum;
        if (ConfigurationLetter(4) != u'R') {
            *h.mm[levels - 1] = D.PipeCenterPoint.z;
            // Drops heights left from a stored support that no longer fit above the pipe. With
            // three levels, stored heights 5000, 1500 and 1800 and a pipe at 2000, the last
            // becomes 2000, 1500 is cleared and 5000 stays until the first point replaces it. 0
            // means "not set" and is skipped.
            for (int i = 0; i < levels - 1; ++i)
                if (*h.mm[i] != 0 && *h.mm[i] < *h.mm[levels - 1])
                    *h.mm[i] = 0;
            if (n >= 1) {
                *h.mm[0] = D.ConnectionPoints[0].z;
                *h.inch[0] = InchText(*h.mm[0]);
                // The text fields repeat the height just set from the connection point and have to
                // be written together with it, or number and text would disagree.
                k.K_MHOEHE_OBENL = NumberText(*h.mm[0]);
                k.K_IHOEHE_OBENL = *h.inch[0];
            }
        } else {
            *h.mm[0] = D.PipeCenterPoint.z;
            // Mirror image of the branch above: the pipe is at the first level and the connection
            // point at the last, so here heights above the pipe are the ones cleared.
            for (int i = 1; i < levels; ++i)
                if (*h.mm[i] != 0 && *h.mm[i] > *h.mm[0])
                    *h.mm[i] = 0;
            if (n >= 1) {
                *h.mm[levels - 1] = D.ConnectionPoints[0].z;
                *h.inch[levels - 1] = InchText(*h.mm[levels - 1]);
                k.K_MHOEHE_OBENL = NumberText(*h.mm[levels - 1]);
                k.K_IHOEHE_OBENL = *h.inch[levels - 1];
            }
        }
        if (ConfigurationLetter(5) == u'D') {
            // Point 1 is the second point after CheckConnectionGeometry has sorted the pair.
            // Without two points, a height that the record already holds is left alone.
            if (n == 2) {
                *h.mm[1] = D.ConnectionPoints[1].z;
                *h.inch[1] = InchText(*h.mm[1]);
                k.K_MHOEHE_OBENR = NumberText(*h.mm[1]);
                k.K_IHOEHE_OBENR = *h.inch[1];
            } else if (*h.mm[1] == 0) {
                // No second height is known, so both sides start at the same level, in numbers as
                // well as in texts.
                k.K_MHOEHE_OBENR = k.K_MHOEHE_OBENL;
                k.K_IHOEHE_OBENR = k.K_IHOEHE_OBENL;
                *h.mm[1] = *h.mm[0];
                *h.inch[1] = *h.inch[0];
            }
        }
        // 9. The engineer completes the design at the support input form,
        // which starts as the designer starts it (static design).
        StressFlagStaticOrCold = true;
        // Only starting values: StoreGeneratedDrawing reads both flags again after the form has
        // closed and writes them to the record.
        StressFlagCold = false;
        // Calling an empty std::function would throw std::bad_function_call; this check gives the
        // user a readable reason instead, reported as -99.
        if (!DesignStep())
            throw std::runtime_error("The support input form is not available in this program");
        // The first pair of parentheses fetches the installed function, the second runs it. The
        // form edits the global record, so nothing has to be passed in.
        const int modalResult = DesignStep()();
        // 10. Completed with Next: stored and placed.
        if (modalResult != DesignCompletedResult)
            return -1;
        if (!StoreGeneratedDrawing())
            return -98;
        // Has a handler of its own because the drawing is already stored at this point: the caller
        // must be able to tell -97 from the failures in which nothing was placed or saved.
        try {
            BuildPositionedPartList();
        } catch (const std::exception &e) {
            MsgErrorOk(QStringLiteral("Error occured during preparing output:\r\r%1").arg(QString::fromUtf8(e.what())));
            return -97;
        }
        return 0;
    } catch (const std::exception &e) {
        // 11.
        MessageFormShow(QStringLiteral("(ex99) Exception occured: ") + QString::fromUtf8(e.what()), mtCustom, mbOKOnly,
                        0, false);
        // Only exceptions derived from std::exception end here; others pass through to
        // GenerateSupport, which releases its references and rethrows.
        return -99;
    }
}

// Decides between overwriting and a new drawing by looking up the record's key, then leaves the
// writing to SaveSupport. It expects KFields and the two stress flags as the form left them.
bool TApplication::StoreGeneratedDrawing()
{
    TKFields &k = KFields;
    // The design kind the engineer chose at the form.
    k.K_S_Y_KZ = StressFlagStaticOrCold;
    k.K_S_CS_KZ = StressFlagCold;
    const std::int64_t key = ComposeSupportKey(k.K_NR, k.K_LFD_NR);
    bool replacing = false;
    if (DM_ZAPRA_PRJDB) {
        zapra::db::Dataset &table = DM_ZAPRA_PRJDB->KONSTR;
        const zapra::db::Filter filter = table.filter();
        const bool filtered = table.isFiltered();
        table.setFiltered(false);
        // Searched by key alone, without the project. When the project database is missing,
        // `replacing` stays False and the save is attempted as a new drawing.
        replacing = table.locate({QStringLiteral("K_F_NR_AUS")}, {QVariant(qlonglong(key))});
        table.setFilter(filter);
        table.setFiltered(filtered);
    }
    QString error;
    // One transaction of the project database: the row, its parts list and
    // extra items (replaced when the support exists); a new support takes
    // the user's next running number.
    if (!SaveSupport(replacing ? TSupportSaveKind::Overwrite : TSupportSaveKind::NewDrawing, &error)) {
        MsgErrorOk(QStringLiteral("Drawing isn't stored, because an error occured (Table (%1):\r\r%2")
                       .arg(QStringLiteral("KONSTR"), error));
        return false;
    }
    // Looks one number ahead and only warns; the support is stored and the answer stays True.
    // Running number 99000 gives 99001 and brings the first warning, 99999 gives 100000 and brings
    // the second, and 98999 gives 99000 and stays silent.
    const int next = k.K_LFD_NR + 1;
    if (next > 99000 && next < 100000)
        MsgWarningOk(QStringLiteral("Only few drawing numbers left (Max. 99999 !)"));
    else if (next == 100000)
        MsgWarningOk(QStringLiteral("No further drawing number avaialble (Max. 99999)\rIt is not possible to continue "
                                    "with a new support !"));
    return true;
}

} // namespace zapra::ole
