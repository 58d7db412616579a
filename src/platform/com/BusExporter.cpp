/*
 * Publishes the automation objects of a type library on D-Bus: a server object at the root creates
 * and releases them, and each answers below it under its own number. handleMessage turns failures
 * into error replies around Answer, which checks the caller, resolves the path and passes on to
 * the server, property, dispatch or method handler. Values enter through FromBus and leave through
 * ToBus or DynamicToBus, which hand objects out as paths. fObjects, fNumbers and fHeld record the
 * same holdings from three sides and must change together; an object stays in the table while some
 * client holds it.
 */
#include "platform/com/BusExporter.h"

#include "platform/com/Variant.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <unistd.h>

namespace zapra::com {

namespace {

const QString IntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString AccessDeniedError = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
const QString UnknownObjectError = QStringLiteral("org.freedesktop.DBus.Error.UnknownObject");
const QString UnknownInterfaceError = QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface");
const QString UnknownMethodError = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString UnknownPropertyError = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");
const QString PropertyReadOnlyError = QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly");
const QString InvalidArgsError = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString BusyText = QStringLiteral("The message filter indicated that the application is busy.");

// Used both for the introspection text and for the signature check of AnswerMethod, so what is
// announced is what is accepted. Parameters of kind Integer and String together make "is". None
// gives an empty text.
QString BusSignature(const TTypeDesc &type)
{
    switch (type.Kind) {
    case TVarType::Integer:
        return QStringLiteral("i");
    case TVarType::Int64:
        return QStringLiteral("x");
    case TVarType::UInt64:
        return QStringLiteral("t");
    case TVarType::Double:
        return QStringLiteral("d");
    case TVarType::Boolean:
        return QStringLiteral("b");
    case TVarType::String:
        return QStringLiteral("s");
    case TVarType::Variant:
        return QStringLiteral("v");
    case TVarType::Interface:
        return QStringLiteral("o");
    case TVarType::None:
        break;
    }
    return {};
}

/// A plain property: a D-Bus property. Methods and indexed properties are
/// D-Bus methods.
bool IsPlainProperty(const TMemberDesc &m)
{
    // A D-Bus property has no place for an index, so a property with parameters fails this test.
    return m.Access != TAccess::Method && m.Params.isEmpty();
}

/// The members an interface shows, its bases' first (the function-table
/// order), each with the interface that declares it.
QList<std::pair<const TInterfaceDesc *, const TMemberDesc *>> FlatMembers(const TTypeLibrary &library,
                                                                          const TInterfaceDesc &iface)
{
    // The chain is walked from its end to put the bases first; a search that stops at the first
    // match therefore prefers the base's row. The pointers lead into the library's descriptions
    // and are valid only as long as those are.
    QList<std::pair<const TInterfaceDesc *, const TMemberDesc *>> members;
    const QList<const TInterfaceDesc *> chain = library.Chain(iface);
    for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        for (const TMemberDesc &m : (*it)->Members)
            members.append({*it, &m});
    return members;
}

// Replaces <, >, & and the double quote, which is enough because the attributes built here are
// enclosed in double quotes.
QString XmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString DispIdAnnotation(const QString &prefix, std::int32_t dispId)
{
    return QStringLiteral("<annotation name=\"%1.DispId\" value=\"%2\"/>").arg(prefix).arg(dispId);
}

const char *const StandardInterfacesXml =
    "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
    "    <method name=\"Introspect\"><arg name=\"xml_data\" type=\"s\" direction=\"out\"/></method>\n"
    "  </interface>\n"
    "  <interface name=\"org.freedesktop.DBus.Peer\">\n"
    "    <method name=\"Ping\"/>\n"
    "    <method name=\"GetMachineId\"><arg name=\"machine_uuid\" type=\"s\" direction=\"out\"/></method>\n"
    "  </interface>\n";

// Kept apart from the block above because only objects have properties; the root and the /obj node
// announce the other block alone.
const char *const PropertiesInterfaceXml =
    "  <interface name=\"org.freedesktop.DBus.Properties\">\n"
    "    <method name=\"Get\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"property_name\" type=\"s\" direction=\"in\"/><arg name=\"value\" type=\"v\" direction=\"out\"/></method>\n"
    "    <method name=\"Set\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"property_name\" type=\"s\" direction=\"in\"/><arg name=\"value\" type=\"v\" direction=\"in\"/></method>\n"
    "    <method name=\"GetAll\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"props\" type=\"a{sv}\" direction=\"out\"/></method>\n"
    "  </interface>\n";

const char *const DoctypeXml = "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                               "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n";

} // namespace

/// A failure while answering: a D-Bus error name and its message.
class TBusExporter::TCallError
{
public:
    // Not derived from std::exception, so it needs a handler of its own wherever it may pass.
    TCallError(QString name, QString text) : Name(std::move(name)), Text(std::move(text)) {}
    QString Name;
    QString Text;
};

TBusExporter::TBusExporter(const TTypeLibrary &library, const QString &rootPath, const QString &interfacePrefix,
                           QObject *parent)
    : QDBusVirtualObject(parent), fLibrary(library), fRoot(rootPath), fPrefix(interfacePrefix)
{
}

// Takes the exporter off the bus before it goes, so that the connection is not left with a
// destroyed handler.
TBusExporter::~TBusExporter()
{
    Unexport();
}

// Exporting again first undoes the earlier export, and the clients lose the objects they held.
// After a failure the exporter is not exported at all, not even on the connection it had before.
bool TBusExporter::Export(const QDBusConnection &connection, QString *error)
{
    Unexport();
    // Registering needs a non-const connection; the copy refers to the same one.
    QDBusConnection bus = connection;
    if (!bus.isConnected()) {
        if (error)
            *error = bus.lastError().message();
        return false;
    }
    // SubPath makes this one registration answer for the root and all paths below it, so objects
    // need none of their own.
    if (!bus.registerVirtualObject(fRoot, this, QDBusConnection::SubPath)) {
        if (error)
            *error = QStringLiteral("The object path %1 is taken on the bus").arg(fRoot);
        return false;
    }
    fConnection = bus;
    // Clients are added in Hand with their first object and taken off in Release with their last.
    fWatcher = new QDBusServiceWatcher(QString(), bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(fWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString &client) {
        // A name that has left the bus needs no remembered user check any more; dropping the
        // client then frees the objects that only it held.
        fOwnUser.remove(client);
        DropClient(client);
    });
    return true;
}

// Leaves the bus first so that no further message arrives while the tables are emptied. It may be
// called when nothing is exported.
void TBusExporter::Unexport()
{
    if (fConnection) {
        fConnection->unregisterObject(fRoot, QDBusConnection::UnregisterTree);
        fConnection.reset();
    }
    delete fWatcher;
    fWatcher = nullptr;
    // Take the table apart first: releasing an object may run code that
    // must not meet a half-changed table.
    QHash<quint64, TExported> objects;
    objects.swap(fObjects);
    // fNextNumber is not reset, so a path from an earlier export does not come to name a different
    // object.
    fNumbers.clear();
    fHeld.clear();
    fOwnUser.clear();
    // Frees the objects now, when the members are already empty and any code run by a destructor
    // finds consistent tables.
    objects.clear();
}

// The code is written as eight upper-case hexadecimal digits. The cast to unsigned keeps a
// negative code from appearing with a minus sign: 0x8000ffff gives a name ending in
// ".Error.HR_8000FFFF".
QString TBusExporter::ErrorName(HRESULT code) const
{
    return fPrefix + QStringLiteral(".Error.HR_")
           + QStringLiteral("%1").arg(static_cast<std::uint32_t>(code), 8, 16, QLatin1Char('0')).toUpper();
}

// Number 7 below a root "/a" gives "/a/obj/7". Resolve relies on this being the only spelling of a
// path.
QString TBusExporter::ObjectPath(quint64 number) const
{
    return fRoot + QStringLiteral("/obj/") + QString::number(number);
}

// ---------------------------------------------------------------------------
// Clients and their references

bool TBusExporter::CallerIsOwnUser(const QString &caller, const QDBusConnection &connection)
{
    // The bus does not give a unique connection name to a second client, so the answer for a name
    // can be kept.
    if (const auto known = fOwnUser.constFind(caller); known != fOwnUser.constEnd())
        return *known;
    // Asks the bus itself for the user behind the name, and waits for the reply.
    const QDBusReply<uint> uid = connection.interface()->serviceUid(caller);
    const bool own = uid.isValid() && uid.value() == ::getuid();
    // A failed query counts as a refusal but is not remembered, so the next call from that client
    // asks again.
    if (uid.isValid())
        fOwnUser.insert(caller, own);
    return own;
}

// Makes the caller a holder of the object and returns its path. While anyone holds the object it
// keeps its number, so equal paths mean the same object. Holdings are sets: being handed an object
// twice still takes only one Release.
QString TBusExporter::Hand(const QString &caller, const TUnknownRef &object)
{
    // Different references to one object must lead to one number, hence the identity as key. Null
    // travels as "/", which Resolve turns back into null.
    IUnknown *identity = ObjectIdentity(object.get());
    if (!identity)
        return QStringLiteral("/");
    // 0 means that the object is not in the table yet.
    quint64 number = fNumbers.value(identity);
    const auto held = fHeld.constFind(caller);
    // Checked before any table changes, so a refusal leaves nothing behind. An object the client
    // already holds passes even at the limit: with a limit of 3 and three objects held, one of
    // those can be handed again, a fourth cannot.
    if (held != fHeld.constEnd() && !(number && held->contains(number)) && held->size() >= fMaxObjectsPerClient)
        throw TCallError(TooManyObjectsError(),
                         QStringLiteral("The client holds %1 objects, as many as one client may hold: release the "
                                        "objects it no longer uses.")
                             .arg(fMaxObjectsPerClient));
    if (!number) {
        number = fNextNumber++;
        fNumbers.insert(identity, number);
        // The table owns a reference. This also keeps the raw pointer in fNumbers meaningful,
        // since the address cannot go to another object while the entry exists.
        fObjects.insert(number, TExported{TUnknownRef(identity), {}});
    }
    fObjects[number].Holders.insert(caller);
    // Has to be read before the next line, which creates the client's entry.
    const bool newClient = !fHeld.contains(caller);
    fHeld[caller].insert(number);
    // The watch starts with the first object only. The drop of a client that has already left is
    // queued, not run at once, because the caller of Hand is still using the object.
    if (newClient && fWatcher && fConnection) {
        fWatcher->addWatchedService(caller);
        // A client that left before the watch began is never reported.
        if (!fConnection->interface()->isServiceRegistered(caller).value())
            QMetaObject::invokeMethod(this, [this, caller] { DropClient(caller); }, Qt::QueuedConnection);
    }
    return ObjectPath(number);
}

// Translates a path into an object for one particular caller. The returned reference keeps the
// object alive even if its table entry goes during the call.
TUnknownRef TBusExporter::Resolve(const QString &caller, const QString &path) const
{
    if (path == QLatin1String("/"))
        return {};
    const QString prefix = fRoot + QStringLiteral("/obj/");
    bool ok = false;
    const quint64 number = path.startsWith(prefix) ? path.mid(prefix.size()).toULongLong(&ok) : 0;
    const auto found = fObjects.constFind(number);
    // Comparing with the rebuilt path refuses other spellings of a number: ".../obj/007" parses as
    // 7 but is not the path of object 7.
    if (!ok || found == fObjects.constEnd() || ObjectPath(number) != path)
        throw TCallError(UnknownObjectError, QStringLiteral("No such object path '%1'").arg(path));
    // Knowing a path is not enough: the client must have been handed the object itself.
    if (!found->Holders.contains(caller))
        throw TCallError(AccessDeniedError, QStringLiteral("The object %1 is not held by the caller").arg(path));
    return found->Object;
}

// Ends one client's hold and drops the object from the table when it was the last. A number the
// client does not hold changes nothing in its own set.
void TBusExporter::Release(const QString &caller, quint64 number)
{
    // Takes over the table's reference so that the object is freed at the very end; its destructor
    // may run code that calls back in here.
    TUnknownRef last;
    if (auto found = fObjects.find(number); found != fObjects.end()) {
        found->Holders.remove(caller);
        if (found->Holders.isEmpty()) {
            last = std::move(found->Object);
            // The identity must be taken while the object is still alive, which `last` ensures.
            fNumbers.remove(ObjectIdentity(last.get()));
            fObjects.erase(found);
        }
    }
    if (auto held = fHeld.find(caller); held != fHeld.end()) {
        held->remove(number);
        if (held->isEmpty()) {
            // An empty set must not stay behind: Hand takes a missing entry as the sign of a new
            // client and starts the watch again.
            fHeld.erase(held);
            if (fWatcher)
                fWatcher->removeWatchedService(caller);
        }
    }
    last.reset();
}

void TBusExporter::DropClient(const QString &caller)
{
    // Works on a copy, because Release changes the client's set and finally erases it. For a
    // client without holdings the loop does not run, so the watcher and the queued check of Hand
    // may both drop the same client.
    const QSet<quint64> numbers = fHeld.value(caller);
    for (const quint64 number : numbers)
        Release(caller, number);
}

// ---------------------------------------------------------------------------
// Values

QVariant TBusExporter::DynamicToBus(const QString &caller, const QVariant &value)
{
    // D-Bus has no empty value, so an empty array of variants stands for it; FromBus turns it
    // back.
    if (!value.isValid())
        return QVariant::fromValue(QVariantList{});
    // An object goes out as its path, which makes the caller a holder as a side effect.
    if (HoldsReference(value))
        return QVariant::fromValue(QDBusObjectPath(Hand(caller, value.value<TUnknownRef>())));
    // The number types collapse into a few D-Bus types, chosen by what the value holds because no
    // declared type is known here.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QVariant(value.toInt());
    // An unsigned 32-bit value may not fit the signed 32-bit type: 3000000000 would not, so it
    // travels as 64 bits.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QVariant(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::Nullptr:
        return QVariant::fromValue(QVariantList{});
    default:
        // Other types go as their text, which is empty where Qt knows no conversion to text.
        return QVariant(value.toString());
    }
}

