#pragma once

// The automation object base: reference counting, interface queries,
// dispatch by name and by dispatch identifier served from the type library,
// the exception guard of public members, error information and the live
// objects of the server.

#include "platform/com/TypeInfo.h"

#include <QVariantList>

namespace zapra::com {

/// Kinds of an Invoke, combinable as automation clients do
/// (Method | PropertyGet for `obj.Item(0)`).
enum TDispatchFlags : int {
    DispatchMethod = 1,
    DispatchPropertyGet = 2,
    DispatchPropertyPut = 4,
    DispatchPropertyPutRef = 8,
};

/// Error details of a failed call.
struct TExcepInfo
{
    HRESULT Code = S_OK;
    QString Source;
    QString Description;
};

class IDispatch : public virtual IUnknown
{
public:
    static constexpr QUuid IID = Guid("{00020400-0000-0000-C000-000000000046}");

    /// Description of the interface the object dispatches (its default).
    virtual const TInterfaceDesc *GetTypeInfo() = 0;
    /// Dispatch identifier of a member name, matched without regard to case.
    virtual HRESULT GetIDsOfNames(const QString &name, std::int32_t *dispId) = 0;
    /// Calls a member. Arguments in declaration order (an indexed property's
    /// index first, a put's value last); optional trailing arguments may be
    /// left off. Output parameters come back in `args`. On failure the
    /// result is the error code (the member's own, or a dispatch error) and
    /// `excepInfo` and `argErr` (index of a bad argument) are filled.
    virtual HRESULT Invoke(std::int32_t dispId, int flags, QVariantList &args, QVariant *result,
                           TExcepInfo *excepInfo = nullptr, int *argErr = nullptr) = 0;
};

class ISupportErrorInfo : public virtual IUnknown
{
public:
    static constexpr QUuid IID = Guid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
    /// S_OK when the object answers `iid` (its failures then leave error
    /// information), else S_FALSE.
    virtual HRESULT InterfaceSupportsErrorInfo(const QUuid &iid) = 0;
};

class IProvideClassInfo : public virtual IUnknown
{
public:
    static constexpr QUuid IID = Guid("{B196B283-BAB4-101A-B69C-00AA00341D07}");
    virtual const TCoClassDesc *GetClassInfo() = 0;
};

/// Error information of the last failed call on this thread.
void SetErrorInfo(const TExcepInfo &info);
TExcepInfo GetErrorInfo();

class TAutoObject : public virtual IDispatch, public virtual ISupportErrorInfo, public virtual IProvideClassInfo
{
public:
    TAutoObject(const TAutoObject &) = delete;
    TAutoObject &operator=(const TAutoObject &) = delete;

    HRESULT QueryInterface(const QUuid &iid, IUnknown **out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    const TInterfaceDesc *GetTypeInfo() override;
    HRESULT GetIDsOfNames(const QString &name, std::int32_t *dispId) override;
    HRESULT Invoke(std::int32_t dispId, int flags, QVariantList &args, QVariant *result,
                   TExcepInfo *excepInfo = nullptr, int *argErr = nullptr) override;

    HRESULT InterfaceSupportsErrorInfo(const QUuid &iid) override;
    const TCoClassDesc *GetClassInfo() override;

    /// Runs after construction on both creation paths (factory and direct).
    virtual void Initialize() {}

    /// True when the object was made by a class factory and counts among
    /// the server's live objects.
    bool Counted() const { return fCounted; }
    std::uint32_t RefCount() const { return fRefCount; }

protected:
    explicit TAutoObject(const TClassInfo &classInfo);
    ~TAutoObject() override;

    /// The interfaces the class declares (besides IUnknown, IDispatch,
    /// ISupportErrorInfo and IProvideClassInfo). A derived class answers
    /// its own and calls its base class for the rest.
    virtual bool DeclaresInterface(const QUuid &iid) const = 0;

private:
    friend class TComClassFactory;
    void MarkCounted();

    TClassInfo fClassInfo;
    std::uint32_t fRefCount = 0;
    bool fCounted = false;
};

/// Runs `body` under the exception guard of public members: an exception
/// carrying a negative code returns that code, any other E_UNEXPECTED; its
/// message becomes the error description (in `info` and the thread's error
/// information). S_OK when nothing escaped.
HRESULT GuardedCall(const std::function<void()> &body, const QString &source, TExcepInfo *info = nullptr);

/// Calls one described member of `self` (of `owner`, an interface of the
/// object's chain) as Invoke does once the member is found: the entry the
/// flags mean, the argument count, conversion to the declared types,
/// defaults of optional arguments, the exception guard and output
/// parameters written back into `args`. For callers that name a member of an
/// interface other than the object's default one (the bus exporter).
HRESULT InvokeDescribedMember(IUnknown *self, const TTypeLibrary &library, const TInterfaceDesc &owner,
                              const TMemberDesc &member, const QString &source, int flags, QVariantList &args,
                              QVariant *result, TExcepInfo *excepInfo = nullptr, int *argErr = nullptr);

/// Makes an object of class T directly (not counted among the live
/// objects): constructs it and runs its Initialize hook.
template <class T, class... A>
ComPtr<T> CreateDirect(A &&...args)
{
    ComPtr<T> object(new T(std::forward<A>(args)...));
    object->Initialize();
    return object;
}

/// Result of a call made through IDispatch.
struct TDispResult
{
    HRESULT Code = S_OK;
    QVariant Value;
    QString Description;
    int ArgErr = -1;
    QVariantList Args; ///< the arguments after the call (output parameters)
    bool Ok() const { return Succeeded(Code); }
};

/// Late-bound calls, as a client makes them: by name (any case) or by
/// dispatch identifier. The object is asked for IDispatch first.
TDispResult DispatchInvoke(IUnknown *object, const QString &name, int flags, const QVariantList &args = {});
TDispResult DispatchInvoke(IUnknown *object, std::int32_t dispId, int flags, const QVariantList &args = {});
TDispResult DispGet(IUnknown *object, const QString &name, const QVariantList &index = {});
TDispResult DispPut(IUnknown *object, const QString &name, const QVariant &value, const QVariantList &index = {});
TDispResult DispCall(IUnknown *object, const QString &name, const QVariantList &args = {});

} // namespace zapra::com
