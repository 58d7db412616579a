/*
 * Serves a client's calls to look up, read, list and delete supports, together with the message,
 * geometry and logging helpers around them. GetSupportDetails and DeleteSupport take the same
 * path: refuse a call without search values, let SelectSupport narrow the project table to one
 * row, restore the table's filter, then go on with the key found. Failed lookups and deletions
 * leave a number and text in fErrorNo and fErrorStr, which GetLastError hands out. The table is
 * shared with the rest of the program, so its filter may only be changed while a TFilterKeeper
 * stands guard.
 */
#include "OLE_SERVER/application_def.h"

#include "OLE_SERVER/DrawingList_def.h"
#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "calc/uCalcContext.h"
#include "common/FileVersionInfo.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/com/ComTypes.h"
#include "platform/db/Filter.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zapra::ole {

namespace {

// These three texts belong to error numbers 1, 2 and 3 in that order; the pairing is made at the
// SetError calls.
const QString NotSpecifiedText = QStringLiteral("Hanger mark and ZAPRA drawing number not specified!");
const QString NotFoundText = QStringLiteral("Drawing can't be found!");
const QString NotUniqueText = QStringLiteral("Drawing can't be uniquely identified (more than one drawing found)!");

// Gives the one shared support table, not a copy. Without an open project database it throws, and
// the methods below let that exception pass to their caller instead of turning it into an error
// number.
zapra::db::Dataset &SupportTable()
{
    if (!DM_ZAPRA_PRJDB)
        throw std::runtime_error("The project database is not open");
    return DM_ZAPRA_PRJDB->KONSTR;
}

/// The project table's filter and filtered state, back as they were on every
/// way out.
class TFilterKeeper
{
public:
    // Takes the state at construction, so it has to be created before the first setFilter; created
    // later, it would preserve the search filter instead of the original one.
    explicit TFilterKeeper(zapra::db::Dataset &table)
        : fTable(table), fFilter(table.filter()), fFiltered(table.isFiltered())
    {
    }
    // A destructor that lets an exception out ends the program, hence the catch around both calls.
    ~TFilterKeeper()
    {
        try {
            fTable.setFilter(fFilter);
            fTable.setFiltered(fFiltered);
        } catch (const std::exception &) {
            // Restoring a filter reads no database; nothing to report.
        }
    }
    // A copy would restore the filter a second time, possibly after someone else had set a new
    // one.
    TFilterKeeper(const TFilterKeeper &) = delete;
    TFilterKeeper &operator=(const TFilterKeeper &) = delete;

private:
    zapra::db::Dataset &fTable;
    zapra::db::Filter fFilter;
    bool fFiltered;
};

/// 0 means the current project.
qlonglong ProjectOf(std::uint64_t ProjectID)
{
    if (ProjectID == 0)
        return ZapraConfig().CurrentProject().GetProjectId();
    // The cast below would turn such an ID into a negative number. -1 is returned explicitly, so
    // the query runs normally and finds no rows.
    if (ProjectID > std::uint64_t(std::numeric_limits<qlonglong>::max()))
        return -1; // beyond every stored project: selects nothing
    return qlonglong(ProjectID);
}

int InteropBox(int (*box)(const QString &), const QString &text)
{
    // The setting is tested first, so with messages switched off the text is not even written to
    // the log. 1 is also the answer when a client call is running, which keeps callers independent
    // of the way taken.
    if (SkipInteropMessages())
        return 1;
    // A client waits for the answer and nobody may be at the server's
    // screen: the message goes to the log, the call goes on as after OK.
    if (com::ClientCallRunning()) {
        LogWriter().Log(QStringLiteral("MESSAGE : ") + text);
        return 1;
    }
    return box(text);
}

} // namespace

bool SkipInteropMessages()
{
    registry::TRegistry reg(registry::TRootKey::LocalMachine);
    // A missing or unreadable key means that messages are not suppressed, and nothing is logged
    // for it.
    if (!reg.KeyExists(AutomationMachineKey) || !reg.OpenKeyReadOnly(AutomationMachineKey))
        return false;
    // If the value cannot be read as a bool, the reason goes to the log, followed by three empty
    // lines, and messages stay switched on.
    try {
        return reg.ReadBool(QStringLiteral("ForceSkipAllInterOpMsgs"));
    } catch (const std::exception &e) {
        TLogWriter &log = LogWriter();
        log.Log(QString::fromUtf8(e.what()));
        for (int i = 0; i < 3; ++i)
            log.Log(QString());
        return false;
    }
}

