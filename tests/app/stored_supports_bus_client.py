#!/usr/bin/python3
"""An automation client of the Application object over stored supports,
written with python3-dbus. Arguments: the server's bus name and the file
store_demo_supports wrote (what the client must see). Reads supports by mark
and key, compares every part's number, position and axes with the file,
lists the drawings of the current and of an empty project, and deletes one
support by key after a delete whose mark tries to widen the selection.
Prints one line per failed case, the deleted key as "deleted <key>", and
"all stored-support cases passed"; exit code 1 when a case failed."""
import sys

import dbus

ROOT = "/com/travik/ZAPRA2020"
PREFIX = "com.travik.ZAPRA2020"
PROPS = "org.freedesktop.DBus.Properties"
IAPP = PREFIX + ".IApplication"
server_name, expected_file = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()
failures = []

supports = []  # (key, drawing number text, configuration, mark, [parts])
empty_project = None
with open(expected_file, encoding="utf-8") as f:
    for line in f:
        words = line.rstrip("\n").split(" ")
        if words[0] == "support":
            supports.append({"key": int(words[1]), "text": words[2], "configuration": int(words[3]),
                             "count": int(words[4]), "mark": " ".join(words[5:]), "parts": []})
        elif words[0] == "part":
            supports[-1]["parts"].append((words[1], tuple(words[2:5]), tuple(words[5:8]), tuple(words[8:11]),
                                          tuple(words[11:14])))
        elif words[0] == "emptyproject":
            empty_project = int(words[1])


def check(name, got, expected):
    if got != expected:
        failures.append("%s: got %r, expected %r" % (name, got, expected))


def obj(path):
    return bus.get_object(server_name, path)


def prop(path, interface, name):
    return obj(path).Get(PREFIX + "." + interface, name, dbus_interface=PROPS)


def point(path):
    return tuple("%.3f" % float(prop(path, "IPoint", c)) for c in "XYZ")


def parts_of(support_path):
    listing = prop(support_path, "ISupport", "PartList")
    parts = []
    for i in range(int(prop(listing, "IPartCollection", "ItemCount"))):
        part = obj(listing).Item(i, dbus_interface=PREFIX + ".IPartCollection")
        parts.append((str(prop(part, "IPart", "PartNo")), point(prop(part, "IPart", "Position")),
                      point(prop(part, "IPart", "xDir")), point(prop(part, "IPart", "yDir")),
                      point(prop(part, "IPart", "zDir"))))
    return parts


def details(mark, key):
    return str(app.GetSupportDetails(dbus.UInt64(0), mark, dbus.UInt64(key), dbus_interface=IAPP))


def last_error():
    number, text = app.GetLastError(0, "", dbus_interface=IAPP)
    return (int(number), str(text))


def check_support(name, path, s):
    if path == "/":
        failures.append("%s: no support" % name)
        return
    check(name + " ZapraDrwNo", int(prop(path, "ISupport", "ZapraDrwNo")), s["key"])
    check(name + " HangerMarkNo", str(prop(path, "ISupport", "HangerMarkNo")), s["mark"])
    check(name + " ConfigurationNumber", int(prop(path, "ISupport", "ConfigurationNumber")), s["configuration"])
    check(name + " parts as built", parts_of(path), s["parts"])


server = dbus.Interface(obj(ROOT), PREFIX + ".Server")
app = obj(server.CreateObject("Application"))

check("every built branch places parts", all(s["count"] > 0 for s in supports), True)
check("GetSupportDetails(0, '', 0)", details("", 0), "/")
check("error 1", last_error(), (1, "Hanger mark and ZAPRA drawing number not specified!"))
check("GetSupportDetails(0, 'P-7', 0)", details("P-7", 0), "/")
check("error 3", last_error(),
      (3, "Drawing can't be uniquely identified (more than one drawing found)!"))
shared = [s for s in supports if s["mark"] == "P-7"]
check("two supports share P-7", len(shared), 2)
check_support("P-7 by the second's key", details("P-7", shared[1]["key"]), shared[1])
check("GetSupportDetails(0, 'nope', 0)", details("nope", 0), "/")
check("error 2", last_error(), (2, "Drawing can't be found!"))
quoted = [s for s in supports if s["mark"] == "Q'1%"][0]
check_support("Q'1%", details("Q'1%", 0), quoted)
# One support right after another: each its own values.
for s in supports:
    check_support("key %d" % s["key"], details("", s["key"]), s)

listing = obj(app.getDrawingList(dbus.UInt64(0), dbus_interface=IAPP))
count = int(listing.Get(PREFIX + ".IDrawingList", "Count", dbus_interface=PROPS))
items = []
for i in range(count):
    item = listing.Items(i, dbus_interface=PREFIX + ".IDrawingList")
    items.append((int(prop(item, "IDrawingListItem", "ZapraDrwNoInt")),
                  str(prop(item, "IDrawingListItem", "ZapraDrwNoStr")),
                  str(prop(item, "IDrawingListItem", "HangerMark"))))
check("drawing list keys ascending", [i[0] for i in items], sorted(s["key"] for s in supports))
by_key = {s["key"]: s for s in supports}
for key, text, mark in items:
    if key in by_key:
        check("drawing number text of %d" % key, text, by_key[key]["text"])
        check("mark of %d, untrimmed" % key, (mark.rstrip(" "), len(mark) >= len(by_key[key]["mark"])),
              (by_key[key]["mark"], True))
empty = obj(app.getDrawingList(dbus.UInt64(empty_project), dbus_interface=IAPP))
check("getDrawingList(empty project).Count",
      int(empty.Get(PREFIX + ".IDrawingList", "Count", dbus_interface=PROPS)), 0)

check("DeleteSupport(0, \"x' or '1'='1\", 0)",
      int(app.DeleteSupport(dbus.UInt64(0), "x' or '1'='1", dbus.UInt64(0), dbus_interface=IAPP)), 2)
before = last_error()
check("error of the refused delete", before, (2, "Drawing can't be found!"))
deleted = shared[1]["key"]
check("DeleteSupport(0, '', key)", int(app.DeleteSupport(dbus.UInt64(0), "", dbus.UInt64(deleted),
                                                         dbus_interface=IAPP)), 0)
check("last error kept after a delete", last_error(), before)
check("the deleted support is gone", details("", deleted), "/")
check("P-7 is unique now", int(prop(details("P-7", 0), "ISupport", "ZapraDrwNo")), shared[0]["key"])
print("deleted %d" % deleted)

for failure in failures:
    print(failure)
if failures:
    sys.exit(1)
print("all stored-support cases passed")
