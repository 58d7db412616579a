// Geometry objects: points, coordinate systems, connection points and their
// collection, pipes, height lists, building connection points and degrees of
// freedom, through their factories and by dispatch.
#include "AutomationFixture.h"

#include "OLE_SERVER/BuildingConnectionPoint_def.h"
#include "OLE_SERVER/ConnectionPointCollection_def.h"
#include "OLE_SERVER/CoorSys_def.h"
#include "OLE_SERVER/DegreeOfFreedom_def.h"
#include "OLE_SERVER/pipe_def.h"
#include "OLE_SERVER/point_def.h"
#include "OLE_SERVER/SupportHeightCollection_def.h"
#include "platform/com/ClassFactory.h"

#include <map>

using namespace zapra::com;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

// Tests the geometry objects of the automation server on two levels: what their properties and
// methods return, by typed interface and by dispatch, and what creation and destruction leave in
// the counters, the live object count and the log. The fixture notes live objects and class
// counters at the start, so a test can compare with them once its objects are gone. RefOf and
// ExpectAxes turn dispatch results and coordinate systems into something comparable. Tests on
// lifetimes keep their references in an inner block, since the release at its end is what they
// examine.
const QStringList CounterNamesOfThisPart{"Point counter",
                                         "Co-ordinate system counter",
                                         "ConnectionPoint counter",
                                         "ConnectionPointCollection counter",
                                         "Pipe counter",
                                         "SupportHeightCollection counter",
                                         "Degree Of Freedom counter"};

// Reads the seven counters by name into a map, so a whole state can be compared with one ==; a
// test that expects a change adds it to a copy of the starting map.
std::map<QString, int> Counts()
{
    std::map<QString, int> counts;
    for (const QString &name : CounterNamesOfThisPart)
        counts[name] = CounterValue(name);
    return counts;
}

struct TAxes
{
    double v[9];
};

// Flattens the system to nine numbers in the order x, y and z direction, each with its X, Y and Z.
// For unit axes this gives 1 0 0, 0 1 0, 0 0 1.
TAxes AxesOf(const ComPtr<ICoorSys> &system)
{
    const ComPtr<IPoint> x = system->Get_xDir(), y = system->Get_yDir(), z = system->Get_zDir();
    return {{x->Get_X(), x->Get_Y(), x->Get_Z(), y->Get_X(), y->Get_Y(), y->Get_Z(), z->Get_X(), z->Get_Y(), z->Get_Z()}};
}

// Compares exactly, without a tolerance, since the tests use values that are stored as given. A
// null system ends this helper through ASSERT_TRUE, but the calling test goes on. The list must
// not hold more than nine values, the size of v; with fewer, the rest stays unchecked.
void ExpectAxes(const ComPtr<ICoorSys> &system, std::initializer_list<double> expected)
{
    ASSERT_TRUE(system);
    const TAxes axes = AxesOf(system);
    int i = 0;
    for (double e : expected) {
        EXPECT_EQ(axes.v[i], e) << "component " << i;
        ++i;
    }
}

// Yields an empty reference when the result holds no object reference, such as an invalid value.
TUnknownRef RefOf(const TDispResult &r)
{
    return r.Value.value<TUnknownRef>();
}

/// A client's point whose last release fails.
class TFailingPoint : public TPoint
{
public:
    // The throw comes after the base class has released: with the last reference the object is
    // gone by then, so the code looks at the local left and touches no member. The caller sees an
    // exception although the point has already been counted out.
    std::uint32_t Release() override
    {
        const std::uint32_t left = TPoint::Release();
        if (left == 0)
            throw std::runtime_error("release of the movement failed");
        return left;
    }
};

