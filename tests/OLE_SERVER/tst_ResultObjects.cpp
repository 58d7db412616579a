// The support result and the client's support input data, the drawing
// lists, and every creatable class made and released through its factory.
#include "AutomationFixture.h"

#include "OLE_SERVER/DrawingListItem_def.h"
#include "OLE_SERVER/DrawingList_def.h"
#include "OLE_SERVER/SupportInputData_def.h"
#include "OLE_SERVER/point_def.h"
#include "OLE_SERVER/support_def.h"
#include "platform/com/ClassFactory.h"

#include <map>

using namespace zapra;
using namespace zapra::com;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

// The shared automation fixture is enough here; the tests keep their objects in local references
// and so control the moment of release themselves.
class ResultObjects : public AutomationTest
{
};

// A snapshot by name, since the set of counters may grow while objects are being made.
std::map<QString, int> AllCounters()
{
    std::map<QString, int> counts;
    for (const QString &name : CounterNames())
        counts[name] = CounterValue(name);
    return counts;
}

} // namespace

TEST_F(ResultObjects, ASupportKeepsItsSubObjectsAndReadsBackWhatTheServerSet)
{
    SetLogSettings(QStringLiteral("100"), TempPath(QStringLiteral("support.log")), QStringLiteral("1"));
    ole::RestartLogWriter();
    // The base for the live count. The inner scope that follows ends the support's life before the
    // counter and the destroy messages are checked.
    const int live = TComServer::Instance().LiveObjectCount();
    {
        const ComPtr<TSupport> support = CreateDirect<TSupport>();
        EXPECT_EQ(CounterValue(QStringLiteral("Support counter")), 1);
        const ComPtr<IPartCollection> parts = support->Get_PartList();
        // A second read must give the same object, not a fresh one, or what a caller adds to the
        // list would be lost to the next reader.
        EXPECT_TRUE(SameObject(parts, support->Get_PartList()));
        EXPECT_EQ(parts->Get_ItemCount(), 0);
        EXPECT_TRUE(SameObject(support->Get_Pipe(), support->Get_Pipe()));
        EXPECT_TRUE(SameObject(support->Get_InternalHeights(), support->Get_InternalHeights()));
        // Objects made with CreateDirect do not enter the server's live count, and neither do the
        // sub-objects the support makes for itself.
        EXPECT_EQ(TComServer::Instance().LiveObjectCount(), live) << "sub-objects made directly";
        EXPECT_FALSE(support->Get_zDirection()) << "none until the server sets it";

        // Values are set through the internal interface and mostly read back by name through
        // dispatch, so each check covers the setter and the published property together.
        const ComPtr<IInternalSupport> internal = QueryInterface<IInternalSupport>(support);
        ASSERT_TRUE(internal);
        // The blanks on both sides are part of the value and must come back untrimmed.
        internal->SetHangerMarkNo(QStringLiteral(" H-1 "));
        internal->SetZapraDrwNo(16000003000001LL);
        internal->SetPresetLoad(4.25);
        internal->SetDYN_BLOCKPOS(-3);
        internal->SetInputLoadIsHotLoad(true);
        // The local reference ends with this statement, so the later read succeeds only if the
        // support holds its own.
        internal->SetzDirection(CreateDirect<TPoint>());
        EXPECT_EQ(DispGet(support.get(), QStringLiteral("HangerMarkNo")).Value.toString(), QStringLiteral(" H-1 "));
        EXPECT_EQ(DispGet(support.get(), QStringLiteral("ZapraDrwNo")).Value.toLongLong(), 16000003000001LL);
        // PresetLoad answers its own dispatch identifier, 208.
        EXPECT_EQ(DispatchInvoke(support.get(), 208, DispatchPropertyGet).Value.toDouble(), 4.25);
        EXPECT_EQ(DispGet(support.get(), QStringLiteral("DYN_BLOCKPOS")).Value.toDouble(), -3);
        EXPECT_TRUE(DispGet(support.get(), QStringLiteral("InputLoadIsHotLoad")).Value.toBool());
        EXPECT_TRUE(support->Get_zDirection());
    }
    EXPECT_EQ(CounterValue(QStringLiteral("Support counter")), 0);
    QStringList supportLines;
    for (const QString &m : Messages(DecodedLines(TempPath(QStringLiteral("support.log")))))
        if (m.startsWith(QLatin1String("TSupport.")))
            supportLines << m;
    // The whole list is compared, so the order matters: part list, internal heights and pipe are
    // let go first, and the counter falls last. Any further message starting with "TSupport."
    // would fail the test as well.
    EXPECT_EQ(supportLines, (QStringList{QStringLiteral("TSupport.Initialize - Support counter = 1"),
                                         QStringLiteral("TSupport.Destroy"),
                                         QStringLiteral("TSupport.Destroy: Set fPartList to Nil"),
                                         QStringLiteral("TSupport.Destroy: Set fInternalHeights to Nil"),
                                         QStringLiteral("TSupport.Destroy: Set fPipe to Nil"),
                                         QStringLiteral("TSupport.Destroy - Support counter = 0")}));
}

