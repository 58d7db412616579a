// The object model on a small type library of its own: three interfaces
// that extend one another, classes that declare some of them, factories,
// live objects, dispatch by name and identifier, conversions and the
// exception guard.
#include "platform/com/Binding.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zapra::com;

namespace {

// ITestBase, ITestMiddle and ITestTop extend one another with virtual inheritance throughout. A
// class that reaches ITestMiddle by two paths, as TTestTop does, therefore has a single copy of
// it, and the bodies written in TTestMiddle also implement the members that ITestTop inherits.
class ITestBase : public virtual IDispatch
{
public:
    // TestLibrary describes the interface under this identifier, but no class here returns true
    // for it from DeclaresInterface. It exists to show that being a C++ base is not enough to be
    // answered by QueryInterface.
    static constexpr QUuid IID = Guid("{6F1C1D2E-0B52-4C55-9A57-2F3C38D1A001}");
    virtual std::int32_t Get_Value() = 0;
    virtual void Set_Value(std::int32_t v) = 0;
    virtual void Fail(const QString &message) = 0;
};

class ITestMiddle : public virtual ITestBase
{
public:
    static constexpr QUuid IID = Guid("{6F1C1D2E-0B52-4C55-9A57-2F3C38D1A002}");
    virtual QString Get_Name() = 0;
    virtual void Set_Name(const QString &v) = 0;
    virtual double Scale(double factor) = 0;
    // Both arguments are required for a C++ caller. That b may be left out is stated only in
    // TestLibrary, so it holds for calls by name or identifier.
    virtual std::int32_t Opt(std::int32_t a, std::int32_t b) = 0;
};

class ITestTop : public virtual ITestMiddle
{
public:
    static constexpr QUuid IID = Guid("{6F1C1D2E-0B52-4C55-9A57-2F3C38D1A003}");
    virtual ComPtr<ITestMiddle> Get_Child() = 0;
    // A null other is allowed and adds nothing to the sum.
    virtual std::int32_t Combine(const ComPtr<ITestMiddle> &other) = 0;
    virtual bool Get_Flag() = 0;
    virtual void Set_Flag(bool v) = 0;
    virtual std::int64_t Get_Big() = 0;
    virtual void Set_Big(std::int64_t v) = 0;
    virtual std::uint64_t Get_UBig() = 0;
    virtual void Set_UBig(std::uint64_t v) = 0;
    virtual QVariant Get_Any() = 0;
    virtual void Set_Any(const QVariant &v) = 0;
    virtual void ThrowOle(std::int32_t code) = 0;
    // The plain references are read and written, so the matching parameter descriptions must be
    // marked Out for the new values to reach a dispatch caller.
    virtual void Swap(std::int32_t &a, QString &b) = 0;
};

// Shares the member name Value and the identifier 1 with ITestBase but is otherwise unrelated. Its
// objects serve as the wrong kind wherever an ITestMiddle or ITestTop is asked for.
class IOther : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{6F1C1D2E-0B52-4C55-9A57-2F3C38D1A004}");
    virtual std::int32_t Get_Value() = 0;
};

const QUuid CLASS_TestMiddle = Guid("{6F1C1D2E-0B52-4C55-9A57-2F3C38D1B002}");
const QUuid CLASS_TestTop = Guid("{6F1C1D2E-0B52-4C55-9A57-2F3C38D1B003}");
const QUuid CLASS_Other = Guid("{6F1C1D2E-0B52-4C55-9A57-2F3C38D1B004}");

// Describes a property. Leaving out put makes it read-only, as for Child, and iface names the
// interface when the type is Interface.
TMemberDesc Prop(const char *name, std::int32_t id, TVarType type, TInvoker get, TInvoker put = {},
                 const char *iface = nullptr)
{
    TMemberDesc m;
    m.Name = QString::fromLatin1(name);
    // put has to be tested here, before it is moved into m.Put below, because a moved-from invoker
    // may look empty and turn a writable property into a read-only one.
    m.Access = put ? TAccess::ReadWrite : TAccess::ReadOnly;
    m.DispId = id;
    m.Type = {type, iface ? QString::fromLatin1(iface) : QString(), {}};
    m.Get = std::move(get);
    m.Put = std::move(put);
    return m;
}