int InteropErrorMsg(const QString &text)
{
    return InteropBox(&MsgErrorOk, text);
}

int InteropInfoMsg(const QString &text)
{
    return InteropBox(&MsgInfoOk, text);
}

int InteropWarningMsg(const QString &text)
{
    return InteropBox(&MsgWarningOk, text);
}

// Moves both building points into a frame around the pipe centre and judges them there: X tells
// how far a point is out of line, Y on which side of the pipe it lies and how far. The failure
// tests form one chain, so just the first that applies is reported. On success the points may have
// been exchanged, and callers must read them again from Data.
bool CheckConnectionGeometry(TSupportDataRec &Data, bool PipeIsHorizontal, const TVector4 &PipeXDir)
{
    // Height is set to 0, so everything is judged in plan: two points one above the other count as
    // identical.
    const auto planPoint = [](const TPointRec &p) { return TVector4{p.x, p.y, 0, 1}; };
    const TVector4 P1 = planPoint(Data.ConnectionPoints[0]);
    const TVector4 P2 = planPoint(Data.ConnectionPoints[1]);
    const TVector4 C = planPoint(Data.PipeCenterPoint);
    TVector4 s;
    if (PipeIsHorizontal) {
        s = TVector4{PipeXDir.X, PipeXDir.Y, 0, 1};
    } else {
        // A pipe that is not horizontal gives no usable plan direction, so the frame is taken from
        // the first point instead, as the cross product of the pipe axis and the direction between
        // that point and the centre. An axis pointing down is reversed first, so that both senses
        // of the same pipe give the same frame.
        TVector4 u;
        UnitDirection(P1, C, u);
        TVector4 up = PipeXDir;
        if (up.Z < 0)
            up = TVector4{-up.X, -up.Y, -up.Z, 1};
        CrossProduct(up, u, s);
    }
    TMatrix4 M;
    HorizontalFrameMatrix(C, s, M);
    TVector4 Q1;
    TVector4 Q2;
    MatrixTimesVector(M, P1, Q1);
    MatrixTimesVector(M, P2, Q2);
    // Zero when the points lie equally far on opposite sides. With Y of 500 and -480 the offset is
    // 20, which is accepted with a notice; 500 and -496 give 4, which is set to 0 and passes
    // silently; 500 and -300 give 200, which is refused. The variable is not local, so the value
    // outlasts the call, even a failed one.
    ConnectionOffset = Q1.Y + Q2.Y;
    if (std::abs(ConnectionOffset) < 10)
        ConnectionOffset = 0;
    const bool firstAside = std::abs(Q1.X) > 100;
    const bool secondAside = std::abs(Q2.X) > 100;
    QString failure;
    // Comes first because two nearly equal points would often fail a later test as well and get a
    // less fitting message. Points at (200, 0) and (210, 0) are called identical, not out of line.
    if (PointDistance(Q1, Q2) < 100)
        failure = QStringLiteral("ZAPRA: The 2 building connection points seems to be  identical (Impossible geometry) !");
    else if (firstAside && !secondAside)
        failure = QStringLiteral("ZAPRA: First building connection point is not in line with the pipe center point "
                                 "(Impossible geometry) !");
    else if (!firstAside && secondAside)
        failure = QStringLiteral("ZAPRA: Second building connection point is not in line with the pipe center point "
                                 "(Impossible geometry) !");
    else if (firstAside && secondAside)
        failure = QStringLiteral("ZAPRA: Both building connection points are not in line with the pipe center point "
                                 "(Impossible geometry) !");
    else if ((Q1.Y > 0 && Q2.Y > 0) || (Q1.Y < 0 && Q2.Y < 0))
        failure = QStringLiteral("ZAPRA: Both building connection points are on one side of the pipe (Impossible "
                                 "geometry) !");
    else if (std::abs(Q1.Y) < 1)
        failure = QStringLiteral("ZAPRA: First building connection point direct above the pipe (Impossible geometry)!");
    else if (std::abs(Q2.Y) < 1)
        failure = QStringLiteral("ZAPRA: Second building connection point direct above the pipe (Impossible geometry)!");
    else if (std::abs(ConnectionOffset) > 100)
        failure = QString::asprintf("ZAPRA: The pipe is not centered due to the building connection points (Offset = "
                                    "%.3fmm - Impossible geometry) !",
                                    std::abs(ConnectionOffset));
    // Nothing in Data has been changed up to here, so after a refusal the caller still has its
    // points in their original order.
    if (!failure.isEmpty()) {
        InteropErrorMsg(failure);
        return false;
    }
    if (ConnectionOffset != 0)
        InteropInfoMsg(QString::asprintf(
            "ZAPRA: The pipe is not exactly centered due to the building connection points (Offset = %.3f mm)!",
            std::abs(ConnectionOffset)));
    // After the tests the two Y values have opposite signs and are at least 1 in size, so this
    // condition means that the first point lies on the negative side. The exchange puts the
    // positive one first, and the structure details must move with their points.
    if (Q1.Y <= 0) {
        std::swap(Data.ConnectionPoints[0], Data.ConnectionPoints[1]);
        std::swap(Data.StructureDetails[0], Data.StructureDetails[1]);
    }
    return true;
}