// Goes by the declared type, not by what the value holds, so that the reply has the announced
// signature. An empty value of an Integer member is sent as 0, a null object as "/".
QVariant TBusExporter::ToBus(const QString &caller, const QVariant &value, const TTypeDesc &type)
{
    switch (type.Kind) {
    case TVarType::Integer:
        return QVariant(value.toInt());
    case TVarType::Int64:
        return QVariant(value.toLongLong());
    case TVarType::UInt64:
        return QVariant(value.toULongLong());
    case TVarType::Double:
        return QVariant(value.toDouble());
    case TVarType::Boolean:
        return QVariant(value.toBool());
    case TVarType::String:
        return QVariant(value.toString());
    case TVarType::Interface:
        return QVariant::fromValue(QDBusObjectPath(Hand(caller, value.value<TUnknownRef>())));
    case TVarType::Variant:
        // The member is announced with signature "v", so the bare value from DynamicToBus has to
        // be wrapped.
        return QVariant::fromValue(QDBusVariant(DynamicToBus(caller, value)));
    case TVarType::None:
        break;
    }
    return {};
}

// Removes the D-Bus wrapping but does not convert to a declared type; that is left to the
// dispatcher, which also checks ranges. Throws TCallError for what automation cannot carry.
QVariant TBusExporter::FromBus(const QString &caller, const QVariant &value) const
{
    QVariant v = value;
    // Variants may be nested on the bus, and only the innermost value counts.
    while (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    // A path counts only if this caller holds the object, so a client cannot pass on a path it
    // learned from another one.
    if (v.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return QVariant::fromValue(Resolve(caller, v.value<QDBusObjectPath>().path()));
    if (v.metaType() == QMetaType::fromType<QDBusArgument>()) {
        // Only the empty value travels as an array (an empty av).
        const QDBusArgument argument = v.value<QDBusArgument>();
        if (argument.currentSignature() == QLatin1String("av")) {
            QVariantList items;
            argument >> items;
            if (items.isEmpty())
                return {};
        }
        // Arrays with content, structures and dictionaries end here.
        throw TCallError(ErrorName(DISP_E_TYPEMISMATCH),
                         QStringLiteral("A value of signature '%1' is not an automation value")
                             .arg(argument.currentSignature()));
    }
    // The basic types pass as they are. Others that Qt can deliver, such as file descriptors and
    // signatures, are refused below.
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return v;
    default:
        break;
    }
    throw TCallError(ErrorName(DISP_E_TYPEMISMATCH),
                     QStringLiteral("A value of type %1 is not an automation value").arg(QString::fromLatin1(v.typeName())));
}

// ---------------------------------------------------------------------------
// Objects and their interfaces

QList<const TInterfaceDesc *> TBusExporter::ExportedInterfaces(IUnknown *object) const
{
    // The object itself is asked about each interface of the library, so the list follows the
    // library's order and leaves out interfaces the library does not describe.
    QList<const TInterfaceDesc *> list;
    for (const TInterfaceDesc &d : fLibrary.Interfaces()) {
        IUnknown *raw = nullptr;
        if (Succeeded(object->QueryInterface(d.Iid, &raw)) && raw) {
            // Only the answer was wanted. The query added a reference, and the object would never
            // be freed if it were kept.
            raw->Release();
            list.append(&d);
        }
    }
    return list;
}

bool TBusExporter::IsExclusive(IUnknown *object) const
{
    // One matching interface is enough. Names the library does not know are passed over.
    for (const QString &name : fExclusive)
        if (const TInterfaceDesc *d = fLibrary.FindInterface(name)) {
            IUnknown *raw = nullptr;
            if (Succeeded(object->QueryInterface(d->Iid, &raw)) && raw) {
                raw->Release();
                return true;
            }
        }
    return false;
}

QString TBusExporter::ObjectIntrospection(IUnknown *object) const
{
    // Has to describe what the Answer functions accept and return, since clients build their calls
    // from this text.
    QString xml = QString::fromLatin1(DoctypeXml) + QStringLiteral("<node>\n");
    for (const TInterfaceDesc *iface : ExportedInterfaces(object)) {
        xml += QStringLiteral("  <interface name=\"%1.%2\">\n").arg(fPrefix, iface->Name);
        // Inherited members are repeated under the derived interface, so a client can reach them
        // all by one interface name.
        for (const auto &[owner, m] : FlatMembers(fLibrary, *iface)) {
            if (IsPlainProperty(*m)) {
                xml += QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"%3\">%4</property>\n")
                           .arg(XmlEscaped(m->Name), BusSignature(m->Type),
                                m->Access == TAccess::ReadWrite ? QStringLiteral("readwrite")
                                                                : QStringLiteral("read"),
                                DispIdAnnotation(fPrefix, m->DispId));
                continue;
            }
            xml += QStringLiteral("    <method name=\"%1\">").arg(XmlEscaped(m->Name));
            // Inputs, then the result, then outputs: the order in which AnswerMethod reads and
            // replies. An in-out parameter is listed twice, once for each direction.
            for (const TParamDesc &p : m->Params)
                if (p.In)
                    xml += QStringLiteral("<arg name=\"%1\" type=\"%2\" direction=\"in\"/>")
                               .arg(XmlEscaped(p.Name), BusSignature(p.Type));
            if (m->Type.Kind != TVarType::None)
                xml += QStringLiteral("<arg name=\"Result\" type=\"%1\" direction=\"out\"/>").arg(BusSignature(m->Type));
            for (const TParamDesc &p : m->Params)
                if (p.Out)
                    xml += QStringLiteral("<arg name=\"%1\" type=\"%2\" direction=\"out\"/>")
                               .arg(XmlEscaped(p.Name), BusSignature(p.Type));
            xml += DispIdAnnotation(fPrefix, m->DispId) + QStringLiteral("</method>\n");
        }
        xml += QStringLiteral("  </interface>\n");
    }
    // The late-bound interface looks the same for each object. It carries arguments as variants,
    // so calls can leave off optional arguments or write indexed properties.
    xml += QStringLiteral(
               "  <interface name=\"%1.Dispatch\">\n"
               "    <method name=\"GetIDsOfNames\"><arg name=\"Name\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"DispId\" type=\"i\" direction=\"out\"/></method>\n"
               "    <method name=\"Invoke\"><arg name=\"DispId\" type=\"i\" direction=\"in\"/>"
               "<arg name=\"Flags\" type=\"i\" direction=\"in\"/><arg name=\"Args\" type=\"av\" direction=\"in\"/>"
               "<arg name=\"Result\" type=\"v\" direction=\"out\"/><arg name=\"ArgsOut\" type=\"av\" direction=\"out\"/>"
               "</method>\n"
               "    <method name=\"InvokeByName\"><arg name=\"Name\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"Flags\" type=\"i\" direction=\"in\"/><arg name=\"Args\" type=\"av\" direction=\"in\"/>"
               "<arg name=\"Result\" type=\"v\" direction=\"out\"/><arg name=\"ArgsOut\" type=\"av\" direction=\"out\"/>"
               "</method>\n"
               "  </interface>\n")
               .arg(fPrefix);
    xml += QString::fromLatin1(PropertiesInterfaceXml) + QString::fromLatin1(StandardInterfacesXml)
           + QStringLiteral("</node>\n");
    return xml;
}