// Describes a method. Only Call is bound, while Get and Put stay at their defaults; a method
// without a result passes TVarType::None.
TMemberDesc Meth(const char *name, std::int32_t id, TVarType result, QList<TParamDesc> params, TInvoker call)
{
    TMemberDesc m;
    m.Name = QString::fromLatin1(name);
    m.Access = TAccess::Method;
    m.DispId = id;
    m.Type = {result, {}, {}};
    m.Params = std::move(params);
    m.Call = std::move(call);
    return m;
}

// Gives an ordinary required input parameter. The braces fill TParamDesc by position, so this line
// depends on the order of its fields. Callers that need an optional or output parameter change the
// returned copy before they put it into a list.
TParamDesc Par(const char *name, TVarType type, const char *iface = nullptr)
{
    return {QString::fromLatin1(name), {type, iface ? QString::fromLatin1(iface) : QString(), {}}, true, false, false, {}};
}

TInterfaceDesc Iface(const char *name, const QUuid &iid, const char *base, std::vector<TMemberDesc> members)
{
    TInterfaceDesc d;
    d.Name = QString::fromLatin1(name);
    d.Iid = iid;
    d.BaseName = QString::fromLatin1(base);
    d.Members = std::move(members);
    return d;
}

// Built on the first call and then kept for the rest of the process, so the references and
// descriptions taken from it by the factories and object constructors stay valid. The names,
// identifiers and types given here are what the dispatch tests expect; a change to one of them has
// to be made in the tests too.
const TTypeLibrary &TestLibrary()
{
    static const TTypeLibrary lib = [] {
        TTypeLibrary l;
        l.Name = QStringLiteral("TestLib");
        l.AddInterface(Iface("ITestBase", ITestBase::IID, "IDispatch",
                             {Prop("Value", 1, TVarType::Integer, Bind(&ITestBase::Get_Value), Bind(&ITestBase::Set_Value)),
                              Meth("Fail", 2, TVarType::None, {Par("Message", TVarType::String)}, Bind(&ITestBase::Fail))}));
        // With this default, Opt called by name with the single argument 1 computes 1 + 7 and
        // returns 8. Given 1 and 2 it returns 3, and the default plays no part.
        TParamDesc b = Par("B", TVarType::Integer);
        b.Optional = true;
        b.DefaultValue = 7;
        l.AddInterface(Iface("ITestMiddle", ITestMiddle::IID, "ITestBase",
                             {Prop("Name", 3, TVarType::String, Bind(&ITestMiddle::Get_Name), Bind(&ITestMiddle::Set_Name)),
                              Meth("Scale", 4, TVarType::Double, {Par("Factor", TVarType::Double)}, Bind(&ITestMiddle::Scale)),
                              Meth("Opt", 5, TVarType::Integer, {Par("A", TVarType::Integer), b}, Bind(&ITestMiddle::Opt))}));
        // Both parameters of Swap are output as well as input, which is how a call with 3 and "4"
        // can hand back 4 and "3" in its argument list.
        TParamDesc swapA = Par("A", TVarType::Integer);
        swapA.Out = true;
        TParamDesc swapB = Par("B", TVarType::String);
        swapB.Out = true;
        l.AddInterface(Iface(
            "ITestTop", ITestTop::IID, "ITestMiddle",
            {Prop("Child", 6, TVarType::Interface, Bind(&ITestTop::Get_Child), {}, "ITestMiddle"),
             Meth("Combine", 7, TVarType::Integer, {Par("Other", TVarType::Interface, "ITestMiddle")},
                  Bind(&ITestTop::Combine)),
             Prop("Flag", 8, TVarType::Boolean, Bind(&ITestTop::Get_Flag), Bind(&ITestTop::Set_Flag)),
             Prop("Big", 9, TVarType::Int64, Bind(&ITestTop::Get_Big), Bind(&ITestTop::Set_Big)),
             Prop("UBig", 10, TVarType::UInt64, Bind(&ITestTop::Get_UBig), Bind(&ITestTop::Set_UBig)),
             Prop("Any", 11, TVarType::Variant, Bind(&ITestTop::Get_Any), Bind(&ITestTop::Set_Any)),
             Meth("ThrowOle", 12, TVarType::None, {Par("Code", TVarType::Integer)}, Bind(&ITestTop::ThrowOle)),
             Meth("Swap", 13, TVarType::None, {swapA, swapB}, Bind(&ITestTop::Swap))}));
        // Identifier 1 is taken again without a clash, because no class here implements both
        // IOther and ITestBase.
        l.AddInterface(Iface("IOther", IOther::IID, "IDispatch",
                             {Prop("Value", 1, TVarType::Integer, Bind(&IOther::Get_Value))}));
        // One description is refilled for each class. A field set for one class and not
        // overwritten for the next would carry over, so name, class identifier and default
        // interface are assigned anew each time.
        TCoClassDesc c;
        c.Name = QStringLiteral("TestMiddle");
        c.Clsid = CLASS_TestMiddle;
        c.DefaultInterface = QStringLiteral("ITestMiddle");
        l.AddCoClass(c);
        c.Name = QStringLiteral("TestTop");
        c.Clsid = CLASS_TestTop;
        c.DefaultInterface = QStringLiteral("ITestTop");
        l.AddCoClass(c);
        c.Name = QStringLiteral("Other");
        c.Clsid = CLASS_Other;
        c.DefaultInterface = QStringLiteral("IOther");
        l.AddCoClass(c);
        return l;
    }();
    return lib;
}

