// Part objects of every kind, the part factory's rules and the part
// collection with addPart2PartList.
#include "AutomationFixture.h"

#include "OLE_SERVER/PartCollection_def.h"
#include "OLE_SERVER/PartFactory_def.h"
#include "OLE_SERVER/PartWithBottomLug_def.h"
#include "OLE_SERVER/PartWithLengthAndBottomLug_def.h"
#include "OLE_SERVER/PartWithPresetAndActTrvl_def.h"
#include "OLE_SERVER/PartWithWidthAndPreset_def.h"
#include "OLE_SERVER/part_def.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"

#include <map>

using namespace zapra;
using namespace zapra::com;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

// Asks the object for its class description and returns the class name in it. An object without
// IProvideClassInfo gives an empty string, so a comparison with an expected name fails instead of
// the test reading through a null pointer.
QString CoClassOf(IUnknown *object)
{
    const ComPtr<IProvideClassInfo> info = QueryInterface<IProvideClassInfo>(object);
    return info ? info->GetClassInfo()->Name : QString();
}

// Adds nothing to the automation fixture; it only gives these tests a group name of their own.
class PartObjects : public AutomationTest
{
};

/// A positioned part record with what addPart2PartList reads.
T_BTLE_rec PartRecord(const char *orderNo, const char *typ)
{
    // Number and type are separate parameters because they steer different things: Z3D_BTL chooses
    // the class of the part, Typ becomes its PartNo and decides the correction of its Z position.
    // Z3D_BRT, Z3D_BRT_DB and Z3D_UANSCHL keep their defaults here; the tests that need them set
    // them.
    T_BTLE_rec rec;
    rec.Z3D_BTL = QLatin1String(orderNo);
    rec.Typ = QLatin1String(typ);
    rec.OrderTyp = QStringLiteral("ORD ") + rec.Typ;
    // The blank at the end here and the one at the start of Dimension must come back unchanged,
    // which shows that neither text is trimmed on its way into the part.
    rec.Description = QStringLiteral("Beschreibung ");
    rec.Dimension = QStringLiteral(" M20");
    rec.Z3D_KIPP = 1;
    rec.Z3D_DREH90 = -1;
    rec.Z3D_ROHR = 114.3;
    rec.Z3D_X = 7;
    // Corrected and uncorrected offsets differ on purpose (-12 against 12, 880 against 120), so a
    // test can tell which of the two was copied.
    rec.Z3D_Y = -12;
    rec.Z3D_Y_ORG = 12;
    rec.Z3D_Z = 880;
    rec.Z3D_Z_ORG = 120;
    rec.Z3D_LG = 650;
    rec.No = 4;
    rec.Weight = 2.5;
    rec.Material = QStringLiteral("S235JR");
    return rec;
}

/// addPart2PartList with positions (1, 2, 3), axes x = (1,0,0), y = (0,1,0),
/// z = (0,0,1), E_Dim 40, Length 500, Width 200, DB_Width 210, Preset 12,
/// ActTrvl 34.
void AddRecord(IInternalPartCollection &list, const T_BTLE_rec &rec)
{
    // The last six values all differ, so two arguments passed on in the wrong order show up when
    // the part is read back.
    list.addPart2PartList(rec, 1, 2, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1, 40, 500, 200, 210, 12, 34);
}

} // namespace