QString TBusExporter::introspect(const QString &path) const
{
    // Only reached when Qt asks on its own; handleMessage answers every
    // Introspect call itself.
    Q_UNUSED(path);
    return {};
}

// ---------------------------------------------------------------------------
// Messages

bool TBusExporter::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    // False leaves the message to Qt; only method calls are answered here.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const TClientCallScope running;
    QDBusMessage reply;
    // A TCallError already carries its D-Bus error name. The other exceptions get a name made from
    // a result code, and as in GuardedCall a success code is replaced by E_UNEXPECTED.
    try {
        reply = Answer(message, connection);
    } catch (const TCallError &e) {
        reply = message.createErrorReply(e.Name, e.Text);
    } catch (const EOleError &e) {
        reply = message.createErrorReply(ErrorName(Failed(e.ErrorCode()) ? e.ErrorCode() : E_UNEXPECTED), e.Message());
    } catch (const std::exception &e) {
        reply = message.createErrorReply(ErrorName(E_UNEXPECTED), QString::fromUtf8(e.what()));
    }
    // A call sent without wanting a reply has been carried out all the same; its result or error
    // is dropped. True tells Qt that the message was dealt with.
    if (!message.isReplyRequired())
        return true;
    connection.send(reply);
    return true;
}

QDBusMessage TBusExporter::Answer(const QDBusMessage &message, const QDBusConnection &connection)
{
    // The sender's unique bus name, under which its holdings are kept. The user check comes before
    // any routing, so it covers introspection too.
    const QString caller = message.service();
    if (caller.isEmpty() || !CallerIsOwnUser(caller, connection))
        throw TCallError(AccessDeniedError, QStringLiteral("Only processes of the server's own user may call it"));
    const QString path = message.path();
    // The root needs no held object, which is how a new client gets its first one.
    if (path == fRoot)
        return AnswerServer(message);
    // This level exists only as a node for introspection. It does not list the objects, as each
    // path is of use to its holders alone.
    if (path == fRoot + QStringLiteral("/obj")) {
        if (message.member() == QLatin1String("Introspect"))
            return message.createReply(QString::fromLatin1(DoctypeXml) + QStringLiteral("<node>\n")
                                       + QString::fromLatin1(StandardInterfacesXml) + QStringLiteral("</node>\n"));
        throw TCallError(UnknownMethodError, QStringLiteral("No member %1 at %2").arg(message.member(), path));
    }
    const TUnknownRef object = Resolve(caller, path); // keeps the object alive during the call
    // Resolve gives null for "/", which is a value but not an object that could be called.
    if (!object)
        throw TCallError(UnknownObjectError, QStringLiteral("No such object path '%1'").arg(path));
    return AnswerObject(message, object);
}