TEST_F(ResultObjects, AClientsSupportHasNoDirectionAndItsInputDataKeepsWhatWasWritten)
{
    const TUnknownRef support = CreateComObject(CLASS_Support);
    // An unset object property is a successful read holding an empty reference, not an error;
    // clients have to test the reference and not only the result code.
    const TDispResult direction = DispGet(support.get(), QStringLiteral("zDirection"));
    EXPECT_TRUE(direction.Ok());
    EXPECT_FALSE(direction.Value.value<TUnknownRef>()) << "a client-made support has no direction";

    // Made through the class identifier as a client would do it, then used by property name only.
    const TUnknownRef input = CreateComObject(CLASS_SupportInputData);
    EXPECT_EQ(CounterValue(QStringLiteral("SupportInpitData counter")), 1);
    EXPECT_FALSE(DispGet(input.get(), QStringLiteral("Pipe")).Value.value<TUnknownRef>()) << "none when unset";
    EXPECT_FALSE(DispGet(input.get(), QStringLiteral("SupportxDirection")).Value.value<TUnknownRef>());
    // The project written is the project read (the generation uses it).
    EXPECT_TRUE(DispPut(input.get(), QStringLiteral("ProjectID"), QVariant(qulonglong(42))).Ok());
    EXPECT_EQ(DispGet(input.get(), QStringLiteral("ProjectID")).Value.toULongLong(), 42u);
    // References are kept as they are, the client's own object.
    const TUnknownRef pipe = CreateComObject(CLASS_Pipe);
    EXPECT_TRUE(DispPut(input.get(), QStringLiteral("Pipe"), QVariant::fromValue(pipe)).Ok());
    EXPECT_TRUE(SameObject(DispGet(input.get(), QStringLiteral("Pipe")).Value.value<TUnknownRef>(), pipe));
    EXPECT_TRUE(DispPut(input.get(), QStringLiteral("HangerMarkNo"), QStringLiteral(" H-7 ")).Ok());
    EXPECT_EQ(DispGet(input.get(), QStringLiteral("HangerMarkNo")).Value.toString(), QStringLiteral(" H-7 "));
}

// Valid indexes run from 0 to Count - 1. Index 0 of the empty list and index 2 of a list of two
// are the first ones outside, and both give the same range message.
TEST_F(ResultObjects, ADrawingListHoldsItsItemsAsAddedAndRefusesIndexesOutside)
{
    const ComPtr<TDrawingList> list = CreateDirect<TDrawingList>();
    EXPECT_EQ(list->Get_Count(), 0);
    // Read through dispatch, so the range error arrives as a code and a description in the result.
    const TDispResult empty = DispGet(list.get(), QStringLiteral("Items"), {0});
    EXPECT_EQ(empty.Code, E_UNEXPECTED);
    EXPECT_EQ(empty.Description, QStringLiteral("Argument außerhalb des Bereichs"));

    list->AddItem(QStringLiteral(" H-1 "), QStringLiteral(" 16-3-1 "), 16000003000001ULL);
    // An empty hanger mark is accepted and still takes up a row of its own.
    list->AddItem(QString(), QStringLiteral("16-3-2"), 16000003000002ULL);
    // The call must leave the list alone: the count of 2 is checked directly after it.
    list->Reserved();
    ASSERT_EQ(list->Get_Count(), 2);
    // This reference keeps the item alive past the Clear below, where its text is read once more.
    const ComPtr<IDrawingListItem> first = list->Get_Items(0);
    EXPECT_EQ(first->Get_HangerMark(), QStringLiteral(" H-1 ")) << "not trimmed";
    EXPECT_EQ(first->Get_ZapraDrwNoStr(), QStringLiteral(" 16-3-1 "));
    EXPECT_EQ(first->Get_ZapraDrwNoInt(), 16000003000001ULL);
    EXPECT_EQ(list->Get_Items(1)->Get_HangerMark(), QString());
    EXPECT_EQ(DispGet(list.get(), QStringLiteral("Items"), {2}).Description,
              QStringLiteral("Argument außerhalb des Bereichs"));
    // The refused read has not changed the list.
    EXPECT_EQ(list->Get_Count(), 2);

    list->Clear();
    EXPECT_EQ(list->Get_Count(), 0);
    EXPECT_EQ(first->Get_ZapraDrwNoStr(), QStringLiteral(" 16-3-1 ")) << "an item still held keeps its values";
}

// Each class goes through the same cycle: create, read its plain properties, release, compare the
// live count. The named counters are compared once at the end, so an object left over by any class
// shows up there.
TEST_F(ResultObjects, EveryCreatableClassMadeAndReleasedLeavesTheCountsWhereTheyWere)
{
    // Every coclass has its factory.
    for (const TCoClassDesc &coClass : ZAPRA2020().CoClasses())
        EXPECT_TRUE(TComServer::Instance().FindFactory(coClass.Clsid)) << coClass.Name.toStdString();
    // Both baselines are taken before the first object is made.
    const int live = TComServer::Instance().LiveObjectCount();
    const std::map<QString, int> before = AllCounters();
    for (const TCoClassDesc &coClass : ZAPRA2020().CoClasses()) {
        // A missing factory has already been reported by the loop above; skipping the class lets
        // the remaining ones still be tested.
        if (!TComServer::Instance().FindFactory(coClass.Clsid))
            continue;
        // Not const, because the reference is reset inside the loop before the live count is
        // compared.
        TUnknownRef object = CreateComObject(coClass.Clsid);
        // Counted; a coordinate system's points are made through the runtime too.
        EXPECT_GE(TComServer::Instance().LiveObjectCount(), live + 1) << coClass.Name.toStdString();
        // Read every property once, so that objects made on first read come and go too.
        for (const TMemberDesc &m : QueryInterface<IDispatch>(object)->GetTypeInfo()->Members)
            if (m.Access != TAccess::Method && m.Params.isEmpty())
                DispGet(object.get(), m.Name);
        object.reset();
        EXPECT_EQ(TComServer::Instance().LiveObjectCount(), live) << coClass.Name.toStdString();
    }
    // A counter that first appeared during the loop has no earlier value and is expected to be at
    // 0.
    for (const auto &[name, count] : AllCounters())
        EXPECT_EQ(count, before.count(name) ? before.at(name) : 0) << name.toStdString();
}