// Counts the destruction of TTestMiddle objects, and so of TTestTop objects too, whose destructor
// runs the base one. It is shared by the whole process, so a test sets it to zero before relying
// on it.
int gDestroyed = 0;

// The implementation of the middle interface, and the base of TTestTop. Its members are kept
// simple so that a wrong result points at the dispatch, conversion or counting under test.
class TTestMiddle : public TAutoObject, public virtual ITestMiddle
{
public:
    TTestMiddle() : TTestMiddle(QStringLiteral("TestMiddle")) {}
    ~TTestMiddle() override { ++gDestroyed; }
    // The flag lets a test see that creation has run this step, both for an object from
    // CreateDirect and for one from a factory.
    void Initialize() override { fInitialized = true; }
    bool fInitialized = false;

    std::int32_t Get_Value() override { return fValue; }
    void Set_Value(std::int32_t v) override { fValue = v; }
    // Throws a standard exception with UTF-8 text, not an EOleError, so the guard has to choose
    // the result code itself and turn the text back into a QString.
    void Fail(const QString &message) override { throw std::runtime_error(message.toStdString()); }
    QString Get_Name() override { return fName; }
    void Set_Name(const QString &v) override { fName = v; }
    double Scale(double factor) override { return fValue * factor; }
    std::int32_t Opt(std::int32_t a, std::int32_t b) override { return a + b; }

protected:
    // Takes the coclass name so that a derived class reports its own description: TTestTop passes
    // "TestTop", which is the name GetClassInfo then gives.
    explicit TTestMiddle(const QString &coClass) : TAutoObject(ClassInfoOf(TestLibrary(), coClass)) {}
    // ITestBase is left out on purpose of the answer although the class implements its members.
    // They are reached through ITestMiddle, and a query for ITestBase itself fails.
    bool DeclaresInterface(const QUuid &iid) const override { return iid == ITestMiddle::IID; }

    std::int32_t fValue = 0;
    QString fName;
};

class TTestTop : public TTestMiddle, public virtual ITestTop
{
public:
    TTestTop() : TTestMiddle(QStringLiteral("TestTop")) {}

    ComPtr<ITestMiddle> Get_Child() override
    {
        // The child is made on the first call and kept in fChild, so later calls return the same
        // object and it lives at least as long as its parent. CreateDirect bypasses the factory,
        // which keeps the child out of the server's live count.
        if (!fChild)
            fChild = CreateDirect<TTestMiddle>();
        return fChild;
    }
    std::int32_t Combine(const ComPtr<ITestMiddle> &other) override { return fValue + (other ? other->Get_Value() : 0); }
    bool Get_Flag() override { return fFlag; }
    void Set_Flag(bool v) override { fFlag = v; }
    std::int64_t Get_Big() override { return fBig; }
    void Set_Big(std::int64_t v) override { fBig = v; }
    std::uint64_t Get_UBig() override { return fUBig; }
    void Set_UBig(std::uint64_t v) override { fUBig = v; }
    QVariant Get_Any() override { return fAny; }
    void Set_Any(const QVariant &v) override { fAny = v; }
    // Throws whatever code it is given, including values that are not failures, so that the
    // guard's treatment of such codes can be tested.
    void ThrowOle(std::int32_t code) override { throw EOleError(code, QStringLiteral("code %1").arg(code)); }
    void Swap(std::int32_t &a, QString &b) override
    {
        // The old text is saved first because the next line overwrites b while a is still needed.
        // For 3 and "4", t holds "4", b becomes "3" and a becomes 4. Text that is no number would
        // make a zero, as toInt gives 0 on failure.
        const QString t = b;
        b = QString::number(a);
        a = t.toInt();
    }

protected:
    bool DeclaresInterface(const QUuid &iid) const override
    {
        // Adds the one new identity and leaves the rest to the base class, so a TTestTop still
        // answers for ITestMiddle. Without the second half, the object would refuse the interface
        // it inherits.
        return iid == ITestTop::IID || TTestMiddle::DeclaresInterface(iid);
    }

private:
    ComPtr<ITestMiddle> fChild;
    bool fFlag = false;
    std::int64_t fBig = 0;
    std::uint64_t fUBig = 0;
    QVariant fAny;
};