void LogPartList(const ComPtr<IPartCollection> &Parts)
{
    if (!Parts || Parts->Get_ItemCount() < 1)
        return;
    // Captions, widths and cells run in parallel with 27 entries each: 9 leading columns, 12
    // coordinates and 6 measures. A new column needs an entry in all three, and the 27 in the loop
    // has to follow.
    static const char *const captions[] = {"No",    "PartNo", "I1",    "I2",    "I3",     "I4",       "I5",
                                           "I6",    "I7",     "xPos",  "yPos",  "zPos",   "xDirX",    "xDirY",
                                           "xDirZ", "yDirX",  "yDirY", "yDirZ", "zDirX",  "zDirY",    "zDirZ",
                                           "E_Dim", "Length", "Width", "DB Width", "Preset", "ActTrvl"};
    static const int widths[] = {3, 10, 2, 2, 2, 2, 2, 2, 2, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
                                 10, 10, 10, 10, 10, 10};
    // "%-3s %-10s %-2s ... %-2s      %-12s ...": one blank between the
    // columns, six after the seventh integer column.
    const auto line = [](const QStringList &cells) {
        QString text;
        for (int i = 0; i < 27; ++i) {
            if (i > 0)
                text += i == 9 ? QStringLiteral("      ") : QStringLiteral(" ");
            // Padding only, no cutting: a part number longer than 10 characters stays whole and
            // pushes the rest of its row to the right.
            text += cells.at(i).leftJustified(widths[i]);
        }
        return text;
    };
    QStringList header;
    for (const char *caption : captions)
        header << QString::fromLatin1(caption);
    TLogWriter &log = LogWriter();
    log.Log(line(header));
    const auto number = [](double value) { return QString::asprintf("%.3f", value); };
    for (int i = 0; i < Parts->Get_ItemCount(); ++i) {
        const ComPtr<IPart> part = Parts->Get_Item(i);
        const ComPtr<IPoint> at = part->Get_Position();
        const ComPtr<IPoint> xDir = part->Get_xDir();
        const ComPtr<IPoint> yDir = part->Get_yDir();
        const ComPtr<IPoint> zDir = part->Get_zDir();
        // A part that lacks one of these interfaces yields null, and its column then shows 0.000
        // (0 for the lug). A zero in the log can therefore mean either a real zero or a property
        // that does not exist.
        const auto width = com::QueryInterface<IPartWithWidth>(part);
        const auto length = com::QueryInterface<IPartWithLength>(part);
        const auto preset = com::QueryInterface<IPartWithPreset>(part);
        const auto travel = com::QueryInterface<IPartWithActTrvl>(part);
        const auto lug = com::QueryInterface<IPartWithBottomLug>(part);
        QStringList cells{QString::number(part->Get_No()),
                          part->Get_PartNo(),
                          QString::number(part->Get_Z3D_KIPP()),
                          QString::number(part->Get_Z3D_DREH90()),
                          QString::number(part->Get_Z3D_UANSCHL()),
                          QString::number(part->Get_Z3D_BRT()),
                          QString::number(part->Get_Z3D_LG()),
                          QString::number(static_cast<int>(part->Get_Z3D_ROHR())),
                          QString::number(lug && lug->Get_WithLug() ? 1 : 0)};
        // The sequence has to match the captions from xPos to zDirZ. A missing point still fills
        // its three cells with zeros, as otherwise the columns after it would shift.
        for (const ComPtr<IPoint> &p : {at, xDir, yDir, zDir})
            cells << number(p ? p->Get_X() : 0) << number(p ? p->Get_Y() : 0) << number(p ? p->Get_Z() : 0);
        cells << number(part->Get_E_Dim()) << number(length ? length->Get_Length() : 0)
              << number(width ? width->Get_Width() : 0) << number(width ? width->Get_DB_Width() : 0)
              << number(preset ? preset->Get_Preset() : 0) << number(travel ? travel->Get_ActTrvl() : 0);
        log.Log(line(cells));
    }
}

