#pragma once

// The automation objects of a type library on a D-Bus connection (the
// session bus), for clients in other processes. One table drives it: what
// an object exports, its members, types and dispatch identifiers all come
// from the TTypeLibrary rows the in-process dispatch uses.
//
// Peer protocol (names from the root path and interface prefix given, e.g.
// "/com/travik/ZAPRA2020" and "com.travik.ZAPRA2020"):
// - <root>, interface <prefix>.Server: CreateObject(s name) -> o, the coclass
//   by name in any case or by "{clsid}", made by its class factory (a counted
//   object); Release(o) lets go of the caller's reference.
// - Objects handed to a client are <root>/obj/<n>: n is never used again in
//   the run, and one object keeps one path for as long as a client holds it.
//   An object exports <prefix>.<Interface> for every interface of the library
//   it answers: plain properties as D-Bus properties (read or readwrite),
//   indexed properties and methods as methods of the member's name (result
//   first among the out arguments, then out and in-out parameters); each
//   member carries its dispatch identifier as annotation <prefix>.DispId.
// - <prefix>.Dispatch on every object (late binding): GetIDsOfNames(s) -> i,
//   Invoke(i dispId, i flags, av args) -> (v result, av args after the call),
//   InvokeByName(s, i, av) -> (v, av); optional arguments left off take their
//   defaults.
// - Types: Integer i, Int64 x, UInt64 t, Double d, Boolean b, String s,
//   reference o ("/" is none), Variant v holding one of these (an empty value
//   is an empty av). Values convert to the declared type as dispatch does.
// - A failed call answers <prefix>.Error.HR_XXXXXXXX (its result code in 8
//   upper-case hex digits) with the error description as message; an unknown
//   path org.freedesktop.DBus.Error.UnknownObject. No input ends the server.
// - Lifetime: a client holds one reference per object it received (however
//   often); Release or its leaving the bus drops them. A path passed in stands
//   for the server's own object.
// - A client holds at most MaxObjectsPerClient objects at a time (10,000 by
//   default): a call that would hand it one more answers
//   <prefix>.Error.TooManyObjects and hands nothing; Release makes room.
// - Who may call: only processes of the server's own Unix user; a path the
//   caller does not hold answers org.freedesktop.DBus.Error.AccessDenied.
// - Calls run on the thread of the exporter (the main thread), one at a time.
//   A member that runs a nested event loop (a modal window) replies when it
//   returns while the bus goes on serving; calls on objects of an exclusive
//   interface are refused with RPC_E_SERVERCALL_RETRYLATER while another such
//   call is in progress.

#include "platform/com/ClassFactory.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QSet>

#include <optional>

class QDBusMessage;
class QDBusServiceWatcher;

namespace zapra::com {

class TBusExporter : public QDBusVirtualObject
{
    Q_OBJECT
public:
    TBusExporter(const TTypeLibrary &library, const QString &rootPath, const QString &interfacePrefix,
                 QObject *parent = nullptr);
    ~TBusExporter() override;

    /// Serves the root path and everything below it on `connection`. False
    /// with the reason when the path is taken.
    bool Export(const QDBusConnection &connection, QString *error = nullptr);
    /// Stops serving and lets go of every client's references.
    void Unexport();

    /// Interfaces (by library name) whose calls must not overlap: while a
    /// member of an object answering one of them runs, calls on any such
    /// object are refused as busy.
    void SetExclusiveInterfaces(const QStringList &interfaceNames) { fExclusive = interfaceNames; }

    /// The most objects one client connection may hold at a time.
    static constexpr int DefaultMaxObjectsPerClient = 10000;
    void SetMaxObjectsPerClient(int count) { fMaxObjectsPerClient = count; }
    /// "<prefix>.Error.TooManyObjects".
    QString TooManyObjectsError() const { return fPrefix + QStringLiteral(".Error.TooManyObjects"); }

    /// Objects some client holds; objects one client holds.
    int ExportedObjectCount() const { return static_cast<int>(fObjects.size()); }
    int HeldObjectCount(const QString &client) const { return static_cast<int>(fHeld.value(client).size()); }

    /// "<prefix>.Error.HR_8000FFFF".
    QString ErrorName(HRESULT code) const;
    /// The path of an object number.
    QString ObjectPath(quint64 number) const;

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    struct TExported
    {
        TUnknownRef Object;
        QSet<QString> Holders;
    };
    class TCallError;

    QDBusMessage Answer(const QDBusMessage &message, const QDBusConnection &connection);
    QDBusMessage AnswerServer(const QDBusMessage &message);
    QDBusMessage AnswerObject(const QDBusMessage &message, const TUnknownRef &object);
    QDBusMessage AnswerProperties(const QDBusMessage &message, const TUnknownRef &object);
    QDBusMessage AnswerDispatch(const QDBusMessage &message, const TUnknownRef &object);
    QDBusMessage AnswerMethod(const QDBusMessage &message, const TUnknownRef &object, const TInterfaceDesc &iface);

    bool CallerIsOwnUser(const QString &caller, const QDBusConnection &connection);
    /// The path of `object` for `caller`, who now holds it ("/" for none).
    QString Hand(const QString &caller, const TUnknownRef &object);
    /// The object of a path the caller passes in (null for "/").
    TUnknownRef Resolve(const QString &caller, const QString &path) const;
    void Release(const QString &caller, quint64 number);
    void DropClient(const QString &caller);

    QList<const TInterfaceDesc *> ExportedInterfaces(IUnknown *object) const;
    bool IsExclusive(IUnknown *object) const;
    QString ObjectIntrospection(IUnknown *object) const;

    QVariant ToBus(const QString &caller, const QVariant &value, const TTypeDesc &type);
    QVariant DynamicToBus(const QString &caller, const QVariant &value);
    QVariant FromBus(const QString &caller, const QVariant &value) const;

    const TTypeLibrary &fLibrary;
    QString fRoot;
    QString fPrefix;
    std::optional<QDBusConnection> fConnection;
    QDBusServiceWatcher *fWatcher = nullptr;
    QHash<quint64, TExported> fObjects;
    QHash<IUnknown *, quint64> fNumbers; ///< object identity -> number
    QHash<QString, QSet<quint64>> fHeld;  ///< client -> numbers it holds
    QHash<QString, bool> fOwnUser;        ///< client -> same Unix user
    quint64 fNextNumber = 1;
    QStringList fExclusive;
    int fExclusiveCalls = 0;
    int fMaxObjectsPerClient = DefaultMaxObjectsPerClient;
};

} // namespace zapra::com