class TOther : public TAutoObject, public virtual IOther
{
public:
    TOther() : TAutoObject(ClassInfoOf(TestLibrary(), QStringLiteral("Other"))) {}
    std::int32_t Get_Value() override { return 99; }

protected:
    bool DeclaresInterface(const QUuid &iid) const override { return iid == IOther::IID; }
};

class ComObjects : public ::testing::Test
{
protected:
    // The server is shared by the process, so what is registered here has to be taken out again in
    // TearDown. The live count is noted as a baseline, and tests compare against it instead of
    // assuming that nothing else is alive.
    void SetUp() override
    {
        auto &server = TComServer::Instance();
        server.RegisterFactory(std::make_shared<TComClassFactory>(*TestLibrary().FindCoClass(CLASS_TestMiddle),
                                                                  [] { return new TTestMiddle; }));
        server.RegisterFactory(std::make_shared<TComClassFactory>(*TestLibrary().FindCoClass(CLASS_TestTop),
                                                                  [] { return new TTestTop; }));
        server.RegisterFactory(std::make_shared<TComClassFactory>(*TestLibrary().FindCoClass(CLASS_Other),
                                                                  [] { return new TOther; }));
        server.SetLastObjectReleasedHandler([this] { ++fZeroNotices; });
        fLiveAtStart = server.LiveObjectCount();
    }
    void TearDown() override
    {
        auto &server = TComServer::Instance();
        // The handler holds a pointer to this fixture. It is cleared before the fixture goes away,
        // since a later release would otherwise call into a destroyed object.
        server.SetLastObjectReleasedHandler({});
        for (const QUuid &c : {CLASS_TestMiddle, CLASS_TestTop, CLASS_Other})
            server.UnregisterFactory(c);
    }
    int fZeroNotices = 0;
    int fLiveAtStart = 0;
};

// Tells whether a query succeeds and also yields a pointer. A successful query hands over a
// reference, which is released at once so that asking leaves the count as it was; afterwards out
// is only compared with null, not used.
bool Answers(IUnknown *object, const QUuid &iid)
{
    IUnknown *out = nullptr;
    const HRESULT hr = object->QueryInterface(iid, &out);
    if (out)
        out->Release();
    return Succeeded(hr) && out;
}

