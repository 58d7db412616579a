#!/usr/bin/python3
"""An automation client written with python3-dbus, independent of the
program's own D-Bus code. Runs the peer protocol's cases against the server
named on the command line (a well-known name starts it by activation) and
ends without releasing anything. Prints one line per failed case and
"all cases passed" at the end; exit code 1 when a case failed."""
import os
import sys

import dbus

ROOT = "/com/travik/ZAPRA2020"
PREFIX = "com.travik.ZAPRA2020"
PROPS = "org.freedesktop.DBus.Properties"
server_name = sys.argv[1]
bus = dbus.SessionBus()
failures = []


def check(name, got, expected):
    if got != expected:
        failures.append("%s: got %r, expected %r" % (name, got, expected))


def error_of(call):
    try:
        call()
    except dbus.exceptions.DBusException as e:
        return (e.get_dbus_name(), e.get_dbus_message())
    return (None, None)


def obj(path, connection=bus):
    return connection.get_object(server_name, path)


server = dbus.Interface(obj(ROOT), PREFIX + ".Server")

# A pipe keeps the text it is given.
pipe_path = server.CreateObject("pipe")
pipe = obj(pipe_path)
pipe.Set(PREFIX + ".IPipe", "Diameter", dbus.String("114.3"), dbus_interface=PROPS)
diameter = pipe.Get(PREFIX + ".IPipe", "Diameter", dbus_interface=PROPS)
check("Diameter read back", (type(diameter).__name__, str(diameter)), ("String", "114.3"))
result, after = pipe.InvokeByName("diameter", 2, dbus.Array([], signature="v"), dbus_interface=PREFIX + ".Dispatch")
check("InvokeByName diameter", str(result), "114.3")

# The orientation is an object of its own.
orientation = pipe.Get(PREFIX + ".IPipe", "Orientation", dbus_interface=PROPS)
check("Orientation is a path", str(orientation).startswith(ROOT + "/obj/"), True)
x_dir = obj(orientation).Get(PREFIX + ".ICoorSys", "xDir", dbus_interface=PROPS)
check("xDir X", float(obj(x_dir).Get(PREFIX + ".IPoint", "X", dbus_interface=PROPS)), 0.0)

# Failures carry their result code and text; nothing changed.
collection = obj(server.CreateObject("ConnectionPointCollection"))
check("Delete(-1)",
      error_of(lambda: collection.Delete(-1, dbus_interface=PREFIX + ".IConnectionPointCollection")),
      (PREFIX + ".Error.HR_8000FFFF", "Listenindex außerhalb des gültigen Bereichs (-1)"))
check("ItemCount after", int(collection.Get(PREFIX + ".IConnectionPointCollection", "ItemCount",
                                            dbus_interface=PROPS)), 0)
check("unknown name",
      error_of(lambda: pipe.InvokeByName("Foo", 1, dbus.Array([], signature="v"),
                                         dbus_interface=PREFIX + ".Dispatch"))[0],
      PREFIX + ".Error.HR_80020006")
check("unknown class", error_of(lambda: server.CreateObject("Nope")),
      (PREFIX + ".Error.HR_80040154", "Class not registered"))

# The description shows the public interface only.
xml = pipe.Introspect(dbus_interface="org.freedesktop.DBus.Introspectable")
check("IPipe described", '<interface name="%s.IPipe">' % PREFIX in xml, True)
check("Diameter readwrite variant", '<property name="Diameter" type="v" access="readwrite">' in xml, True)
check("no IPoint", '.IPoint"' in xml, False)

# Another client may not use this client's objects.
address = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
if address:
    other = dbus.bus.BusConnection(address)
    check("second client",
          error_of(lambda: obj(pipe_path, other).Get(PREFIX + ".IPipe", "Diameter", dbus_interface=PROPS))[0],
          "org.freedesktop.DBus.Error.AccessDenied")
    other.close()

# Ten objects left behind: the server lets go of them when this client ends.
for i in range(10):
    server.CreateObject("Point")

for f in failures:
    print("FAILED " + f)
if failures:
    sys.exit(1)
print("all cases passed")