void LogSupportPartList(const ComPtr<ISupport> &Support)
{
    if (Support)
        LogPartList(Support->Get_PartList());
}

TApplication::TApplication() : TAutoObject(ZapraClassInfo(QStringLiteral("Application"))) {}

// The collection is emptied before the reference is dropped, so the points are let go even if
// someone else still holds the collection. The catch keeps an exception from leaving the
// destructor.
TApplication::~TApplication()
{
    try {
        if (fBuildingConnectionPoints)
            fBuildingConnectionPoints->Clear();
        fBuildingConnectionPoints.reset();
        fPipe.reset();
    } catch (const std::exception &) {
        // Letting go of a generation's objects never stops the destruction.
    }
}

// The base class is set up first, then the texts of this object are emptied.
void TApplication::Initialize()
{
    TAutoObject::Initialize();
    fProjectDirectory.clear();
    fZapraDrwNo.clear();
    fHangerMarkNo.clear();
}

// Number and text are stored together, so GetLastError cannot pair a new number with an old text.
void TApplication::SetError(int number, const QString &text)
{
    fErrorNo = number;
    fErrorStr = text;
}

// Returns the key of the one matching support, or 0 after storing error 2 or 3. It leaves its own
// filter on the table, so the caller must hold a TFilterKeeper around the call.
std::int64_t TApplication::SelectSupport(std::uint64_t ProjectID, const QString &HangerMarkNo,
                                         std::uint64_t ZapraDrwNo)
{
    zapra::db::Dataset &table = SupportTable();
    // The client's values are compared as values, never spliced into a
    // filter or statement text: a mark holding quotes or "%" matches only
    // itself.
    zapra::db::Filter selection = zapra::db::Filter::equals(QStringLiteral("K_PRJINF_ID"), ProjectOf(ProjectID));
    // An empty mark or a number of 0 adds no condition; when both are given, a row has to satisfy
    // both. With neither, the filter would cover the whole project, which is why the callers
    // refuse that case beforehand.
    if (!HangerMarkNo.isEmpty())
        selection = selection && zapra::db::Filter::equals(QStringLiteral("K_POS_NR"), HangerMarkNo);
    if (ZapraDrwNo != 0) {
        if (ZapraDrwNo > std::uint64_t(std::numeric_limits<qlonglong>::max())) {
            SetError(2, NotFoundText);
            return 0;
        }
        selection = selection && zapra::db::Filter::equals(QStringLiteral("K_F_NR_AUS"), qlonglong(ZapraDrwNo));
    }
    table.setFilter(selection);
    table.setFiltered(true);
    table.first();
    if (table.eof()) {
        SetError(2, NotFoundText);
        return 0;
    }
    // Stepping to a second row is enough to tell one match from several, without counting them.
    // The cursor then returns to the first row, because the key is read from the current one.
    table.next();
    if (!table.eof()) {
        SetError(3, NotUniqueText);
        return 0;
    }
    table.first();
    return table.value(QStringLiteral("K_F_NR_AUS")).toLongLong();
}