// Each identity is put to an object of the base class and one of the derived class. The last
// columns of the table differ only for ITestTop, which the derived class adds.
TEST_F(ComObjects, QueryInterfaceAnswersExactlyTheDeclaredIdentities)
{
    const ComPtr<TTestMiddle> middle = CreateDirect<TTestMiddle>();
    const ComPtr<TTestTop> top = CreateDirect<TTestTop>();
    struct Row
    {
        const char *name;
        QUuid iid;
        bool middleAnswers, topAnswers;
    } rows[] = {
        {"IUnknown", IUnknown::IID, true, true},
        {"IDispatch", IDispatch::IID, true, true},
        {"ISupportErrorInfo", ISupportErrorInfo::IID, true, true},
        {"IProvideClassInfo", IProvideClassInfo::IID, true, true},
        {"ITestBase (base of both, declared by neither)", ITestBase::IID, false, false},
        {"ITestMiddle (declared by the base class)", ITestMiddle::IID, true, true},
        {"ITestTop", ITestTop::IID, false, true},
        {"IOther", IOther::IID, false, false},
        {"unknown", Guid("{00000000-1111-2222-3333-444444444444}"), false, false},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(Answers(static_cast<ITestMiddle *>(middle.get()), r.iid), r.middleAnswers) << r.name;
        EXPECT_EQ(Answers(static_cast<ITestTop *>(top.get()), r.iid), r.topAnswers) << r.name;
    }
    // Starts from a pointer that is not null, so the check below proves that a failed query clears
    // the output and does not merely leave it alone.
    IUnknown *out = reinterpret_cast<IUnknown *>(0x1);
    EXPECT_EQ(top->QueryInterface(ITestBase::IID, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    // The base interface's members are reached through the derived one.
    const ComPtr<ITestTop> asTop = QueryInterface<ITestTop>(static_cast<ITestTop *>(top.get()));
    ASSERT_TRUE(asTop);
    asTop->Set_Value(5);
    EXPECT_EQ(asTop->Get_Value(), 5);
    // Value belongs to ITestBase, which the object does not answer for, yet the name is found
    // because the lookup follows the interface chain from ITestTop down to its bases.
    const TDispResult viaDispatch = DispGet(asTop.get(), QStringLiteral("value"));
    ASSERT_TRUE(viaDispatch.Ok()) << viaDispatch.Description.toStdString();
    EXPECT_EQ(viaDispatch.Value.toInt(), 5);
    EXPECT_TRUE(SameObject(asTop, QueryInterface<ITestMiddle>(asTop)));

    const ComPtr<IProvideClassInfo> info = QueryInterface<IProvideClassInfo>(asTop);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetClassInfo()->Name, QStringLiteral("TestTop"));
    const ComPtr<ISupportErrorInfo> errorInfo = QueryInterface<ISupportErrorInfo>(asTop);
    ASSERT_TRUE(errorInfo);
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(ITestTop::IID), S_OK);
    // Support for error information follows the declared identities as well, so the undeclared
    // base gives S_FALSE where ITestTop gives S_OK.
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(ITestBase::IID), S_FALSE);
}

// Follows the live count and the release notice through both ways of creating an object. Only
// objects made through a registered factory take part in either.
TEST_F(ComObjects, FactoryObjectsCountAndDirectOnesDoNot)
{
    auto &server = TComServer::Instance();
    gDestroyed = 0;
    {
        // The smart pointer from CreateDirect is a temporary that ends with this statement. From
        // then on direct holds the only reference, so leaving the block destroys the object and
        // gDestroyed becomes 1.
        const TUnknownRef direct(static_cast<ITestTop *>(CreateDirect<TTestTop>().get()));
        EXPECT_EQ(server.LiveObjectCount(), fLiveAtStart);
        EXPECT_TRUE(QueryInterface<ITestMiddle>(direct));
        const auto *object = dynamic_cast<TTestMiddle *>(direct.get());
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->fInitialized);
        EXPECT_FALSE(object->Counted());
    }
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(fZeroNotices, 0);

    TUnknownRef first = CreateComObject(CLASS_TestTop);
    EXPECT_EQ(server.LiveObjectCount(), fLiveAtStart + 1);
    const auto *firstObject = dynamic_cast<TTestMiddle *>(first.get());
    ASSERT_NE(firstObject, nullptr);
    EXPECT_TRUE(firstObject->fInitialized);
    EXPECT_TRUE(firstObject->Counted());
    ComPtr<ITestMiddle> second = CreateComObject<ITestMiddle>(CLASS_TestMiddle);
    EXPECT_EQ(server.LiveObjectCount(), fLiveAtStart + 2);
    // A sub-object made directly by a counted object does not count.
    ComPtr<ITestMiddle> child = QueryInterface<ITestTop>(first)->Get_Child();
    EXPECT_EQ(server.LiveObjectCount(), fLiveAtStart + 2);
    // Gives up the test's own reference. The parent still holds the child in fChild until first is
    // reset below, and neither step changes the count for the child.
    child.reset();

    first.reset();
    EXPECT_EQ(server.LiveObjectCount(), fLiveAtStart + 1);
    EXPECT_EQ(fZeroNotices, 0);
    second.reset();
    EXPECT_EQ(server.LiveObjectCount(), fLiveAtStart);
    // The notice comes when the count falls to zero, which the last release reaches only if
    // nothing was alive at the start. With a baseline of 2, for example, the count returns to 2
    // and no notice is expected.
    EXPECT_EQ(fZeroNotices, fLiveAtStart == 0 ? 1 : 0);

    // By coclass name as well; unknown classes raise "Class not registered".
    EXPECT_TRUE(server.FindFactory(QStringLiteral("testtop")));
    // Written out as a try block because both the code and the message of the error are checked,
    // which EXPECT_THROW alone cannot do.
    try {
        CreateComObject(Guid("{00000000-1111-2222-3333-444444444444}"));
        FAIL() << "no error";
    } catch (const EOleError &e) {
        EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(e.Message(), QStringLiteral("Class not registered"));
    }
    // The class is registered, but its object does not answer for ITestTop. The count on the next
    // line shows that the failed request leaves no object behind.
    EXPECT_THROW(CreateComObject<ITestTop>(CLASS_Other), EOleError);
    EXPECT_EQ(server.LiveObjectCount(), fLiveAtStart);
}

