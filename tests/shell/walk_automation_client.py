#!/usr/bin/python3
"""A user's automation client, written with python3-dbus; the README's
example is this script's part between the two "README" lines, word for word.
It has the server design one support with hanger mark "P-7": the server opens
its support input form with the client's description for the engineer and
answers when the engineer has pressed Next. Then it selects the support among
the drawings of the current project and reads it again by hanger mark and by
key. Each answer must be the support that was designed, with the same parts
placed alike. Prints "generated <key> <configuration> <parts>", one line per
failed check and "all walk cases passed"; exit code 1 when a check failed."""

# --- README example begins
import sys
import dbus
PREFIX = "com.travik.ZAPRA2020"
PROPS = "org.freedesktop.DBus.Properties"
IAPP = PREFIX + ".IApplication"
bus = dbus.SessionBus()
obj = lambda path: bus.get_object(PREFIX, path)
prop = lambda path, iface, name: obj(path).Get(PREFIX + "." + iface, name, dbus_interface=PROPS)
put = lambda path, iface, name, value: obj(path).Set(PREFIX + "." + iface, name, value, dbus_interface=PROPS)
server = dbus.Interface(obj("/com/travik/ZAPRA2020"), PREFIX + ".Server")
app = obj(server.CreateObject("Application"))

# The support point as the plant model knows it: the pipe with its load and
# movement, one building connection point 2600 mm above the pipe's centre.
pipe = server.CreateObject("Pipe")
put(pipe, "IPipe", "Diameter", dbus.Double(114.3))
put(pipe, "IPipe", "Load", dbus.Double(10.0))
put(pipe, "IPipe", "IsHotLoad", True)
movement = server.CreateObject("Point")
put(movement, "IPoint", "Z", dbus.Double(-20.0))
put(pipe, "IPipe", "Movement", movement)
points = server.CreateObject("ConnectionPointCollection")
obj(points).Add(0.0, 0.0, 2600.0, dbus_interface=PREFIX + ".IConnectionPointCollection")
data = server.CreateObject("SupportInputData")
put(data, "ISupportInputData", "Pipe", pipe)
put(data, "ISupportInputData", "BuildingConnectionPoints", points)
put(data, "ISupportInputData", "HangerMarkNo", "P-7")
put(data, "ISupportInputData", "ConfigurationNumber", 102)

# The server opens its input form with this description; the answer comes
# when the engineer has completed the design there with Next, so the call
# waits up to an hour. "/": he left the form, or the design was refused.
designed = app.GenerateSupport(data, dbus_interface=IAPP, timeout=3600)
if designed == "/":
    sys.exit("no support designed")
print("designed", prop(designed, "ISupport", "ZapraDrwNo"))

# Later: the supports of the current project (0), then one support with its
# parts placed in 3D, by hanger mark (or by ZAPRA drawing number).
drawings = obj(app.getDrawingList(dbus.UInt64(0), dbus_interface=IAPP))
for i in range(int(drawings.Get(PREFIX + ".IDrawingList", "Count", dbus_interface=PROPS))):
    item = drawings.Items(i, dbus_interface=PREFIX + ".IDrawingList")
    print(prop(item, "IDrawingListItem", "ZapraDrwNoInt"), prop(item, "IDrawingListItem", "HangerMark"))
support = app.GetSupportDetails(dbus.UInt64(0), "P-7", dbus.UInt64(0), dbus_interface=IAPP)
if support == "/":   # none: the reason is in GetLastError
    number, text = app.GetLastError(0, "", dbus_interface=IAPP)
    print(number, text)
else:
    parts = prop(support, "ISupport", "PartList")
    for i in range(int(prop(parts, "IPartCollection", "ItemCount"))):
        part = obj(parts).Item(i, dbus_interface=PREFIX + ".IPartCollection")
        print(prop(part, "IPart", "PartNo"))
# --- README example ends

failures = []


def check(name, got, expected):
    if got != expected:
        failures.append("%s: got %r, expected %r" % (name, got, expected))


def point(path):
    return tuple("%.3f" % float(prop(path, "IPoint", c)) for c in "XYZ")


def placed(support_path):
    """Every part of a support: number, position and axes."""
    listing = prop(support_path, "ISupport", "PartList")
    result = []
    for i in range(int(prop(listing, "IPartCollection", "ItemCount"))):
        p = obj(listing).Item(i, dbus_interface=PREFIX + ".IPartCollection")
        result.append((str(prop(p, "IPart", "PartNo")), point(prop(p, "IPart", "Position")),
                       point(prop(p, "IPart", "xDir")), point(prop(p, "IPart", "yDir")),
                       point(prop(p, "IPart", "zDir"))))
    return result


def described(name, path):
    """The support's identity and parts, or a failure when there is none."""
    if str(path) == "/":
        failures.append("%s: no support" % name)
        return None
    return (int(prop(path, "ISupport", "ZapraDrwNo")), str(prop(path, "ISupport", "HangerMarkNo")),
            int(prop(path, "ISupport", "ConfigurationNumber")), placed(path))


generated = described("GenerateSupport", designed)
key = generated[0]
print("generated %d %d %d" % (key, generated[2], len(generated[3])))
check("the designed support's mark and configuration", generated[1:3], ("P-7", 102))
check("the designed support has parts", len(generated[3]) > 0, True)

listed = []
for i in range(int(drawings.Get(PREFIX + ".IDrawingList", "Count", dbus_interface=PROPS))):
    item = drawings.Items(i, dbus_interface=PREFIX + ".IDrawingList")
    listed.append((int(prop(item, "IDrawingListItem", "ZapraDrwNoInt")),
                   str(prop(item, "IDrawingListItem", "HangerMark")).rstrip(" ")))
check("the project's drawings", listed, [(key, "P-7")])

check("GetSupportDetails by mark", described("by mark", support), generated)
check("GetSupportDetails by key",
      described("by key", app.GetSupportDetails(dbus.UInt64(0), "", dbus.UInt64(key), dbus_interface=IAPP)),
      generated)
check("GetSupportDetails by mark and key",
      described("by mark and key",
                app.GetSupportDetails(dbus.UInt64(0), "P-7", dbus.UInt64(key), dbus_interface=IAPP)),
      generated)
check("GetSupportDetails of another mark", str(app.GetSupportDetails(dbus.UInt64(0), "P-8", dbus.UInt64(0),
                                                                       dbus_interface=IAPP)), "/")
check("its error", tuple(app.GetLastError(0, "", dbus_interface=IAPP)), (2, "Drawing can't be found!"))

for failure in failures:
    print(failure)
if failures:
    sys.exit(1)
print("all walk cases passed")