TEST_F(PartObjects, ThePartFactoryChoosesTheClassByTheTypeDigits)
{
    // Many rows sit on either side of a border. 2011 and 2019 differ only in the fourth character,
    // yet one has a bottom lug and the other does not; 67110000 is a plain part while 67200000 has
    // a length. Within 79 the fifth and sixth digits decide: 79001100 has width and preset,
    // 79003400 width only, 79002000 neither. An empty number and "7" still make a plain part.
    const std::map<QString, QStringList> table{
        {QStringLiteral("PartWithPreset"),
         {"11000100", "12345678", "13000000", "14999999", "16001500", "31001000", "32001000"}},
        {QStringLiteral("PartWithLength"),
         {"2019xxxx", "29001500", "29005500", "67200000", "66001000", "33001000", "39001000", "671"}},
        {QStringLiteral("PartWithLengthAndBottomLug"), {"2011xxxx", "20001234", "30001000"}},
        {QStringLiteral("PartWithPresetAndActTrvl"),
         {"29001600", "21001000", "22001000", "25001000", "26001000", "27001000", "28001000", "2900"}},
        {QStringLiteral("Part"),
         {"67110000", "36001000", "37001000", "72001000", "73001000", "74001000", "75001000", "76001000", "77001000",
          "78001000", "49100000", "", "79002000", "23001000", "7"}},
        {QStringLiteral("PartWithWidth"),
         {"49000000", "34001000", "45001000", "46001000", "48001000", "79003400", "79003401", "79003900", "79008400",
          "79008900"}},
        {QStringLiteral("PartWithWidthAndPreset"), {"79001100", "79005100", "79001500", "79005500", "79001900", "79005900"}},
    };
    const int live = TComServer::Instance().LiveObjectCount();
    for (const auto &[expected, numbers] : table)
        for (const QString &number : numbers) {
            // The reference ends with each round, so no part of this table outlives the loop.
            const ComPtr<IInternalPart> part = CreatePartForNumber(number);
            ASSERT_TRUE(part) << number.toStdString();
            EXPECT_EQ(CoClassOf(part.get()), expected) << number.toStdString();
            EXPECT_EQ(part->Get_PartNo(), number);
        }
    EXPECT_EQ(TComServer::Instance().LiveObjectCount(), live) << "parts made by the server are not counted";

    // "20" has no fourth character: a range error, nothing made.
    const int parts = CounterValue(QStringLiteral("Part counter"));
    // Only some numbers need four characters: "671" in the table is accepted with three, but after
    // "20" the fourth character chooses between the classes, so "201" is refused as well.
    for (const char *shortNumber : {"20", "201"})
        EXPECT_THROW(CreatePartForNumber(QLatin1String(shortNumber)), std::out_of_range) << shortNumber;
    // A refused number must not leave a part behind: the counter is back at, or never left, the
    // value it had before the two calls.
    EXPECT_EQ(CounterValue(QStringLiteral("Part counter")), parts);
}