QDBusMessage TBusExporter::AnswerServer(const QDBusMessage &message)
{
    // D-Bus lets a caller leave the interface out, so an empty name is accepted here and below.
    const QString iface = message.interface();
    const QString member = message.member();
    if (member == QLatin1String("Introspect") && (iface.isEmpty() || iface == IntrospectableInterface))
        return message.createReply(
            QString::fromLatin1(DoctypeXml)
            + QStringLiteral("<node>\n"
                             "  <interface name=\"%1.Server\">\n"
                             "    <method name=\"CreateObject\"><arg name=\"ClassName\" type=\"s\" direction=\"in\"/>"
                             "<arg name=\"Object\" type=\"o\" direction=\"out\"/></method>\n"
                             "    <method name=\"Release\"><arg name=\"Object\" type=\"o\" direction=\"in\"/></method>\n"
                             "  </interface>\n")
                  .arg(fPrefix)
            + QString::fromLatin1(StandardInterfacesXml) + QStringLiteral("  <node name=\"obj\"/>\n</node>\n"));
    if (!iface.isEmpty() && iface != fPrefix + QStringLiteral(".Server"))
        throw TCallError(UnknownInterfaceError, QStringLiteral("No interface %1 at %2").arg(iface, fRoot));
    const QList<QVariant> args = message.arguments();
    if (member == QLatin1String("CreateObject")) {
        // The signature check also guarantees that there is a first argument to read.
        if (message.signature() != QLatin1String("s"))
            throw TCallError(InvalidArgsError, QStringLiteral("CreateObject takes one text (signature 's')"));
        const QString name = args.at(0).toString().trimmed();
        TComServer &server = TComServer::Instance();
        // Text that is not an identifier gives a null one, which matters only when the name begins
        // with a brace.
        const QUuid clsid(name);
        const auto factory = name.startsWith(QLatin1Char('{')) ? server.FindFactory(clsid) : server.FindFactory(name);
        // A braced name that does not parse, such as "{abc", is refused like an unknown class,
        // whatever the lookup returned.
        if (!factory || (name.startsWith(QLatin1Char('{')) && clsid.isNull()))
            throw TCallError(ErrorName(REGDB_E_CLASSNOTREG), QStringLiteral("Class not registered"));
        TUnknownRef object;
        TExcepInfo info;
        // The guard turns an exception from the object's creation into a code and a text for the
        // reply.
        const HRESULT hr = GuardedCall([&] { object = factory->CreateInstance(); }, fLibrary.Name, &info);
        if (Failed(hr))
            throw TCallError(ErrorName(hr), info.Description);
        // The local reference keeps the new object alive until the table has its own. If Hand
        // refuses because of the limit, the object goes with that local reference.
        return message.createReply(QVariant::fromValue(QDBusObjectPath(Hand(message.service(), object))));
    }
    if (member == QLatin1String("Release")) {
        if (message.signature() != QLatin1String("o"))
            throw TCallError(InvalidArgsError, QStringLiteral("Release takes one object path (signature 'o')"));
        const QString path = args.at(0).value<QDBusObjectPath>().path();
        // Throws for a path the caller does not hold, so a client can release only its own hold.
        // Releasing "/" succeeds and does nothing.
        const TUnknownRef object = Resolve(message.service(), path);
        // The local reference outlasts the table entry, so an object nobody else uses is destroyed
        // when this function returns.
        if (object)
            Release(message.service(), fNumbers.value(ObjectIdentity(object.get())));
        return message.createReply();
    }
    throw TCallError(UnknownMethodError, QStringLiteral("No member %1 at %2").arg(member, fRoot));
}

