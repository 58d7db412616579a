#!/usr/bin/python3
"""An automation client of the Application object, written with python3-dbus:
the selection errors and their texts, an empty drawing list, a delete whose
hanger mark tries to widen the selection, and the version. Prints one line
per failed case and "all application cases passed"; exit code 1 when a case
failed. Arguments: the server's bus name and the version text expected."""
import sys

import dbus

ROOT = "/com/travik/ZAPRA2020"
PREFIX = "com.travik.ZAPRA2020"
PROPS = "org.freedesktop.DBus.Properties"
server_name, version = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()
failures = []


def check(name, got, expected):
    if got != expected:
        failures.append("%s: got %r, expected %r" % (name, got, expected))


server = dbus.Interface(bus.get_object(server_name, ROOT), PREFIX + ".Server")
app = bus.get_object(server_name, server.CreateObject("Application"))
IAPP = PREFIX + ".IApplication"

check("GetSupportDetails(0, '', 0)", str(app.GetSupportDetails(dbus.UInt64(0), "", dbus.UInt64(0), dbus_interface=IAPP)),
      "/")
number, text = app.GetLastError(0, "", dbus_interface=IAPP)
check("error 1", (int(number), str(text)), (1, "Hanger mark and ZAPRA drawing number not specified!"))
check("GetSupportDetails(0, 'nope', 0)",
      str(app.GetSupportDetails(dbus.UInt64(0), "nope", dbus.UInt64(0), dbus_interface=IAPP)), "/")
number, text = app.GetLastError(0, "", dbus_interface=IAPP)
check("error 2", (int(number), str(text)), (2, "Drawing can't be found!"))
check("DeleteSupport(0, \"x' or '1'='1\", 0)",
      int(app.DeleteSupport(dbus.UInt64(0), "x' or '1'='1", dbus.UInt64(0), dbus_interface=IAPP)), 2)
listing = bus.get_object(server_name, app.getDrawingList(dbus.UInt64(0), dbus_interface=IAPP))
check("getDrawingList(0).Count", int(listing.Get(PREFIX + ".IDrawingList", "Count", dbus_interface=PROPS)), 0)
check("Version", str(app.Get(IAPP, "Version", dbus_interface=PROPS)), version)

for failure in failures:
    print(failure)
if failures:
    sys.exit(1)
print("all application cases passed")