// Sets Value to 6 once and reads it back by several spellings and by identifier. The later numbers
// follow from it: Scale with 2.5 gives 6 * 2.5 = 15.
TEST_F(ComObjects, NamesMatchInAnyCaseAndIdentifiersGiveTheSameResult)
{
    const TUnknownRef top = CreateComObject(CLASS_TestTop);
    ASSERT_TRUE(DispPut(top.get(), QStringLiteral("Value"), 6).Ok());
    for (const char *name : {"Value", "value", "VALUE", "vAlUe"}) {
        const TDispResult r = DispGet(top.get(), QString::fromLatin1(name));
        ASSERT_TRUE(r.Ok()) << name;
        EXPECT_EQ(r.Value, QVariant(6)) << name;
    }
    EXPECT_EQ(DispatchInvoke(top.get(), 1, DispatchPropertyGet).Value, QVariant(6));
    EXPECT_EQ(DispCall(top.get(), QStringLiteral("scale"), {2.5}).Value, QVariant(15.0));
    EXPECT_EQ(DispatchInvoke(top.get(), 4, DispatchMethod, {2.5}).Value, QVariant(15.0));
    // Optional argument with its default, and given.
    EXPECT_EQ(DispCall(top.get(), QStringLiteral("Opt"), {1}).Value, QVariant(8));
    EXPECT_EQ(DispCall(top.get(), QStringLiteral("Opt"), {1, 2}).Value, QVariant(3));
    // An indexed-free property read with the method flag too (as `obj.Value()`).
    EXPECT_EQ(DispatchInvoke(top.get(), QStringLiteral("value"), DispatchMethod).Value, QVariant(6));
    // Output parameters come back in the argument list.
    const TDispResult swapped = DispCall(top.get(), QStringLiteral("Swap"), {3, QStringLiteral("4")});
    ASSERT_TRUE(swapped.Ok());
    EXPECT_EQ(swapped.Args, (QVariantList{4, QStringLiteral("3")}));

    // The lookup alone is tested here, apart from any call: a name in capitals gives the
    // identifier 7 that TestLibrary assigns to Combine.
    std::int32_t id = 0;
    const ComPtr<IDispatch> d = QueryInterface<IDispatch>(top);
    EXPECT_EQ(d->GetIDsOfNames(QStringLiteral("COMBINE"), &id), S_OK);
    EXPECT_EQ(id, 7);
}

