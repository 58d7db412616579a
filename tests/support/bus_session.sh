#!/bin/sh
# Run inside a private session bus (dbus-run-session -- sh bus_session.sh
# <client command...>): the bus starts the automation server for its name
# from its activation file, as a client's first call does (the first start
# makes the databases, so it may take a while); the client runs; then the
# desktop's close request ends the server and its name is freed.
# Prints "client <exit code>" and "name freed". Exit code 11 or 12 when the
# server did not start or did not take its name, 13 when it kept the name.
name=com.travik.ZAPRA2020
owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:$name 2>/dev/null | grep -q 'boolean true'
}
gdbus call --session --timeout 300 --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.StartServiceByName $name 0 || exit 11
owned || exit 12
"$@"
echo "client $?"
pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:$name | awk '/uint32/ {print $2}')
kill -TERM "$pid"
for i in $(seq 1 300); do
    owned || { echo "name freed"; exit 0; }
    sleep 0.2
done
exit 13
