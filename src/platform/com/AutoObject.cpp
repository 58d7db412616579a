/*
 * Serves calls on automation objects from type-library descriptions: a name becomes a dispatch
 * identifier, the identifier a member row, and the row's invoker runs with converted arguments.
 * TAutoObject::Invoke finds the member and hands over to InvokeDescribedMember, which is also the
 * entry for callers that have picked the member themselves. Failures of a member call end up in a
 * per-thread record as well as in the caller's own. The helpers at the end take the client's side:
 * they ask an object for IDispatch, resolve the member and pack the outcome into a TDispResult.
 */
#include "platform/com/AutoObject.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/Variant.h"

namespace zapra::com {

namespace {

// Each thread has its own record, made at its first use there, so a failure on one thread cannot
// replace the details another is about to read.
TExcepInfo &ThreadErrorInfo()
{
    thread_local TExcepInfo info;
    return info;
}

// Returns the code it was given so that a caller can record the failure and leave in one
// statement. The thread's record is written even when the caller passes no `info`.
HRESULT DispatchError(HRESULT code, const QString &description, const QString &source, TExcepInfo *info)
{
    TExcepInfo e{code, source, description};
    SetErrorInfo(e);
    if (info)
        *info = e;
    return code;
}

// Supplies the last word of "cannot be ...". Put flags are tested first and the method flag before
// the read flag, so DispatchMethod | DispatchPropertyGet (3) gives "called".
QString MemberKindText(int flags)
{
    if (flags & (DispatchPropertyPut | DispatchPropertyPutRef))
        return QStringLiteral("written");
    if (flags & DispatchMethod)
        return QStringLiteral("called");
    return QStringLiteral("read");
}

} // namespace

void SetErrorInfo(const TExcepInfo &info)
{
    ThreadErrorInfo() = info;
}

// The result is a copy, unaffected by later failures. A successful Invoke does not clear the
// record, so it says something only right after a failed call.
TExcepInfo GetErrorInfo()
{
    return ThreadErrorInfo();
}

HRESULT GuardedCall(const std::function<void()> &body, const QString &source, TExcepInfo *info)
{
    HRESULT code = S_OK;
    QString message;
    try {
        body();
        // Success leaves both `info` and the thread's record as they were.
        return S_OK;
    } catch (const EOleError &e) {
        // An exception that carries a success code would make the failed call look like a good
        // one, so such a code is replaced.
        code = Failed(e.ErrorCode()) ? e.ErrorCode() : E_UNEXPECTED;
        message = e.Message();
    } catch (const std::exception &e) {
        code = E_UNEXPECTED;
        message = QString::fromUtf8(e.what());
    } catch (...) {
        code = E_UNEXPECTED;
        message = QStringLiteral("Unknown exception");
    }
    return DispatchError(code, message, source, info);
}

// ---------------------------------------------------------------------------

TAutoObject::TAutoObject(const TClassInfo &classInfo) : fClassInfo(classInfo) {}

// Objects made directly were not reported to the server, so only counted ones may be taken off its
// count.
TAutoObject::~TAutoObject()
{
    if (fCounted)
        TComServer::Instance().ObjectDestroyed();
}

// The flag makes a second call harmless: one ObjectCreated is matched by the one ObjectDestroyed
// of the destructor.
void TAutoObject::MarkCounted()
{
    if (!fCounted) {
        fCounted = true;
        TComServer::Instance().ObjectCreated();
    }
}

// The same pointer answers each supported identifier: IUnknown is a virtual base, so the object
// has just one, and users reach the wanted interface by a dynamic cast. On refusal `*out` stays
// null.
HRESULT TAutoObject::QueryInterface(const QUuid &iid, IUnknown **out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid == IUnknown::IID || iid == IDispatch::IID || iid == ISupportErrorInfo::IID ||
        iid == IProvideClassInfo::IID || DeclaresInterface(iid)) {
        IUnknown *self = static_cast<IDispatch *>(this);
        // This reference belongs to the caller, who has to release it even when only the answer
        // mattered.
        self->AddRef();
        *out = self;
        return S_OK;
    }
    return E_NOINTERFACE;
}

// The count starts at 0, so a new object has no owner until the first AddRef. It is a plain
// integer: AddRef and Release must not run on two threads at once.
std::uint32_t TAutoObject::AddRef()
{
    return ++fRefCount;
}

std::uint32_t TAutoObject::Release()
{
    // The count is kept in a local because the member is gone after `delete this`.
    const std::uint32_t left = --fRefCount;
    if (left == 0)
        delete this;
    return left;
}

const TInterfaceDesc *TAutoObject::GetTypeInfo()
{
    return fClassInfo.DefaultInterface;
}

const TCoClassDesc *TAutoObject::GetClassInfo()
{
    return fClassInfo.CoClass;
}

// Only DeclaresInterface is asked, so the four standard interfaces that QueryInterface answers by
// itself give S_FALSE unless the class declares them too.
HRESULT TAutoObject::InterfaceSupportsErrorInfo(const QUuid &iid)
{
    return DeclaresInterface(iid) ? S_OK : S_FALSE;
}