// Tries each class against each listed interface and compares both outcomes, so an interface
// answered too many fails the test just like a missing one.
TEST_F(PartObjects, EachClassAnswersExactlyItsInterfaces)
{
    // The name does double duty: it is looked up in the expected list and printed on failure, so
    // it has to be spelt exactly as in the table of answers.
    struct Iface
    {
        const char *name;
        QUuid iid;
    };
    // Only interfaces listed here are checked; a new one needs an entry here as well as in the
    // answers. ICoorSys and IPoint stand in no answer, so every part class has to refuse them.
    const Iface interfaces[] = {
        {"IPart", IPart::IID},
        {"IPartWithPreset", IPartWithPreset::IID},
        {"IPartWithActTrvl", IPartWithActTrvl::IID},
        {"IPartWithWidth", IPartWithWidth::IID},
        {"IPartWithLength", IPartWithLength::IID},
        {"IPartWithPresetAndActTrvl", IPartWithPresetAndActTrvl::IID},
        {"IPartWithWidthAndPreset", IPartWithWidthAndPreset::IID},
        {"IPartWithBottomLug", IPartWithBottomLug::IID},
        {"IPartWithLengthAndBottomLug", IPartWithLengthAndBottomLug::IID},
        {"ICoorSys", ICoorSys::IID},
        {"IPoint", IPoint::IID},
        {"IInternalPart", IInternalPart::IID},
        {"IInternalPartWithPreset", IInternalPartWithPreset::IID},
        {"IInternalPartWithActTrvl", IInternalPartWithActTrvl::IID},
        {"IInternalPartWithWidth", IInternalPartWithWidth::IID},
        {"IInternalPartWithLength", IInternalPartWithLength::IID},
        {"IInternalPartWithBottomLug", IInternalPartWithBottomLug::IID},
    };
    // A combined class answers the interfaces of both its halves, public and internal, plus the
    // public one that joins them. PartWithWidthAndPreset, for example, can be used by a client
    // that knows nothing but IPartWithWidth.
    const std::map<QString, QStringList> answers{
        {"Part", {"IPart", "IInternalPart"}},
        {"PartWithPreset", {"IPart", "IInternalPart", "IPartWithPreset", "IInternalPartWithPreset"}},
        {"PartWithActTrvl", {"IPart", "IInternalPart", "IPartWithActTrvl", "IInternalPartWithActTrvl"}},
        {"PartWithWidth", {"IPart", "IInternalPart", "IPartWithWidth", "IInternalPartWithWidth"}},
        {"PartWithLength", {"IPart", "IInternalPart", "IPartWithLength", "IInternalPartWithLength"}},
        {"PartWithBottomLug", {"IPart", "IInternalPart", "IPartWithBottomLug", "IInternalPartWithBottomLug"}},
        {"PartWithPresetAndActTrvl",
         {"IPart", "IInternalPart", "IPartWithPreset", "IInternalPartWithPreset", "IPartWithActTrvl",
          "IInternalPartWithActTrvl", "IPartWithPresetAndActTrvl"}},
        {"PartWithWidthAndPreset",
         {"IPart", "IInternalPart", "IPartWithPreset", "IInternalPartWithPreset", "IPartWithWidth",
          "IInternalPartWithWidth", "IPartWithWidthAndPreset"}},
        {"PartWithLengthAndBottomLug",
         {"IPart", "IInternalPart", "IPartWithLength", "IInternalPartWithLength", "IPartWithBottomLug",
          "IInternalPartWithBottomLug", "IPartWithLengthAndBottomLug"}},
    };
    for (const auto &[coClass, expected] : answers) {
        // Made by class name and not by part number, because no number in the factory test leads
        // to PartWithActTrvl or PartWithBottomLug.
        const auto factory = TComServer::Instance().FindFactory(coClass);
        ASSERT_TRUE(factory) << coClass.toStdString();
        const TUnknownRef part = factory->CreateInstance();
        EXPECT_EQ(CoClassOf(part.get()), coClass);
        for (const Iface &i : interfaces) {
            // Starts as null so that the check below can tell whether a pointer was handed out. A
            // successful query adds a reference, and without the Release the part would stay alive
            // after the test.
            IUnknown *raw = nullptr;
            const bool answered = Succeeded(part->QueryInterface(i.iid, &raw));
            if (raw)
                raw->Release();
            // The list compares whole strings, so "IPart" is not found by way of
            // "IPartWithPreset".
            EXPECT_EQ(answered, expected.contains(QLatin1String(i.name))) << coClass.toStdString() << " " << i.name;
        }
    }
}