TEST_F(ComObjects, DispatchErrorsAreReadableAndNeverFatal)
{
    const TUnknownRef top = CreateComObject(CLASS_TestTop);
    const TUnknownRef other = CreateComObject(CLASS_Other);
    // The calls run while the table is being filled, one after another on the same object, and the
    // loop afterwards only compares the stored results.
    struct Row
    {
        const char *what;
        TDispResult result;
        HRESULT code;
        // The expected argument index: 0 where the first or only value cannot be converted, and -1
        // where the fault lies with the member or the number of arguments.
        int argErr;
        const char *descriptionPart;
    } rows[] = {
        {"unknown name", DispGet(top.get(), QStringLiteral("Nothing")), DISP_E_UNKNOWNNAME, -1, "Nothing"},
        {"unknown identifier", DispatchInvoke(top.get(), 999, DispatchPropertyGet), DISP_E_MEMBERNOTFOUND, -1, "999"},
        {"write to a read-only property", DispPut(top.get(), QStringLiteral("Child"), QVariant()), DISP_E_MEMBERNOTFOUND,
         -1, "read-only"},
        {"property called with too many arguments", DispGet(top.get(), QStringLiteral("Value"), {1}),
         DISP_E_BADPARAMCOUNT, -1, "argument"},
        {"method without its argument", DispCall(top.get(), QStringLiteral("Scale")), DISP_E_BADPARAMCOUNT, -1, "Scale"},
        {"text that is no number", DispPut(top.get(), QStringLiteral("Value"), QStringLiteral("abc")),
         DISP_E_TYPEMISMATCH, 0, "Integer"},
        {"number beyond Integer", DispPut(top.get(), QStringLiteral("Value"), 1e12), DISP_E_OVERFLOW, 0, "range"},
        {"negative into UInt64", DispPut(top.get(), QStringLiteral("UBig"), -1), DISP_E_OVERFLOW, 0, "UInt64"},
        {"2^63 into Int64", DispPut(top.get(), QStringLiteral("Big"), QVariant(qulonglong(1) << 63)), DISP_E_OVERFLOW,
         0, "Int64"},
        {"object of another kind", DispCall(top.get(), QStringLiteral("Combine"), {QVariant::fromValue(other)}),
         DISP_E_TYPEMISMATCH, 0, "ITestMiddle"},
        {"object where a number is expected", DispPut(top.get(), QStringLiteral("Value"), QVariant::fromValue(other)),
         DISP_E_TYPEMISMATCH, 0, "Integer"},
    };
    for (const Row &r : rows) {
        // Compares the codes as text so that a failure prints something readable instead of two
        // numbers.
        EXPECT_EQ(ResultCodeText(r.result.Code), ResultCodeText(r.code)) << r.what;
        EXPECT_EQ(r.result.ArgErr, r.argErr) << r.what;
        EXPECT_TRUE(r.result.Description.contains(QString::fromLatin1(r.descriptionPart)))
            << r.what << ": " << r.result.Description.toStdString();
    }
    // Value still has its initial 0 after the refused writes, which shows that a value is
    // converted before the setter is called, not after.
    EXPECT_EQ(DispGet(top.get(), QStringLiteral("Value")).Value, QVariant(0)); // nothing changed
}

// Writes each value through dispatch and reads the property back. True becomes -1 in an integer,
// as Automation represents it, and an empty value becomes 0 or an empty string. 9007199254740993
// is 2^53 + 1, which a double cannot hold, so that row fails if large integers ever pass through
// floating point.
TEST_F(ComObjects, ArgumentsConvertAsAutomationDoes)
{
    const TUnknownRef top = CreateComObject(CLASS_TestTop);
    struct Row
    {
        const char *property;
        QVariant given;
        QVariant expected;
    } rows[] = {
        {"Value", QStringLiteral(" 42 "), 42},
        {"Value", 2.5, 2},  // half to even
        {"Value", 3.5, 4},
        {"Value", -2.5, -2},
        {"Value", true, -1},
        {"Value", QVariant(), 0},
        {"Value", QVariant(qlonglong(2147483647)), 2147483647},
        {"Name", 3.5, QStringLiteral("3.5")},
        {"Name", 12, QStringLiteral("12")},
        {"Name", QVariant(), QString()},
        {"Flag", 0, false},
        {"Flag", 2, true},
        {"Flag", QStringLiteral("True"), true},
        {"Big", QVariant(qulonglong(9007199254740993ULL)), QVariant(qlonglong(9007199254740993LL))},
        {"UBig", QVariant(qulonglong(18446744073709551615ULL)), QVariant(qulonglong(18446744073709551615ULL))},
        {"UBig", QStringLiteral("18446744073709551615"), QVariant(qulonglong(18446744073709551615ULL))},
        {"Any", QStringLiteral("114.3"), QStringLiteral("114.3")},
        {"Any", QVariant(), QVariant()},
    };
    for (const Row &r : rows) {
        const TDispResult put = DispPut(top.get(), QString::fromLatin1(r.property), r.given);
        ASSERT_TRUE(put.Ok()) << r.property << " " << r.given.toString().toStdString() << ": "
                              << put.Description.toStdString();
        const TDispResult get = DispGet(top.get(), QString::fromLatin1(r.property));
        EXPECT_EQ(get.Value, r.expected) << r.property << " " << r.given.toString().toStdString();
        // The type is checked separately because QVariant compares numbers of different types by
        // value, so an int 42 would pass as equal to a 64-bit 42.
        EXPECT_EQ(get.Value.metaType(), r.expected.metaType()) << r.property;
    }
    // An object that answers the parameter's interface is accepted.
    const TUnknownRef second = CreateComObject(CLASS_TestTop);
    DispPut(second.get(), QStringLiteral("Value"), 5);
    DispPut(top.get(), QStringLiteral("Value"), 1);
    // An object passes as an argument by answering for ITestMiddle, even though its class is
    // TTestTop: 1 + 5 gives 6. The null reference on the next line converts too, and Combine
    // counts it as 0, giving 1.
    EXPECT_EQ(DispCall(top.get(), QStringLiteral("Combine"), {QVariant::fromValue(second)}).Value, QVariant(6));
    EXPECT_EQ(DispCall(top.get(), QStringLiteral("Combine"), {QVariant::fromValue(TUnknownRef())}).Value, QVariant(1));
}

