#!/usr/bin/python3
"""Automation clients of a support generation, written with python3-dbus.
Arguments: the server's bus name and the mode.
- generate: makes SupportInputData, a Pipe (Diameter 114.3, Load 10,
  IsHotLoad true) and two building connection points 150 mm either side of
  the pipe, 1000 mm above it, calls GenerateSupport with a long timeout and
  prints "support <ZapraDrwNo> <parts> <joints>" and the joints, one
  "joint x y z" line each; exit code 1 when no support came back.
- busy: while a generation runs, another client: its Application's
  getDrawingList is refused as busy, a Point answers. Prints
  "busy <error name>" and "point <Z>"."""
import sys

import dbus

ROOT = "/com/travik/ZAPRA2020"
PREFIX = "com.travik.ZAPRA2020"
PROPS = "org.freedesktop.DBus.Properties"
server_name, mode = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()
server = dbus.Interface(bus.get_object(server_name, ROOT), PREFIX + ".Server")


def obj(path):
    return bus.get_object(server_name, path)


def put(path, interface, name, value):
    obj(path).Set(PREFIX + "." + interface, name, value, dbus_interface=PROPS)


def get(path, interface, name):
    return obj(path).Get(PREFIX + "." + interface, name, dbus_interface=PROPS)


if mode == "generate":
    pipe = server.CreateObject("Pipe")
    put(pipe, "IPipe", "Diameter", dbus.Double(114.3))
    put(pipe, "IPipe", "Load", dbus.Double(10.0))
    put(pipe, "IPipe", "IsHotLoad", dbus.Boolean(True))
    points = server.CreateObject("ConnectionPointCollection")
    for y in (150.0, -150.0):
        obj(points).Add(0.0, y, 1000.0, dbus_interface=PREFIX + ".IConnectionPointCollection")
    data = server.CreateObject("SupportInputData")
    put(data, "ISupportInputData", "Pipe", pipe)
    put(data, "ISupportInputData", "BuildingConnectionPoints", points)
    put(data, "ISupportInputData", "HangerMarkNo", "PY-1")
    app = server.CreateObject("Application")
    support = str(obj(app).GenerateSupport(dbus.ObjectPath(data), timeout=300,
                                           dbus_interface=PREFIX + ".IApplication"))
    if support == "/":
        print("no support")
        sys.exit(1)
    parts = get(get(support, "ISupport", "PartList"), "IPartCollection", "ItemCount")
    joints = get(support, "ISupport", "BuildingConnectionPoints")
    count = int(get(joints, "IConnectionPointCollection", "ItemCount"))
    print("support %d %d %d" % (int(get(support, "ISupport", "ZapraDrwNo")), int(parts), count))
    for i in range(count):
        joint = obj(joints).Item(i, dbus_interface=PREFIX + ".IConnectionPointCollection")
        print("joint %.3f %.3f %.3f" % tuple(float(get(joint, "IConnectionPoint", c)) for c in "XYZ"))
elif mode == "busy":
    app = server.CreateObject("Application")
    point = server.CreateObject("Point")
    try:
        obj(app).getDrawingList(dbus.UInt64(0), dbus_interface=PREFIX + ".IApplication")
        print("busy none")
    except dbus.exceptions.DBusException as e:
        print("busy %s" % e.get_dbus_name())
    put(point, "IPoint", "Z", dbus.Double(7.5))
    print("point %.1f" % float(get(point, "IPoint", "Z")))