TEST_F(PartObjects, ValuesReadBackThroughEveryInterfaceAndPointsAreKept)
{
    // Made as the concrete class because the setters are called on it directly; the reads below
    // then go by name through late binding or through a queried interface.
    const ComPtr<TPartWithWidthAndPreset> beam = CreateDirect<TPartWithWidthAndPreset>();
    beam->SetPreset(12.5);
    beam->SetWidth(300);
    // Differs from Width, so that a mix-up of the two widths would be noticed.
    beam->SetDB_Width(310);
    beam->SetDescription(QStringLiteral("  Träger  "));
    EXPECT_EQ(DispGet(beam.get(), QStringLiteral("Preset")).Value.toDouble(), 12.5);
    EXPECT_EQ(QueryInterface<IPartWithPreset>(beam)->Get_Preset(), 12.5);
    EXPECT_EQ(DispGet(beam.get(), QStringLiteral("DB_Width")).Value.toDouble(), 310);
    EXPECT_EQ(DispGet(beam.get(), QStringLiteral("Description")).Value.toString(), QStringLiteral("  Träger  "));

    // Axes and position: made on first read (not counted), kept, (0, 0, 0).
    const int live = TComServer::Instance().LiveObjectCount();
    const ComPtr<IPoint> position = beam->Get_Position();
    // Both reads must give one object. If each read made a new point, the 77 written through the
    // first would be lost and the second would show 0.
    EXPECT_TRUE(SameObject(position, beam->Get_Position()));
    position->Set_Z(77);
    EXPECT_EQ(beam->Get_Position()->Get_Z(), 77);
    // Until somebody fills them the axes are zero vectors, not unit vectors, so code that reads a
    // direction from a new part cannot count on a length of 1.
    for (const ComPtr<IPoint> &axis : {beam->Get_xDir(), beam->Get_yDir(), beam->Get_zDir()})
        EXPECT_EQ((std::array{axis->Get_X(), axis->Get_Y(), axis->Get_Z()}), (std::array{0.0, 0.0, 0.0}));
    // Compared while the beam still holds its position and three axes, so a counted point would
    // show here.
    EXPECT_EQ(TComServer::Instance().LiveObjectCount(), live);

    // The 16-bit Boolean: -1 and 0.
    const ComPtr<TPartWithLengthAndBottomLug> rod = CreateDirect<TPartWithLengthAndBottomLug>();
    rod->SetWithLug(true);
    // The raw value matters to COM clients: a true VARIANT_BOOL has all 16 bits set, which reads
    // as -1 and not as 1.
    EXPECT_EQ(rod->WithLugValue(), -1);
    EXPECT_TRUE(DispGet(rod.get(), QStringLiteral("WithLug")).Value.toBool());
    rod->SetWithLug(false);
    EXPECT_EQ(rod->WithLugValue(), 0);
    rod->SetLength(1250);
    EXPECT_EQ(DispGet(rod.get(), QStringLiteral("Length")).Value.toDouble(), 1250);
    // Clients only read.
    EXPECT_FALSE(DispPut(rod.get(), QStringLiteral("Length"), 3).Ok());
}

TEST_F(PartObjects, CreationAndDestructionAreLoggedAndCounted)
{
    // Log path and restart come before the part is made, because its creation line is the first
    // one expected.
    SetLogSettings(QStringLiteral("100"), TempPath(QStringLiteral("parts.log")), QStringLiteral("1"));
    ole::RestartLogWriter();
    {
        // The inner block ends the only reference, so the part is destroyed and has written its
        // last lines before the log is read below.
        const ComPtr<IInternalPart> part = CreatePartForNumber(QStringLiteral("79001100"));
        // Reading is enough to make the axis and the position. Only these two get a "Set ... to
        // Nil" line on destruction; yDir and zDir are never read and so leave none.
        part->Get_xDir();
        part->Get_Position();
        // An absolute value, so it also requires that no part made earlier is still alive.
        EXPECT_EQ(CounterValue(QStringLiteral("Part counter")), 1);
    }
    EXPECT_EQ(CounterValue(QStringLiteral("Part counter")), 0);
    const QStringList messages = Messages(DecodedLines(TempPath(QStringLiteral("parts.log"))));
    // The lines say TPart although 79001100 makes a PartWithWidthAndPreset: creation and
    // destruction are logged under the name of the common part class.
    const QStringList expected{QStringLiteral("TPart.Create - Part counter = 1"),
                               QStringLiteral("TPart.Destroy: Set fxDir to Nil"),
                               QStringLiteral("TPart.Destroy: Set fPosition to Nil"),
                               QStringLiteral("TPart.Destroy - Part counter = 0")};
    // Keeps the lines of parts only. The dot in the prefix matters: without it lines of
    // TPartCollection would match too.
    QStringList partLines;
    for (const QString &m : messages)
        if (m.startsWith(QLatin1String("TPart.")))
            partLines << m;
    EXPECT_EQ(partLines, expected);
}