// The baselines are taken last in SetUp, so whatever is alive at that time is left out of Live()
// and of the counter comparisons.
class Geometry : public AutomationTest
{
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        fLog = TempPath(QStringLiteral("geometry.log"));
        SetLogSettings(QStringLiteral("100"), fLog, QStringLiteral("1"));
        zapra::ole::RestartLogWriter();
        fLiveAtStart = TComServer::Instance().LiveObjectCount();
        fCountsAtStart = Counts();
    }
    /// Messages written since the banner.
    QStringList LoggedMessages() { return Messages(DecodedLines(fLog)).mid(10); }
    int Live() const { return TComServer::Instance().LiveObjectCount() - fLiveAtStart; }

    QString fLog;
    int fLiveAtStart = 0;
    std::map<QString, int> fCountsAtStart;
};

TEST_F(Geometry, EachClassAnswersOnlyWhatItDeclares)
{
    // refuses lists interfaces that the members alone might suggest: a pipe has the members of
    // IConnectionPoint, yet does not answer to that interface, while a building connection point
    // does.
    struct Row
    {
        const char *coClass;
        QUuid clsid;
        QList<QUuid> answers;
        QList<QUuid> refuses;
    } rows[] = {
        {"Point", CLASS_Point, {IPoint::IID}, {IConnectionPoint::IID, ICoorSys::IID}},
        {"CoorSys", CLASS_CoorSys, {ICoorSys::IID}, {IPoint::IID, IPart::IID}},
        {"ConnectionPoint", CLASS_ConnectionPoint, {IConnectionPoint::IID}, {IPoint::IID, IBuildingConnectionPoint::IID}},
        {"BuildingConnectionPoint",
         CLASS_BuildingConnectionPoint,
         {IBuildingConnectionPoint::IID, IConnectionPoint::IID},
         {IPoint::IID}},
        {"Pipe", CLASS_Pipe, {IPipe::IID}, {IConnectionPoint::IID, IPoint::IID}},
        {"ConnectionPointCollection", CLASS_ConnectionPointCollection, {IConnectionPointCollection::IID}, {IPoint::IID}},
        {"SupportHeightCollection", CLASS_SupportHeightCollection, {ISupportHeightCollection::IID}, {IPoint::IID}},
        {"DegreeOfFreedom", CLASS_DegreeOfFreedom, {IDegreeOfFreedom::IID}, {IPoint::IID}},
    };
    for (const Row &r : rows) {
        const TUnknownRef object = CreateComObject(r.clsid);
        for (const QUuid &iid : r.answers + QList<QUuid>{IUnknown::IID, IDispatch::IID, ISupportErrorInfo::IID,
                                                         IProvideClassInfo::IID}) {
            IUnknown *out = nullptr;
            EXPECT_EQ(object->QueryInterface(iid, &out), S_OK) << r.coClass << " " << iid.toString().toStdString();
            // A successful query hands out a counted reference, which has to be released here or
            // the object would outlive the loop.
            if (out)
                out->Release();
        }
        for (const QUuid &iid : r.refuses) {
            IUnknown *out = nullptr;
            EXPECT_EQ(object->QueryInterface(iid, &out), E_NOINTERFACE) << r.coClass << " " << iid.toString().toStdString();
        }
        EXPECT_EQ(QueryInterface<IProvideClassInfo>(object)->GetClassInfo()->Name, QString::fromLatin1(r.coClass));
    }
    // Calls through IPipe reach the members of IConnectionPoint and IPoint.
    const TUnknownRef pipe = CreateComObject(CLASS_Pipe);
    ASSERT_TRUE(DispPut(pipe.get(), QStringLiteral("x"), 4.5).Ok());
    EXPECT_EQ(QueryInterface<IPipe>(pipe)->Get_X(), 4.5);
    EXPECT_TRUE(DispGet(pipe.get(), QStringLiteral("Orientation")).Ok());
}