QDBusMessage TBusExporter::AnswerObject(const QDBusMessage &message, const TUnknownRef &object)
{
    const QString iface = message.interface();
    const QString member = message.member();
    // Answered before the busy check, so an object can be introspected while an exclusive call
    // runs.
    if (member == QLatin1String("Introspect") && (iface.isEmpty() || iface == IntrospectableInterface))
        return message.createReply(ObjectIntrospection(object.get()));

    // One exclusive call at a time; value objects stay callable meanwhile.
    const bool exclusive = IsExclusive(object.get());
    // A member that runs an event loop lets further messages in before it has returned. A second
    // exclusive call is refused with a code that asks the client to try again, and it does not
    // wait in a queue.
    if (exclusive && fExclusiveCalls > 0)
        throw TCallError(ErrorName(RPC_E_SERVERCALL_RETRYLATER), BusyText);
    // Counts the running call and takes it off again on each way out, including the exceptions by
    // which the handlers report errors. A null pointer makes it do nothing for objects that are
    // not exclusive.
    struct TExclusiveScope
    {
        int *Count;
        explicit TExclusiveScope(int *count) : Count(count)
        {
            if (Count)
                ++*Count;
        }
        ~TExclusiveScope()
        {
            if (Count)
                --*Count;
        }
    } scope(exclusive ? &fExclusiveCalls : nullptr);

    if (iface == PropertiesInterface)
        return AnswerProperties(message, object);
    if (iface == fPrefix + QStringLiteral(".Dispatch"))
        return AnswerDispatch(message, object);
    const QList<const TInterfaceDesc *> exported = ExportedInterfaces(object.get());
    // Without an interface name the three dispatch members win over methods of the same name;
    // after them the first exported interface with a fitting method is used. Plain properties are
    // not found this way.
    if (iface.isEmpty()) {
        for (const char *name : {"GetIDsOfNames", "Invoke", "InvokeByName"})
            if (member == QLatin1String(name))
                return AnswerDispatch(message, object);
        for (const TInterfaceDesc *d : exported)
            for (const auto &[owner, m] : FlatMembers(fLibrary, *d))
                if (m->Name == member && !IsPlainProperty(*m))
                    return AnswerMethod(message, object, *d);
        throw TCallError(UnknownMethodError, QStringLiteral("No member %1 at %2").arg(member, message.path()));
    }
    // An unknown member of a known interface is reported by AnswerMethod.
    for (const TInterfaceDesc *d : exported)
        if (iface == fPrefix + QLatin1Char('.') + d->Name)
            return AnswerMethod(message, object, *d);
    throw TCallError(UnknownInterfaceError, QStringLiteral("No interface %1 at %2").arg(iface, message.path()));
}