TEST_F(PartObjects, APartCollectionHandsOutItsPartsInOrderAndRefusesIndexesOutside)
{
    const ComPtr<TPartCollection> list = CreateDirect<TPartCollection>();
    EXPECT_EQ(list->Get_ItemCount(), 0);
    // Index 0 is already outside an empty list. Late binding reports this as an error code with a
    // text that names the index, where the direct Delete call further down throws.
    const TDispResult empty = DispGet(list.get(), QStringLiteral("Item"), {0});
    EXPECT_EQ(empty.Code, E_UNEXPECTED);
    EXPECT_EQ(empty.Description, QStringLiteral("Listenindex außerhalb des gültigen Bereichs (0)"));

    // All three share one number and differ in Typ, which is what PartNo returns, so the order can
    // be read from PartNo.
    for (const char *typ : {"AAA", "BBB", "CCC"})
        AddRecord(*list, PartRecord("36001000", typ));
    EXPECT_EQ(list->Get_ItemCount(), 3);
    EXPECT_EQ(list->Get_Item(1)->Get_PartNo(), QStringLiteral("BBB"));
    // Held across the deletion to show that the list moves up: the object at index 1 is afterwards
    // the same object at index 0, not a copy.
    const ComPtr<IPart> second = list->Get_Item(1);
    list->Delete(0);
    EXPECT_EQ(list->Get_ItemCount(), 2);
    EXPECT_TRUE(SameObject(list->Get_Item(0), second));
    // Two parts are left with indexes 0 and 1, so 2 is the first index outside.
    EXPECT_THROW(list->Delete(2), std::out_of_range);
    const TDispResult outside = DispGet(list.get(), QStringLiteral("Item"), {-1});
    EXPECT_EQ(outside.Description, QStringLiteral("Listenindex außerhalb des gültigen Bereichs (-1)"));
    // Neither refused call has changed the list.
    EXPECT_EQ(list->Get_ItemCount(), 2);
}