TEST_F(Geometry, NewObjectsStartAsDocumented)
{
    const ComPtr<IConnectionPoint> point = CreateComObject<IConnectionPoint>(CLASS_ConnectionPoint);
    EXPECT_EQ(point->Get_X(), 0);
    // A new connection point starts with unit axes, a coordinate system made on its own with zeros
    // in all nine components.
    ExpectAxes(point->Get_Orientation(), {1, 0, 0, 0, 1, 0, 0, 0, 1});

    const ComPtr<ICoorSys> system = CreateComObject<ICoorSys>(CLASS_CoorSys);
    ExpectAxes(system, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The system returns its own point object, not a copy, so Set_Z through one reference changes
    // what the next read sees.
    EXPECT_TRUE(SameObject(system->Get_xDir(), system->Get_xDir()));
    system->Get_yDir()->Set_Z(3); // written through the point, seen by the system
    EXPECT_EQ(system->Get_yDir()->Get_Z(), 3);

    const TUnknownRef pipe = CreateComObject(CLASS_Pipe);
    // An unset value is an invalid variant and thereby differs from a stored 0; IsHotLoad has no
    // such state and starts as false.
    for (const char *name : {"Diameter", "Temperature", "Insulation", "Load"})
        EXPECT_FALSE(DispGet(pipe.get(), QString::fromLatin1(name)).Value.isValid()) << name;
    EXPECT_EQ(DispGet(pipe.get(), QStringLiteral("IsHotLoad")).Value, QVariant(false));
    // The first read makes the orientation, as the log line below shows, and the pipe keeps it:
    // the typed read that follows returns the same object.
    const ComPtr<ICoorSys> orientation = QueryInterface<ICoorSys>(RefOf(DispGet(pipe.get(), QStringLiteral("Orientation"))));
    ExpectAxes(orientation, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(SameObject(orientation, QueryInterface<IPipe>(pipe)->Get_Orientation()));
    EXPECT_TRUE(LoggedMessages().contains(QStringLiteral("TPipe.Get_Orientation - TCoorSys.Create")));

    // A connection point whose orientation the client emptied makes a new one
    // (axes 0) on the next read.
    point->Set_Orientation(nullptr);
    ExpectAxes(point->Get_Orientation(), {0, 0, 0, 0, 0, 0, 0, 0, 0});
}

TEST_F(Geometry, SubObjectsKeepTheirIdentityAndReferencesAreShared)
{
    const TUnknownRef pipe = CreateComObject(CLASS_Pipe);
    const TUnknownRef first = RefOf(DispGet(pipe.get(), QStringLiteral("Movement")));
    // Identifier 8 is the dispatch number of Movement, so access by name and access by number must
    // lead to one object.
    const TUnknownRef second = RefOf(DispatchInvoke(pipe.get(), 8, DispatchPropertyGet));
    EXPECT_TRUE(SameObject(first, second));
    ASSERT_TRUE(DispPut(first.get(), QStringLiteral("X"), 12.5).Ok());
    EXPECT_EQ(DispGet(RefOf(DispGet(pipe.get(), QStringLiteral("movement"))).get(), QStringLiteral("x")).Value,
              QVariant(12.5));

    // A client's own point is stored as that object.
    const ComPtr<IPoint> own = CreateComObject<IPoint>(CLASS_Point);
    ASSERT_TRUE(DispPut(pipe.get(), QStringLiteral("Movement"), QVariant::fromValue(TUnknownRef(own.get()))).Ok());
    own->Set_Y(-4);
    EXPECT_EQ(QueryInterface<IPipe>(pipe)->Get_Movement()->Get_Y(), -4);
    EXPECT_TRUE(SameObject(own, QueryInterface<IPipe>(pipe)->Get_Movement()));

    const TUnknownRef dof = CreateComObject(CLASS_DegreeOfFreedom);
    for (const char *name : {"Translation", "Rotation"}) {
        const TUnknownRef a = RefOf(DispGet(dof.get(), QString::fromLatin1(name)));
        const TUnknownRef b = RefOf(DispGet(dof.get(), QString::fromLatin1(name).toUpper()));
        // Without the test of a, two empty references could count as the same object and the
        // comparison would prove nothing.
        EXPECT_TRUE(a && SameObject(a, b)) << name;
    }
}

TEST_F(Geometry, ConnectionPointCollectionEditsAndIndexErrors)
{
    const TUnknownRef list = CreateComObject(CLASS_ConnectionPointCollection);
    ASSERT_TRUE(DispCall(list.get(), QStringLiteral("Add"), {10, 20, 30}).Ok());
    // Twelve numbers: the position 1, 2, 3, then the x, y and z direction in turn. The directions
    // 0 1 0, -1 0 0 and 0 0 1 are a quarter turn about z, so a mixed-up axis or sign would show in
    // the check below.
    ASSERT_TRUE(DispCall(list.get(), QStringLiteral("AddWithOri"), {1, 2, 3, 0, 1, 0, -1, 0, 0, 0, 0, 1}).Ok());
    EXPECT_EQ(DispGet(list.get(), QStringLiteral("ItemCount")).Value, QVariant(2));
    const ComPtr<IConnectionPoint> added =
        QueryInterface<IConnectionPoint>(RefOf(DispGet(list.get(), QStringLiteral("Item"), {1})));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Get_X(), 1);
    EXPECT_EQ(added->Get_Y(), 2);
    EXPECT_EQ(added->Get_Z(), 3);
    ExpectAxes(added->Get_Orientation(), {0, 1, 0, -1, 0, 0, 0, 0, 1});
    ExpectAxes(QueryInterface<IConnectionPoint>(RefOf(DispGet(list.get(), QStringLiteral("Item"), {0})))->Get_Orientation(),
               {1, 0, 0, 0, 1, 0, 0, 0, 1});

    // A client's point is the entry itself; an empty reference is an entry.
    const ComPtr<IConnectionPoint> own = CreateComObject<IConnectionPoint>(CLASS_ConnectionPoint);
    ASSERT_TRUE(DispCall(list.get(), QStringLiteral("AddPoint"), {QVariant::fromValue(TUnknownRef(own.get()))}).Ok());
    own->Set_X(77);
    const TUnknownRef third = RefOf(DispGet(list.get(), QStringLiteral("Item"), {2}));
    EXPECT_TRUE(SameObject(third, own));
    EXPECT_EQ(DispGet(third.get(), QStringLiteral("X")).Value, QVariant(77.0));
    ASSERT_TRUE(DispCall(list.get(), QStringLiteral("AddPoint"), {QVariant()}).Ok());
    EXPECT_EQ(DispGet(list.get(), QStringLiteral("ItemCount")).Value, QVariant(4));
    // An empty entry is not an error: the call succeeds and returns an empty reference, whereas an
    // index past the end fails.
    const TDispResult empty = DispGet(list.get(), QStringLiteral("Item"), {3});
    ASSERT_TRUE(empty.Ok());
    EXPECT_FALSE(RefOf(empty));

    // A pipe is no connection point.
    const TUnknownRef pipe = CreateComObject(CLASS_Pipe);
    EXPECT_EQ(DispCall(list.get(), QStringLiteral("AddPoint"), {QVariant::fromValue(pipe)}).Code, DISP_E_TYPEMISMATCH);

    // With four entries the valid indexes are 0 to 3, so -1 and 4 are the nearest wrong ones on
    // either side. The count is read again after each row, since a refused call must not change
    // the list.
    struct Row
    {
        const char *member;
        int flags;
        int index;
    } rows[] = {{"Delete", DispatchMethod, -1},
                {"Delete", DispatchMethod, 4},
                {"Item", DispatchPropertyGet, -1},
                {"Item", DispatchPropertyGet, 4}};
    for (const Row &r : rows) {
        const TDispResult res = DispatchInvoke(list.get(), QString::fromLatin1(r.member), r.flags, {r.index});
        EXPECT_EQ(res.Code, E_UNEXPECTED) << r.member << r.index;
        EXPECT_EQ(res.Description, QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(r.index));
        EXPECT_EQ(DispGet(list.get(), QStringLiteral("ItemCount")).Value, QVariant(4));
    }
    ASSERT_TRUE(DispCall(list.get(), QStringLiteral("Delete"), {0}).Ok());
    EXPECT_TRUE(SameObject(RefOf(DispGet(list.get(), QStringLiteral("Item"), {0})), added));
    ASSERT_TRUE(DispCall(list.get(), QStringLiteral("Clear")).Ok());
    EXPECT_EQ(DispGet(list.get(), QStringLiteral("ItemCount")).Value, QVariant(0));
    EXPECT_EQ(own->Get_X(), 77); // still alive: the client holds it
}

TEST_F(Geometry, FailingCreationFailsTheCallAndAddsNothing)
{
    const TUnknownRef list = CreateComObject(CLASS_ConnectionPointCollection);
    // The factory returned here is kept so that it can be registered again; without it, later
    // creations of the class would fail, in this test and in others run after it in the same
    // process.
    const auto removed = TComServer::Instance().UnregisterFactory(CLASS_ConnectionPoint);
    ASSERT_TRUE(removed);
    const TDispResult add = DispCall(list.get(), QStringLiteral("Add"), {1, 2, 3});
    const TDispResult addWithOri = DispCall(list.get(), QStringLiteral("AddWithOri"), {1, 2, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    // Registered again before the results are checked: the next part needs the connection point
    // factory in place, so that its failure comes from the missing point factory alone.
    TComServer::Instance().RegisterFactory(removed);
    EXPECT_EQ(add.Code, REGDB_E_CLASSNOTREG);
    EXPECT_EQ(add.Description, QStringLiteral("Class not registered"));
    EXPECT_EQ(addWithOri.Code, REGDB_E_CLASSNOTREG);
    EXPECT_EQ(DispGet(list.get(), QStringLiteral("ItemCount")).Value, QVariant(0));

    // A connection point whose points cannot be made is not made at all, and
    // leaves no live object or count behind.
    const auto points = TComServer::Instance().UnregisterFactory(CLASS_Point);
    const TDispResult nested = DispCall(list.get(), QStringLiteral("Add"), {1, 2, 3});
    TComServer::Instance().RegisterFactory(points);
    EXPECT_EQ(nested.Code, REGDB_E_CLASSNOTREG);
    EXPECT_EQ(DispGet(list.get(), QStringLiteral("ItemCount")).Value, QVariant(0));
    // The list itself is the one object left, and its counter the one that rose; a half-made
    // connection point would show as an extra object or count.
    EXPECT_EQ(Live(), 1);
    std::map<QString, int> expected = fCountsAtStart;
    expected[QStringLiteral("ConnectionPointCollection counter")] += 1;
    EXPECT_EQ(Counts(), expected);
}

TEST_F(Geometry, PipeValuesAreKeptAsGiven)
{
    const TUnknownRef pipe = CreateComObject(CLASS_Pipe);
    // Diameter is written three times, as text, as an invalid value and as a number, so each value
    // must fully replace the one before, including its type.
    struct Row
    {
        const char *name;
        std::int32_t dispId;
        QVariant value;
    } rows[] = {
        {"Diameter", 5, QStringLiteral("114.3")}, {"Diameter", 5, QVariant()},  {"Diameter", 5, 114.3},
        {"Temperature", 6, 350},                  {"Insulation", 7, QStringLiteral("")},
        {"Load", 9, QVariant(qlonglong(12))},     {"Load", 9, true},
    };
    for (const Row &r : rows) {
        ASSERT_TRUE(DispPut(pipe.get(), QString::fromLatin1(r.name), r.value).Ok()) << r.name;
        const TDispResult byName = DispGet(pipe.get(), QString::fromLatin1(r.name).toLower());
        const TDispResult byId = DispatchInvoke(pipe.get(), r.dispId, DispatchPropertyGet);
        EXPECT_EQ(byName.Value, r.value) << r.name;
        // QVariant compares numbers by value, so 12 as qlonglong equals 12 as int; the type has to
        // be compared on its own.
        EXPECT_EQ(byName.Value.metaType(), r.value.metaType()) << r.name; // a text stays a text
        EXPECT_EQ(byId.Value, byName.Value);
    }
    // X by name and by identifier.
    ASSERT_TRUE(DispatchInvoke(pipe.get(), 1, DispatchPropertyPut, {QStringLiteral("12.5")}).Ok());
    // Unlike Diameter, X has a number type, so the text 12.5 was converted and comes back as a
    // double.
    EXPECT_EQ(DispGet(pipe.get(), QStringLiteral("X")).Value, QVariant(12.5));
    // Orientation written by identifier, read by name: the same object.
    const TUnknownRef system = CreateComObject(CLASS_CoorSys);
    ASSERT_TRUE(DispatchInvoke(pipe.get(), 4, DispatchPropertyPutRef, {QVariant::fromValue(system)}).Ok());
    EXPECT_TRUE(SameObject(RefOf(DispGet(pipe.get(), QStringLiteral("ORIENTATION"))), system));
    EXPECT_EQ(DispPut(pipe.get(), QStringLiteral("Orientation"), QVariant::fromValue(pipe)).Code, DISP_E_TYPEMISMATCH);
    // COM clients pass true as -1; it must be read back as a plain bool.
    ASSERT_TRUE(DispPut(pipe.get(), QStringLiteral("IsHotLoad"), -1).Ok());
    EXPECT_EQ(DispGet(pipe.get(), QStringLiteral("IsHotLoad")).Value, QVariant(true));
}

TEST_F(Geometry, HeightListKeepsInsertionOrder)
{
    const TUnknownRef heights = CreateComObject(CLASS_SupportHeightCollection);
    // The smallest height comes second, so a list that sorted its values would fail the
    // comparison.
    for (double h : {300.0, 150.5, 900.0})
        ASSERT_TRUE(DispCall(heights.get(), QStringLiteral("Add"), {h}).Ok());
    QVariantList read;
    for (int i = 0; i < 3; ++i)
        read << DispGet(heights.get(), QStringLiteral("Item"), {i}).Value;
    EXPECT_EQ(read, (QVariantList{300.0, 150.5, 900.0}));
    for (int index : {-1, 3}) {
        const TDispResult res = DispCall(heights.get(), QStringLiteral("Delete"), {index});
        EXPECT_EQ(res.Description, QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(index));
        EXPECT_EQ(DispGet(heights.get(), QStringLiteral("Item"), {index}).Code, E_UNEXPECTED);
    }
    // After the middle entry goes, 900 moves from index 2 to index 1.
    ASSERT_TRUE(DispCall(heights.get(), QStringLiteral("Delete"), {1}).Ok());
    EXPECT_EQ(DispGet(heights.get(), QStringLiteral("Item"), {1}).Value, QVariant(900.0));
    ASSERT_TRUE(DispCall(heights.get(), QStringLiteral("Clear")).Ok());
    EXPECT_EQ(DispGet(heights.get(), QStringLiteral("ItemCount")).Value, QVariant(0));
}

TEST_F(Geometry, ConnectionPointCountsItselfItsSystemAndThreePointsThenLeavesEverythingAsItWas)
{
    {
        // point is the sole reference, so the end of this block destroys the object and what it
        // holds before the checks below.
        const TUnknownRef point = CreateComObject(CLASS_ConnectionPoint);
        EXPECT_EQ(Live(), 5);
        EXPECT_EQ(CounterValue(QStringLiteral("Point counter")), fCountsAtStart[QStringLiteral("Point counter")] + 3);
    }
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(Counts(), fCountsAtStart);
    // The log is compared as a whole and in order: the connection point counts itself first, then
    // its system, then the three points, and destruction drops the directions one by one. The
    // numbers are absolute, so these counters must stand at 0 when the test starts, unlike in the
    // checks above, which compare with fCountsAtStart.
    EXPECT_EQ(LoggedMessages(),
              (QStringList{"TConnectionPoint.Initialize - ConnectionPoint counter = 1",
                           "TCoorSys.Initialize - Co-ordinate system counter = 1",
                           "Tpoint.Initialize - Point counter = 1",
                           "Tpoint.Initialize - Point counter = 2",
                           "Tpoint.Initialize - Point counter = 3",
                           "TConnectionPoint.Destroy",
                           "TConnectionPoint.Destroy: Set fOrientation to Nil",
                           "TCoorSys.Destroy",
                           "TCoorSys.Destroy: Set fxDir to Nil",
                           "Tpoint.Destroy - Point counter = 2",
                           "TCoorSys.Destroy: Set fyxDir to Nil",
                           "Tpoint.Destroy - Point counter = 1",
                           "TCoorSys.Destroy: Set fzDir to Nil",
                           "Tpoint.Destroy - Point counter = 0",
                           "TCoorSys.Destroy - Co-ordinate system counter = 0",
                           "TConnectionPoint.Destroy: Set fPosition to Nil",
                           "TConnectionPoint.Destroy - ConnectionPoint counter = 0"}));
}

TEST_F(Geometry, EveryClassLeavesCountsAndLiveObjectsWhereTheyWere)
{
    {
        const TUnknownRef list = CreateComObject(CLASS_ConnectionPointCollection);
        DispCall(list.get(), QStringLiteral("AddWithOri"), {1, 2, 3, 0, 1, 0, -1, 0, 0, 0, 0, 1});
        const TUnknownRef pipe = CreateComObject(CLASS_Pipe);
        DispGet(pipe.get(), QStringLiteral("Orientation"));
        DispGet(pipe.get(), QStringLiteral("Movement"));
        const TUnknownRef heights = CreateComObject(CLASS_SupportHeightCollection);
        DispCall(heights.get(), QStringLiteral("Add"), {1.0});
        const TUnknownRef dof = CreateComObject(CLASS_DegreeOfFreedom);
        // The pipe's orientation is made directly, its three points through
        // the runtime.
        EXPECT_EQ(Live(), 1 + 5 + 1 + 3 + 1 + 1);
        DispGet(dof.get(), QStringLiteral("Translation")); // made directly: not counted
        // Still the sum from above: the list, its connection point with system and three points,
        // the pipe, the three points of the pipe's orientation, the height list and the degree of
        // freedom make 12. The pipe's movement, read earlier, adds nothing to the count either.
        EXPECT_EQ(Live(), 12);
        DispGet(dof.get(), QStringLiteral("Rotation")); // through the runtime: counted
        EXPECT_EQ(Live(), 13);
        EXPECT_EQ(CounterValue(QStringLiteral("Degree Of Freedom counter")),
                  fCountsAtStart[QStringLiteral("Degree Of Freedom counter")] + 1);
    }
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(Counts(), fCountsAtStart);
    const QStringList messages = LoggedMessages();
    for (const char *text :
         {"TPipe.Initialize - Pipe counter = 1", "TPipe.Get_Orientation - TCoorSys.Create", "TPipe.Destroy - Start",
          "TPipe.Destroy: Release fMovement and Set to Nil", "TPipe.Destroy: Release fOrientation and Set to Nil",
          "TPipe.Destroy - End - Pipe counter = 0",
          "TConnectionPointCollection.Initialize - ConnectionPointCollection counter = 1",
          "TConnectionPointCollection.Destroy", "TConnectionPointCollection.Destroy: Call fCollection.Clear",
          "TConnectionPointCollection.Destroy: Call FreeAndNil(fCollection)",
          "TConnectionPointCollection.Destroy - ConnectionPointCollection counter = 0",
          "TSupportHeightCollection.Initialize - SupportHeightCollection counter = 1",
          "TSupportHeightCollection.Destroy - SupportHeightCollection counter = 0",
          "TDegreeOfFreedom.Initialize - Degree Of Freedom counter = 1",
          "TDegreeOfFreedom.Destroy: Set fRotation to Nil", "TDegreeOfFreedom.Destroy: Set fTranslation to Nil",
          "TDegreeOfFreedom.Destroy - Degree Of Freedom counter = 0"})
        EXPECT_TRUE(messages.contains(QString::fromLatin1(text))) << text;
}

TEST_F(Geometry, PipeDestructionLogsAFailedReleaseAndGoesOn)
{
    {
        const TUnknownRef pipe = CreateComObject(CLASS_Pipe);
        // failing is released before pipe at the end of the block, as locals go in reverse order.
        // The pipe then holds the last reference, so the exception is thrown inside its
        // destruction and not in the test.
        const ComPtr<IPoint> failing = CreateDirect<TFailingPoint>();
        QueryInterface<IPipe>(pipe)->Set_Movement(failing);
        DispGet(pipe.get(), QStringLiteral("Orientation"));
    }
    const QStringList messages = LoggedMessages();
    const qsizetype at = messages.indexOf(QStringLiteral("TPipe.Destroy: Release fMovement and Set to Nil"));
    ASSERT_GE(at, 0);
    // The orientation's three points are still there when the movement goes.
    const int pointsLeft = fCountsAtStart[QStringLiteral("Point counter")] + 3;
    // Two messages must follow directly: the point's own, written before the throw, and the text
    // of the exception. pointsLeft is the start value plus 3, as the failing point has already
    // been counted out.
    EXPECT_EQ(messages.mid(at + 1, 2),
              (QStringList{QStringLiteral("Tpoint.Destroy - Point counter = %1").arg(pointsLeft),
                           QStringLiteral("release of the movement failed")}));
    EXPECT_TRUE(messages.contains(QStringLiteral("TPipe.Destroy: Release fOrientation and Set to Nil")));
    // The pipe's last message shows that the failure kept neither the orientation from being
    // released nor the pipe from being counted out.
    EXPECT_EQ(messages.last(), QStringLiteral("TPipe.Destroy - End - Pipe counter = 0"));
    EXPECT_EQ(Counts(), fCountsAtStart);
}

TEST_F(Geometry, BuildingConnectionPointIsFoundAgainWithItsDetails)
{
    const TUnknownRef list = CreateComObject(CLASS_ConnectionPointCollection);
    {
        // building is released at the end of this block, so from then on the list's reference
        // keeps the object alive, details included.
        const TUnknownRef building = CreateComObject(CLASS_BuildingConnectionPoint);
        EXPECT_EQ(DispGet(building.get(), QStringLiteral("ConnectionPartType")).Value, QVariant(0));
        EXPECT_EQ(DispGet(building.get(), QStringLiteral("Beam")).Value, QVariant(QString()));
        ExpectAxes(QueryInterface<IConnectionPoint>(building)->Get_Orientation(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
        ASSERT_TRUE(DispPut(building.get(), QStringLiteral("StructureDetails"), 4711).Ok());
        ASSERT_TRUE(DispPut(building.get(), QStringLiteral("Beam"), QStringLiteral("HEB 200")).Ok());
        ASSERT_TRUE(DispPut(building.get(), QStringLiteral("ConnectionPartType"), 3).Ok());
        ASSERT_TRUE(DispPut(building.get(), QStringLiteral("Z"), 2500).Ok());
        ASSERT_TRUE(DispCall(list.get(), QStringLiteral("AddPoint"), {QVariant::fromValue(building)}).Ok());
    }
    const ComPtr<IConnectionPointCollection> collection = QueryInterface<IConnectionPointCollection>(list);
    // The list hands out IConnectionPoint; the query for the wider interface succeeds because the
    // entry is still the client's own object, not a copy reduced to a position.
    const ComPtr<IBuildingConnectionPoint> found = QueryInterface<IBuildingConnectionPoint>(collection->Get_Item(0));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Get_StructureDetails(), QVariant(4711));
    EXPECT_EQ(found->Get_StructureDetails().toString(), QStringLiteral("4711"));
    EXPECT_EQ(found->Get_Beam(), QStringLiteral("HEB 200"));
    EXPECT_EQ(found->Get_ConnectionPartType(), 3);
    EXPECT_EQ(found->Get_Z(), 2500);
    // A building connection point is counted as a connection point, and once: storing and fetching
    // it made no second one.
    EXPECT_EQ(CounterValue(QStringLiteral("ConnectionPoint counter")),
              fCountsAtStart[QStringLiteral("ConnectionPoint counter")] + 1);
}

} // namespace
