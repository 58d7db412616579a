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
#include "platform/db/Filter.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zapra::ole {

namespace {

const QString NotSpecifiedText = QStringLiteral("Hanger mark and ZAPRA drawing number not specified!");
const QString NotFoundText = QStringLiteral("Drawing can't be found!");
const QString NotUniqueText = QStringLiteral("Drawing can't be uniquely identified (more than one drawing found)!");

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
    explicit TFilterKeeper(zapra::db::Dataset &table)
        : fTable(table), fFilter(table.filter()), fFiltered(table.isFiltered())
    {
    }
    ~TFilterKeeper()
    {
        try {
            fTable.setFilter(fFilter);
            fTable.setFiltered(fFiltered);
        } catch (const std::exception &) {
            // Restoring a filter reads no database; nothing to report.
        }
    }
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
    if (ProjectID > std::uint64_t(std::numeric_limits<qlonglong>::max()))
        return -1; // beyond every stored project: selects nothing
    return qlonglong(ProjectID);
}

int InteropBox(int (*box)(const QString &), const QString &text)
{
    if (SkipInteropMessages())
        return 1;
    return box(text);
}

} // namespace

bool SkipInteropMessages()
{
    registry::TRegistry reg(registry::TRootKey::LocalMachine);
    if (!reg.KeyExists(AutomationMachineKey) || !reg.OpenKeyReadOnly(AutomationMachineKey))
        return false;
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

TApplication::TApplication() : TAutoObject(ZapraClassInfo(QStringLiteral("Application"))) {}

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

void TApplication::Initialize()
{
    TAutoObject::Initialize();
    fProjectDirectory.clear();
    fZapraDrwNo.clear();
    fHangerMarkNo.clear();
}

void TApplication::SetError(int number, const QString &text)
{
    fErrorNo = number;
    fErrorStr = text;
}

std::int64_t TApplication::SelectSupport(std::uint64_t ProjectID, const QString &HangerMarkNo,
                                         std::uint64_t ZapraDrwNo)
{
    zapra::db::Dataset &table = SupportTable();
    // The client's values are compared as values, never spliced into a
    // filter or statement text: a mark holding quotes or "%" matches only
    // itself.
    zapra::db::Filter selection = zapra::db::Filter::equals(QStringLiteral("K_PRJINF_ID"), ProjectOf(ProjectID));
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

void TApplication::getDrawingList(std::uint64_t ProjectID, ComPtr<IDrawingList> &DrawingList)
{
    zapra::db::Dataset &table = SupportTable();
    TFilterKeeper keeper(table);
    const ComPtr<TDrawingList> list = com::CreateDirect<TDrawingList>();
    table.setFilter(zapra::db::Filter::equals(QStringLiteral("K_PRJINF_ID"), ProjectOf(ProjectID)));
    table.setFiltered(true);
    std::vector<std::pair<std::int64_t, QString>> rows;
    for (table.first(); !table.eof(); table.next())
        rows.emplace_back(table.value(QStringLiteral("K_F_NR_AUS")).toLongLong(),
                          table.value(QStringLiteral("K_POS_NR")).toString());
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

ComPtr<ISupport> TApplication::GenerateSupport(const QVariant &)
{
    throw std::runtime_error("GenerateSupport is not available in this build of the automation server");
}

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
    if (key == 0)
        return fErrorNo;
    // Exactly the one support found, with its parts list and extra items, in
    // one transaction.
    QString error;
    if (!::DeleteSupport(key, &error)) {
        SetError(99, error);
        return 99;
    }
    return 0;
}

} // namespace zapra::ole