TEST_F(PartObjects, AddPart2PartListFillsThePartFromTheRecordAndTheValues)
{
    const ComPtr<TPartCollection> list = CreateDirect<TPartCollection>();
    // Position Z: a type 29x9 gets E_Dim on top, others keep zPos.
    struct ZCase
    {
        // Here orderNo goes to Z3D_BTL and typ to Typ; z is the expected position for a zPos of 3
        // and an E_Dim of 40.
        const char *orderNo, *typ;
        double z;
    };
    // "2909" starts with 29 and has 9 as its fourth character: 3 + 40 = 43. "2901" fails on the
    // fourth character and "7209" on the first two, so both stay at 3. The last case has a number
    // starting with 36 but a type starting with 2909 and still gets 43: Typ decides, not Z3D_BTL.
    for (const ZCase &c : {ZCase{"29001600", "2909", 43}, ZCase{"29001600", "2901", 3}, ZCase{"72001000", "7209", 3},
                           ZCase{"36001000", "29091200", 43}}) {
        AddRecord(*list, PartRecord(c.orderNo, c.typ));
        // New parts are appended, so the one just added is the last.
        const ComPtr<IPart> part = list->Get_Item(list->Get_ItemCount() - 1);
        EXPECT_EQ(part->Get_Position()->Get_Z(), c.z) << c.typ;
        EXPECT_EQ(part->Get_Position()->Get_X(), 1);
        EXPECT_EQ(part->Get_yDir()->Get_Y(), 1);
        EXPECT_EQ(part->Get_PartNo(), QLatin1String(c.typ)) << "PartNo is Typ, not Z3D_BTL";
    }
    // The record's values; Y and Z carry the uncorrected ones.
    const ComPtr<IPart> part = list->Get_Item(0);
    // Item 0 comes from the first case above, number 29001600 with type 2909. That number makes a
    // part with preset and actual travel, which the two queries at the end of this block rely on.
    EXPECT_EQ(part->Get_OrderPartNo(), QStringLiteral("ORD 2909"));
    EXPECT_EQ(part->Get_Description(), QStringLiteral("Beschreibung "));
    EXPECT_EQ(part->Get_Dimension(), QStringLiteral(" M20"));
    EXPECT_EQ(part->Get_E_Dim(), 40);
    EXPECT_EQ(part->Get_Z3D_KIPP(), 1);
    EXPECT_EQ(part->Get_Z3D_DREH90(), -1);
    EXPECT_EQ(part->Get_Z3D_ROHR(), 114.3);
    EXPECT_EQ(part->Get_Z3D_X(), 7);
    // 12 is Z3D_Y_ORG, where Z3D_Y holds -12; likewise the next line expects 120 and not 880.
    EXPECT_EQ(part->Get_Z3D_Y(), 12);
    EXPECT_EQ(part->Get_Z3D_Z(), 120);
    EXPECT_EQ(part->Get_Z3D_LG(), 650);
    EXPECT_EQ(part->Get_No(), 4);
    EXPECT_EQ(part->Get_Weight(), 2.5);
    EXPECT_EQ(part->Get_Material(), QStringLiteral("S235JR"));
    // Preset and ActTrvl come from the arguments 12 and 34.
    EXPECT_EQ(QueryInterface<IPartWithPreset>(part)->Get_Preset(), 12);
    EXPECT_EQ(QueryInterface<IPartWithPresetAndActTrvl>(part)->Get_ActTrvl(), 34);

    // Width: the record's when not 0, else the argument.
    struct WCase
    {
        int brt, brtDb;
        double width, dbWidth;
    };
    // The two widths fall back separately: with 300 and 0 in the record, Width is the record's 300
    // while DB_Width is still the argument 210.
    for (const WCase &c : {WCase{0, 0, 200, 210}, WCase{300, 0, 300, 210}, WCase{300, 320, 300, 320}}) {
        T_BTLE_rec rec = PartRecord("45001000", "4500");
        rec.Z3D_BRT = c.brt;
        rec.Z3D_BRT_DB = c.brtDb;
        AddRecord(*list, rec);
        const auto width = QueryInterface<IPartWithWidth>(list->Get_Item(list->Get_ItemCount() - 1));
        // Number 45001000 must make a class with a width; otherwise the pointer is null and the
        // reads below cannot run.
        ASSERT_TRUE(width);
        EXPECT_EQ(width->Get_Width(), c.width) << c.brt;
        EXPECT_EQ(width->Get_DB_Width(), c.dbWidth) << c.brtDb;
    }
    // The bottom lug: only Z3D_UANSCHL 1 gives one; the length is the argument.
    for (const auto &[uanschl, lug] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
        T_BTLE_rec rec = PartRecord("30001000", "3000");
        rec.Z3D_UANSCHL = uanschl;
        AddRecord(*list, rec);
        const ComPtr<IPart> added = list->Get_Item(list->Get_ItemCount() - 1);
        EXPECT_EQ(QueryInterface<IPartWithLengthAndBottomLug>(added)->Get_WithLug(), lug) << uanschl;
        // 500 is the argument; the record's own Z3D_LG is 650 and does not become the Length.
        EXPECT_EQ(QueryInterface<IPartWithLength>(added)->Get_Length(), 500);
        // The record's value is passed on as it is, even the 2 that gives no lug.
        EXPECT_EQ(added->Get_Z3D_UANSCHL(), uanschl);
    }
}

TEST_F(PartObjects, AFailingAddLeavesTheCollectionAndTheCountersAsTheyWere)
{
    const ComPtr<TPartCollection> list = CreateDirect<TPartCollection>();
    // One good part goes in first, so the list has something to lose; the counters are read after
    // it and include it.
    AddRecord(*list, PartRecord("36001000", "3600"));
    const int parts = CounterValue(QStringLiteral("Part counter"));
    const int points = CounterValue(QStringLiteral("Point counter"));
    const int live = TComServer::Instance().LiveObjectCount();
    // Fails on Z3D_BTL: the factory cannot choose a class for "20".
    EXPECT_THROW(AddRecord(*list, PartRecord("20", "2000")), std::out_of_range);
    // Here the number is good and the error comes from the Z rule, which needs the fourth
    // character of Typ. Whatever part or points exist by then must be released again, hence the
    // counters below.
    EXPECT_THROW(AddRecord(*list, PartRecord("36001000", "29")), std::out_of_range) << "type 29 without character 4";
    EXPECT_EQ(list->Get_ItemCount(), 1);
    EXPECT_EQ(CounterValue(QStringLiteral("Part counter")), parts);
    EXPECT_EQ(CounterValue(QStringLiteral("Point counter")), points);
    EXPECT_EQ(TComServer::Instance().LiveObjectCount(), live);
}