QDBusMessage TBusExporter::AnswerProperties(const QDBusMessage &message, const TUnknownRef &object)
{
    const QString caller = message.service();
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    const QString signature = message.signature();
    // Name and signature are tested together, so the argument positions read below are known to
    // exist.
    if (!((member == QLatin1String("Get") && signature == QLatin1String("ss"))
          || (member == QLatin1String("Set") && signature == QLatin1String("ssv"))
          || (member == QLatin1String("GetAll") && signature == QLatin1String("s"))))
        throw TCallError(UnknownMethodError, QStringLiteral("No member %1(%2) of %3").arg(member, signature, PropertiesInterface));

    const QString ifaceName = args.at(0).toString();
    const TInterfaceDesc *iface = nullptr;
    // Only interfaces this object answers are accepted, not just any name from the library.
    for (const TInterfaceDesc *d : ExportedInterfaces(object.get()))
        if (ifaceName == fPrefix + QLatin1Char('.') + d->Name)
            iface = d;
    if (!iface)
        throw TCallError(UnknownInterfaceError,
                         QStringLiteral("No interface %1 at %2").arg(ifaceName, message.path()));
    const auto members = FlatMembers(fLibrary, *iface);
    // Takes the values by copy because the dispatcher writes to its list. A failure becomes a
    // TCallError named after the result code.
    const auto invoke = [&](const TInterfaceDesc &owner, const TMemberDesc &m, int flags, QVariantList values) {
        QVariant result;
        TExcepInfo info;
        const HRESULT hr =
            InvokeDescribedMember(object.get(), fLibrary, owner, m, fLibrary.Name, flags, values, &result, &info);
        if (Failed(hr))
            throw TCallError(ErrorName(hr), info.Description);
        return result;
    };

    if (member == QLatin1String("GetAll")) {
        QVariantMap all;
        for (const auto &[owner, m] : members)
            if (IsPlainProperty(*m)) {
                try {
                    // Reading an object property makes the caller a holder of that object. A
                    // refusal because of the holding limit is a TCallError too, so that property
                    // is left out as well. The map wraps each value in a variant by itself.
                    all.insert(m->Name, ToBus(caller, invoke(*owner, *m, DispatchPropertyGet, {}), m->Type));
                } catch (const TCallError &) {
                    // A property that cannot be read now is left out.
                }
            }
        return message.createReply(QVariant::fromValue(all));
    }

    const QString name = args.at(1).toString();
    for (const auto &[owner, m] : members) {
        // Names must match in case here, unlike in GetIDsOfNames.
        if (m->Name != name || !IsPlainProperty(*m))
            continue;
        // The reply must have signature "v", hence the wrapper. A property declared as Variant is
        // wrapped twice, once by ToBus and once here.
        if (member == QLatin1String("Get"))
            return message.createReply(QVariant::fromValue(
                QDBusVariant(ToBus(caller, invoke(*owner, *m, DispatchPropertyGet, {}), m->Type))));
        // Tested before the call so that the client gets the standard D-Bus error, where the
        // dispatcher would only report a member not found.
        if (m->Access != TAccess::ReadWrite)
            throw TCallError(PropertyReadOnlyError, QStringLiteral("%1.%2 is read-only").arg(iface->Name, name));
        const QVariant value = FromBus(caller, args.at(2));
        // A plain property has no index, so the new value is the only argument.
        invoke(*owner, *m, HoldsReference(value) ? DispatchPropertyPutRef : DispatchPropertyPut, {value});
        return message.createReply();
    }
    // Indexed properties end up here too, because they are offered as methods.
    throw TCallError(UnknownPropertyError, QStringLiteral("No property %1 in %2").arg(name, ifaceName));
}