// An unknown name sets the identifier to -1 and returns the code alone; the error text is left to
// the caller, as DispatchInvoke shows.
HRESULT TAutoObject::GetIDsOfNames(const QString &name, std::int32_t *dispId)
{
    if (!dispId)
        return E_POINTER;
    const TMemberDesc *member = fClassInfo.Library->FindMember(*fClassInfo.DefaultInterface, name);
    if (!member) {
        *dispId = -1;
        return DISP_E_UNKNOWNNAME;
    }
    *dispId = member->DispId;
    return S_OK;
}

HRESULT TAutoObject::Invoke(std::int32_t dispId, int flags, QVariantList &args, QVariant *result,
                            TExcepInfo *excepInfo, int *argErr)
{
    const TTypeLibrary &library = *fClassInfo.Library;
    const TInterfaceDesc &iface = *fClassInfo.DefaultInterface;
    const QString source = library.Name + QLatin1Char('.') + fClassInfo.CoClass->Name;
    if (argErr)
        *argErr = -1;
    if (result)
        *result = QVariant();

    // The member may come from a base of the default interface. `owner` receives the declaring
    // one, which the error texts name.
    const TInterfaceDesc *owner = nullptr;
    const TMemberDesc *member = library.FindMember(iface, dispId, &owner);
    if (!member)
        return DispatchError(DISP_E_MEMBERNOTFOUND,
                             QStringLiteral("%1 has no member with dispatch identifier %2").arg(iface.Name).arg(dispId),
                             source, excepInfo);
    return InvokeDescribedMember(static_cast<IDispatch *>(this), library, *owner, *member, source, flags, args, result,
                                 excepInfo, argErr);
}

// Works in stages: choose the invoker, check the count, convert into a separate list, call, write
// outputs back. `args` is touched only after the member has succeeded, so a failed call leaves it
// unchanged.
HRESULT InvokeDescribedMember(IUnknown *self, const TTypeLibrary &library, const TInterfaceDesc &ownerDesc,
                              const TMemberDesc &memberDesc, const QString &source, int flags, QVariantList &args,
                              QVariant *result, TExcepInfo *excepInfo, int *argErr)
{
    const TInterfaceDesc *owner = &ownerDesc;
    const TMemberDesc *member = &memberDesc;
    if (argErr)
        *argErr = -1;
    if (result)
        *result = QVariant();

    // Which of the member's entries the call means.
    const bool wantsPut = flags & (DispatchPropertyPut | DispatchPropertyPutRef);
    const TInvoker *invoker = nullptr;
    bool isPut = false;
    // A method needs DispatchMethod among the flags; a pure read request finds no entry.
    if (member->Access == TAccess::Method) {
        if (flags & DispatchMethod)
            invoker = &member->Call;
    } else if (wantsPut) {
        if (member->Access == TAccess::ReadWrite) {
            invoker = &member->Put;
            isPut = true;
        }
    } else if (flags & (DispatchPropertyGet | DispatchMethod)) {
        // DispatchMethod alone is enough to read a property, since clients often cannot tell
        // `obj.Item(0)` from a call.
        invoker = &member->Get;
    }
    if (!invoker || !*invoker) {
        const QString why = member->Access == TAccess::ReadOnly && wantsPut
                                ? QStringLiteral("%1.%2 is read-only").arg(owner->Name, member->Name)
                                : QStringLiteral("%1.%2 cannot be %3").arg(owner->Name, member->Name,
                                                                          MemberKindText(flags));
        return DispatchError(DISP_E_MEMBERNOTFOUND, why, source, excepInfo);
    }

    // Argument count: the declared parameters (optional trailing ones may be
    // left off), plus the value of a put.
    const qsizetype declared = member->Params.size();
    // One more than the position of the last mandatory parameter. For (a, optional b) it is 1; for
    // (a, optional b, c) it is 3, because b cannot be skipped.
    qsizetype required = 0;
    for (qsizetype i = 0; i < declared; ++i)
        if (!member->Params[i].Optional)
            required = i + 1;
    // The value of a put is not an index argument: two arguments to a property with one index give
    // 1 here.
    const qsizetype given = args.size() - (isPut ? 1 : 0);
    if (given < required || given > declared || (isPut && args.isEmpty()))
        return DispatchError(DISP_E_BADPARAMCOUNT,
                             QStringLiteral("%1.%2 takes %3 argument(s), %4 given")
                                 .arg(owner->Name, member->Name)
                                 .arg(declared + (isPut ? 1 : 0))
                                 .arg(args.size()),
                             source, excepInfo);

    QVariantList converted;
    converted.reserve(declared + (isPut ? 1 : 0));
    // Appends on success only, so `converted` stays in step with the parameters. The position is
    // counted from 0 in `argErr` and from 1 in the text.
    const auto convert = [&](const QVariant &value, const TTypeDesc &type, qsizetype position) -> HRESULT {
        QVariant out;
        const HRESULT hr = ChangeType(value, type, &library, out);
        if (Failed(hr)) {
            if (argErr)
                *argErr = static_cast<int>(position);
            const QString text = hr == DISP_E_OVERFLOW
                                     ? QStringLiteral("%1.%2: argument %3 is out of the range of %4")
                                     : QStringLiteral("%1.%2: argument %3 cannot be converted to %4");
            DispatchError(hr, text.arg(owner->Name, member->Name).arg(position + 1).arg(TypeName(type)), source,
                          excepInfo);
            return hr;
        }
        converted.append(out);
        return S_OK;
    };
    for (qsizetype i = 0; i < declared; ++i) {
        const TParamDesc &p = member->Params[i];
        // Left-off trailing arguments take their declared default, without conversion.
        if (i >= given) {
            converted.append(p.DefaultValue);
            continue;
        }
        if (p.Out && !p.In) { // pure output: whatever came in is ignored
            QVariant blank;
            ChangeType(QVariant(), p.Type, &library, blank);
            converted.append(blank);
            continue;
        }
        if (const HRESULT hr = convert(args[i], p.Type, i); Failed(hr))
            return hr;
    }
    // The value comes last in both lists and is converted to the property's own type.
    if (isPut)
        if (const HRESULT hr = convert(args.last(), member->Type, args.size() - 1); Failed(hr))
            return hr;

    QVariant value;
    TUnknownRef keepAlive(self); // a member may drop the caller's last other reference
    // The invoker leaves output values in `converted`, from where they are copied back below.
    const HRESULT hr = GuardedCall([&] { value = (*invoker)(self, converted); }, source, excepInfo);
    if (Failed(hr))
        return hr;
    for (qsizetype i = 0; i < declared && i < args.size(); ++i)
        if (member->Params[i].Out)
            args[i] = converted[i];
    // Outputs the caller left off are added at the end, in declaration order.
    for (qsizetype i = args.size(); i < declared; ++i)
        if (member->Params[i].Out)
            args.append(converted[i]);
    if (result && !isPut)
        *result = value;
    if (excepInfo)
        *excepInfo = TExcepInfo{};
    return S_OK;
}