TEST_F(PartObjects, SixteenBitRecordFieldsRefuseWhatDoesNotFit)
{
    T_BTLE_rec rec;
    // The two ends of the 16-bit range are both accepted.
    rec.Z3D_E = 32767;
    rec.Z3D_BRT = -32768;
    EXPECT_EQ(rec.Z3D_E, 32767);
    // One above the range: a plain 16-bit integer would typically turn it into -32768, whereas the
    // field throws and keeps its old value.
    EXPECT_THROW(rec.Z3D_E = 32768, std::out_of_range);
    EXPECT_THROW(rec.No = -32769, std::out_of_range);
    EXPECT_EQ(rec.Z3D_E, 32767) << "unchanged after the refusal";
}

TEST_F(PartObjects, AMemberIsCalledThroughTheInterfaceThatNamesItEvenWhereDispatchIdentifiersOverlap)
{
    // ActTrvl of IPartWithActTrvl and Preset of IPartWithPreset share the
    // dispatch identifier 5; late binding goes through the default interface.
    const ComPtr<TPartWithPresetAndActTrvl> part = CreateDirect<TPartWithPresetAndActTrvl>();
    part->SetPreset(1.5);
    part->SetActTrvl(2.5);
    // On the default interface 5 means Preset and 6 means ActTrvl, so a late-bound client gets 1.5
    // for 5.
    EXPECT_EQ(DispatchInvoke(part.get(), 5, DispatchPropertyGet).Value.toDouble(), 1.5);
    EXPECT_EQ(DispatchInvoke(part.get(), 6, DispatchPropertyGet).Value.toDouble(), 2.5);
    const TInterfaceDesc *actTrvl = ZAPRA2020().FindInterface(QStringLiteral("IPartWithActTrvl"));
    const TInterfaceDesc *owner = nullptr;
    // Looks up identifier 5 within IPartWithActTrvl and also returns the interface that declares
    // the member; the call below needs both.
    const TMemberDesc *member = ZAPRA2020().FindMember(*actTrvl, 5, &owner);
    ASSERT_TRUE(member);
    QVariantList args;
    QVariant value;
    // Same object and same identifier 5 as above, but with the declaring interface given the call
    // reaches ActTrvl. Resolved by the identifier alone it would give 1.5.
    EXPECT_EQ(InvokeDescribedMember(static_cast<IInternalPart *>(part.get()), ZAPRA2020(), *owner, *member,
                                    QStringLiteral("test"), DispatchPropertyGet, args, &value),
              S_OK);
    EXPECT_EQ(value.toDouble(), 2.5);
}

TEST_F(PartObjects, AddPart2PartListLogsItsSteps)
{
    SetLogSettings(QStringLiteral("100"), TempPath(QStringLiteral("add.log")), QStringLiteral("1"));
    ole::RestartLogWriter();
    const ComPtr<TPartCollection> list = CreateDirect<TPartCollection>();
    AddRecord(*list, PartRecord("36001000", "3600"));
    QStringList steps;
    // Lets through the lines of the adding and of the collection, so those of the part are left
    // out. The list is still alive here, so nothing written at its destruction can be among them.
    for (const QString &m : Messages(DecodedLines(TempPath(QStringLiteral("add.log")))))
        if (m.startsWith(QLatin1String("addPart2PartList")) || m.startsWith(QLatin1String("TPartCollection")))
            steps << m;
    // The order is part of the check: first the position, then the x, y and z axes.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("TPartCollection.Initialize - PartCollection counter = 1"),
                                  QStringLiteral("addPart2PartList: Setting Part.Position"),
                                  QStringLiteral("addPart2PartList: Setting Part.XDir"),
                                  QStringLiteral("addPart2PartList: Setting Part.YDir"),
                                  QStringLiteral("addPart2PartList: Setting Part.ZDir")}));
}