QDBusMessage TBusExporter::AnswerDispatch(const QDBusMessage &message, const TUnknownRef &object)
{
    const QString caller = message.service();
    const QString member = message.member();
    const QString signature = message.signature();
    const QList<QVariant> args = message.arguments();
    const ComPtr<IDispatch> dispatch = QueryInterface<IDispatch>(object);
    if (!dispatch)
        throw TCallError(ErrorName(E_NOINTERFACE), QStringLiteral("Interface not supported"));

    // GetIDsOfNames returns only a code, so the error text is made here.
    const auto idOf = [&](const QString &name) {
        std::int32_t dispId = -1;
        const HRESULT hr = dispatch->GetIDsOfNames(name, &dispId);
        if (Failed(hr))
            throw TCallError(ErrorName(hr), QStringLiteral("Unknown name \"%1\"").arg(name));
        return dispId;
    };
    if (member == QLatin1String("GetIDsOfNames")) {
        if (signature != QLatin1String("s"))
            throw TCallError(InvalidArgsError, QStringLiteral("GetIDsOfNames takes one text (signature 's')"));
        return message.createReply(QVariant(idOf(args.at(0).toString())));
    }
    // Both call forms come down to an identifier. They differ in the first argument only, so flags
    // and argument list are read from the same positions afterwards.
    std::int32_t dispId = 0;
    if (member == QLatin1String("Invoke") && signature == QLatin1String("iiav"))
        dispId = args.at(0).toInt();
    else if (member == QLatin1String("InvokeByName") && signature == QLatin1String("siav"))
        dispId = idOf(args.at(0).toString());
    else
        throw TCallError(UnknownMethodError,
                         QStringLiteral("No member %1(%2) of %3.Dispatch").arg(member, signature, fPrefix));

    QVariantList values;
    {
        // Qt leaves the array packed until it is read. Each item is then translated for this
        // caller, which throws if it names an object the caller does not hold.
        const QDBusArgument argument = args.at(2).value<QDBusArgument>();
        QVariantList items;
        argument >> items;
        for (const QVariant &item : items)
            values.append(FromBus(caller, item));
    }
    QVariant result;
    TExcepInfo info;
    int argErr = -1;
    const HRESULT hr = dispatch->Invoke(dispId, args.at(1).toInt(), values, &result, &info, &argErr);
    if (Failed(hr))
        throw TCallError(ErrorName(hr), info.Description);
    // The whole argument list goes back, outputs included, each by the type it holds now. An
    // object that merely returns to its sender adds no second hold.
    QVariantList after;
    for (const QVariant &value : values)
        after.append(DynamicToBus(caller, value));
    return message.createReply(
        QVariantList{QVariant::fromValue(QDBusVariant(DynamicToBus(caller, result))), QVariant::fromValue(after)});
}