TEST_F(ComObjects, ExceptionsBecomeResultsAndTheObjectStaysUsable)
{
    const TUnknownRef top = CreateComObject(CLASS_TestTop);
    // The letter outside ASCII shows whether the text survives the way from QString to std::string
    // and back without being damaged.
    const QString text = QStringLiteral("Argument außerhalb des Bereichs");
    const TDispResult failed = DispCall(top.get(), QStringLiteral("Fail"), {text});
    EXPECT_EQ(static_cast<std::uint32_t>(failed.Code), 0x8000FFFFu);
    EXPECT_EQ(failed.Description, text);
    EXPECT_EQ(GetErrorInfo().Description, text);
    // The source is the library name and the coclass name joined by a dot, so it names the class
    // of the object that failed and not the interface or member.
    EXPECT_EQ(GetErrorInfo().Source, QStringLiteral("TestLib.TestTop"));

    EXPECT_TRUE(DispPut(top.get(), QStringLiteral("Value"), 3).Ok());
    EXPECT_EQ(DispGet(top.get(), QStringLiteral("Value")).Value, QVariant(3));

    struct Row
    {
        std::int32_t thrown;
        // A failure code thrown by the object passes through unchanged. 5 and 0 are success values
        // as an HRESULT, and returning them would make a failed call look successful, so
        // E_UNEXPECTED is expected in their place; the description is kept either way.
        HRESULT returned;
    } rows[] = {{E_FAIL, E_FAIL}, {DISP_E_OVERFLOW, DISP_E_OVERFLOW}, {5, E_UNEXPECTED}, {0, E_UNEXPECTED}};
    for (const Row &r : rows) {
        const TDispResult res = DispCall(top.get(), QStringLiteral("ThrowOle"), {r.thrown});
        EXPECT_EQ(ResultCodeText(res.Code), ResultCodeText(r.returned)) << r.thrown;
        EXPECT_EQ(res.Description, QStringLiteral("code %1").arg(r.thrown));
    }
    // The same guard for calls made through the C++ interface.
    const ComPtr<ITestTop> t = QueryInterface<ITestTop>(top);
    TExcepInfo info;
    // Called directly, Fail would throw into the test. The guard catches the exception, returns
    // the code and fills info with the text, just as for a call by name.
    EXPECT_EQ(GuardedCall([&] { t->Fail(text); }, QStringLiteral("TestTop"), &info), E_UNEXPECTED);
    EXPECT_EQ(info.Description, text);
}

TEST_F(ComObjects, FunctionTableFollowsTheChainGetterBeforeSetter)
{
    const TTypeLibrary &lib = TestLibrary();
    const QList<TFunctionEntry> table = lib.FunctionTable(*lib.FindInterface(QStringLiteral("ITestMiddle")));
    QStringList names;
    // A property has two entries with the same name, so setters get a prefix to make their order
    // visible in the list.
    for (const TFunctionEntry &e : table)
        names << (e.EntryKind == TFunctionEntry::Setter ? QStringLiteral("set ") : QString()) + e.Name;
    // The three IUnknown entries come first, then the four of IDispatch, then the members of
    // ITestBase and last those of ITestMiddle, each in the order of their description. Moving a
    // member in TestLibrary moves its place here.
    EXPECT_EQ(names, (QStringList{"QueryInterface", "AddRef", "Release", "GetTypeInfoCount", "GetTypeInfo",
                                  "GetIDsOfNames", "Invoke", "Value", "set Value", "Fail", "Name", "set Name", "Scale",
                                  "Opt"}));
}

} // namespace