ComPtr<ISupport> TApplication::GetSupportDetails(std::uint64_t ProjectID, const QString &HangerMarkNo,
                                                 std::uint64_t ZapraDrwNo)
{
    if (HangerMarkNo.isEmpty() && ZapraDrwNo == 0) {
        SetError(1, NotSpecifiedText);
        return {};
    }
    // The inner block ends the keeper's life, so the table has its old filter back before the
    // support is read. The key is copied out because the table's position no longer belongs to the
    // search afterwards.
    std::int64_t key = 0;
    {
        TFilterKeeper keeper(SupportTable());
        key = SelectSupport(ProjectID, HangerMarkNo, ZapraDrwNo);
    }
    if (key == 0)
        return {};
    // The support is read and placed in a context of its own: the support
    // the program's windows show stays as it was.
    TCalcContext context;
    RunInContext(context, [key] {
        CurrentSupportKeyText = QString::number(key);
        // The record and its parts list read in one transaction: each read
        // alone would start and commit one of its own, and every commit is
        // a synchronous write of the project file.
        const TSupportReadRun reading;
        ReadSupportRecord();
        LoadPartList();
        ABHGLesen(KFields.K_A_NR);
        BuildPositionedPartList();
    });
    const ComPtr<IInternalSupport> support = Positioned().Support;
    if (!support)
        return {};
    return com::QueryInterface<ISupport>(support);
}

QString TApplication::Get_Version()
{
    return ProgramFileVersion();
}

// Lists every support of the project without storing an error number. The client's reference is
// assigned in the last step, so an exception on the way leaves it unchanged.
void TApplication::getDrawingList(std::uint64_t ProjectID, ComPtr<IDrawingList> &DrawingList)
{
    zapra::db::Dataset &table = SupportTable();
    TFilterKeeper keeper(table);
    const ComPtr<TDrawingList> list = com::CreateDirect<TDrawingList>();
    table.setFilter(zapra::db::Filter::equals(QStringLiteral("K_PRJINF_ID"), ProjectOf(ProjectID)));
    table.setFiltered(true);
    std::vector<std::pair<std::int64_t, QString>> rows;
    for (table.first(); !table.eof(); table.next()) {
        // Without the column's padding, as the support's own mark.
        QString mark = table.value(QStringLiteral("K_POS_NR")).toString();
        // Strips blanks at the end only: "H 12   " becomes "H 12", and a mark made up of blanks
        // becomes empty.
        while (mark.endsWith(u' '))
            mark.chop(1);
        rows.emplace_back(table.value(QStringLiteral("K_F_NR_AUS")).toLongLong(), mark);
    }
    // The table has no order of its own: the list goes by support key.
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[key, mark] : rows)
        list->AddItem(mark, DrawingNumberFromKey(key), std::uint64_t(key));
    DrawingList = com::QueryInterface<IDrawingList>(list);
}

void TApplication::GetLastError(std::int32_t &ErrorNo, QString &ErrorMsg)
{
    ErrorNo = fErrorNo;
    ErrorMsg = fErrorStr;
}

// Uses the same search as GetSupportDetails, so an ambiguous request deletes nothing and returns
// 3.
std::int32_t TApplication::DeleteSupport(std::uint64_t ProjectID, const QString &HangerMarkNo,
                                         std::uint64_t ZapraDrwNo)
{
    if (HangerMarkNo.isEmpty() && ZapraDrwNo == 0) {
        SetError(1, NotSpecifiedText);
        return 1;
    }
    std::int64_t key = 0;
    {
        TFilterKeeper keeper(SupportTable());
        key = SelectSupport(ProjectID, HangerMarkNo, ZapraDrwNo);
    }
    // SelectSupport has just stored the reason, so fErrorNo is 2 or 3 here and belongs to this
    // call.
    if (key == 0)
        return fErrorNo;
    // Exactly the one support found, with its parts list and extra items, in
    // one transaction.
    QString error;
    // The leading :: is needed because inside the class the plain name finds this method, which
    // hides the global function that does the deleting.
    if (!::DeleteSupport(key, &error)) {
        SetError(99, error);
        return 99;
    }
    return 0;
}

} // namespace zapra::ole