QDBusMessage TBusExporter::AnswerMethod(const QDBusMessage &message, const TUnknownRef &object,
                                        const TInterfaceDesc &iface)
{
    const QString caller = message.service();
    const QString name = message.member();
    // The first row with the name decides, and its signature must fit; a later row of the same
    // name is not tried.
    for (const auto &[owner, m] : FlatMembers(fLibrary, iface)) {
        if (m->Name != name || IsPlainProperty(*m))
            continue;
        // Only inputs count: Integer in, String out, Boolean in gives "ib". Optional parameters
        // cannot be left off here, as the signature must match in full.
        QString expected;
        for (const TParamDesc &p : m->Params)
            if (p.In)
                expected += BusSignature(p.Type);
        if (message.signature() != expected)
            throw TCallError(InvalidArgsError, QStringLiteral("%1.%2 takes signature '%3', '%4' given")
                                                   .arg(iface.Name, name, expected, message.signature()));
        const QList<QVariant> in = message.arguments();
        QVariantList values;
        // `values` gets one entry per parameter while `next` advances with inputs only. For (in,
        // out, in) the message's second argument becomes the third value, and the output starts
        // empty.
        qsizetype next = 0;
        for (const TParamDesc &p : m->Params)
            values.append(p.In ? FromBus(caller, in.at(next++)) : QVariant());
        QVariant result;
        TExcepInfo info;
        // An indexed property is only read by this route; writing one takes the put flag of
        // Dispatch.Invoke.
        const int flags = m->Access == TAccess::Method ? DispatchMethod : DispatchPropertyGet;
        const HRESULT hr =
            InvokeDescribedMember(object.get(), fLibrary, *owner, *m, fLibrary.Name, flags, values, &result, &info);
        if (Failed(hr))
            throw TCallError(ErrorName(hr), info.Description);
        // The result comes first, then the outputs in declaration order, as the introspection text
        // promises. The dispatcher has written the outputs back into `values`.
        QVariantList out;
        if (m->Type.Kind != TVarType::None)
            out.append(ToBus(caller, result, m->Type));
        for (qsizetype i = 0; i < m->Params.size(); ++i)
            if (m->Params[i].Out)
                out.append(ToBus(caller, values.value(i), m->Params[i].Type));
        return message.createReply(out);
    }
    // Reached also for the name of a plain property, which is served through the Properties
    // interface.
    throw TCallError(UnknownMethodError, QStringLiteral("No method %1 in %2").arg(name, iface.Name));
}

} // namespace zapra::com

#include "moc_BusExporter.cpp"