// ---------------------------------------------------------------------------

namespace {

// The common path of both DispatchInvoke forms, which differ only in `resolve`. A failing
// `resolve` must set the thread's error information, because the description is read from there.
TDispResult InvokeOn(IUnknown *object, const std::function<HRESULT(IDispatch &, std::int32_t &)> &resolve, int flags,
                     const QVariantList &args)
{
    TDispResult r;
    // The call works on a copy, so the caller's list keeps its values and outputs are found in the
    // result.
    r.Args = args;
    const ComPtr<IDispatch> dispatch = QueryInterface<IDispatch>(object);
    if (!dispatch) {
        r.Code = object ? E_NOINTERFACE : E_POINTER;
        r.Description = object ? QStringLiteral("Interface not supported") : QStringLiteral("Invalid pointer");
        return r;
    }
    std::int32_t dispId = 0;
    r.Code = resolve(*dispatch, dispId);
    if (Failed(r.Code)) {
        r.Description = GetErrorInfo().Description;
        return r;
    }
    TExcepInfo info;
    r.Code = dispatch->Invoke(dispId, flags, r.Args, &r.Value, &info, &r.ArgErr);
    if (Failed(r.Code))
        r.Description = info.Description;
    return r;
}

} // namespace

TDispResult DispatchInvoke(IUnknown *object, const QString &name, int flags, const QVariantList &args)
{
    return InvokeOn(
        object,
        [&](IDispatch &d, std::int32_t &id) {
            const HRESULT hr = d.GetIDsOfNames(name, &id);
            // GetIDsOfNames gives no text, so it is recorded here for InvokeOn to pick up.
            if (Failed(hr))
                SetErrorInfo({hr, {}, QStringLiteral("Unknown name \"%1\"").arg(name)});
            return hr;
        },
        flags, args);
}

TDispResult DispatchInvoke(IUnknown *object, std::int32_t dispId, int flags, const QVariantList &args)
{
    return InvokeOn(
        object,
        [&](IDispatch &, std::int32_t &id) {
            // The identifier is not checked here; an unknown one is reported by Invoke.
            id = dispId;
            return S_OK;
        },
        flags, args);
}

// With both flags set, this reads a property and also calls a method of that name.
TDispResult DispGet(IUnknown *object, const QString &name, const QVariantList &index)
{
    return DispatchInvoke(object, name, DispatchPropertyGet | DispatchMethod, index);
}

// The value follows the index, as Invoke expects. Both put flags lead to the same Put entry of the
// member row.
TDispResult DispPut(IUnknown *object, const QString &name, const QVariant &value, const QVariantList &index)
{
    QVariantList args = index;
    args.append(value);
    return DispatchInvoke(object, name, HoldsReference(value) ? DispatchPropertyPutRef : DispatchPropertyPut, args);
}

TDispResult DispCall(IUnknown *object, const QString &name, const QVariantList &args)
{
    return DispatchInvoke(object, name, DispatchMethod, args);
}

} // namespace zapra::com
