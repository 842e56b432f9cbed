#!/usr/bin/python3
"""A small MPRIS player for tests, on the session bus of DBUS_SESSION_BUS_ADDRESS.

Usage: fake-mpris-player.py NAME [DESKTOP_ENTRY]
Owns org.mpris.MediaPlayer2.NAME. Reads one JSON object per line on standard input and applies it:
  {"status": "Playing"}                       PlaybackStatus (PropertiesChanged)
  {"metadata": {"xesam:title": "...", ...}}   Metadata; "mpris:length" and "mpris:trackid" typed
  {"position": 1500000}                       Position, silently (players do not signal it)
  {"seeked": 1500000}                         Position and the Seeked signal
  {"quit": true}                              releases the name and exits
Prints "ready" once the name is owned, and "call METHOD ARGS..." for every player method called.
"""

import json
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

PATH = "/org/mpris/MediaPlayer2"
ROOT = "org.mpris.MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
PROPERTIES = "org.freedesktop.DBus.Properties"


def report(*words):
    print(" ".join(str(word) for word in words), flush=True)


def typed_metadata(metadata):
    typed = {}
    for key, value in metadata.items():
        if key == "mpris:length":
            typed[key] = dbus.Int64(value)
        elif key == "mpris:trackid":
            typed[key] = dbus.ObjectPath(value)
        elif isinstance(value, list):
            typed[key] = dbus.Array([dbus.String(item) for item in value], signature="s")
        else:
            typed[key] = dbus.String(value)
    return dbus.Dictionary(typed, signature="sv")


class Player(dbus.service.Object):
    def __init__(self, bus, desktop_entry):
        super().__init__(bus, PATH)
        self.root = {
            "Identity": dbus.String("Fake Player"),
            "DesktopEntry": dbus.String(desktop_entry),
            "CanQuit": dbus.Boolean(False),
            "CanRaise": dbus.Boolean(False),
            "HasTrackList": dbus.Boolean(False),
            "SupportedUriSchemes": dbus.Array([], signature="s"),
            "SupportedMimeTypes": dbus.Array([], signature="s"),
        }
        self.player = {
            "PlaybackStatus": dbus.String("Stopped"),
            "Metadata": dbus.Dictionary({}, signature="sv"),
            "Position": dbus.Int64(0),
            "Rate": dbus.Double(1.0),
            "CanPlay": dbus.Boolean(True),
            "CanPause": dbus.Boolean(True),
            "CanSeek": dbus.Boolean(True),
            "CanGoNext": dbus.Boolean(True),
            "CanGoPrevious": dbus.Boolean(True),
            "CanControl": dbus.Boolean(True),
        }

    def interface(self, name):
        if name == ROOT:
            return self.root
        if name == PLAYER:
            return self.player
        raise dbus.exceptions.DBusException("no such interface " + name,
                                            name="org.freedesktop.DBus.Error.UnknownInterface")

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        return self.interface(interface)[prop]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return dbus.Dictionary(self.interface(interface), signature="sv")

    @dbus.service.method(PROPERTIES, in_signature="ssv")
    def Set(self, interface, prop, value):
        self.interface(interface)[prop] = value

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    @dbus.service.signal(PLAYER, signature="x")
    def Seeked(self, position):
        pass

    def change(self, prop, value):
        self.player[prop] = value
        self.PropertiesChanged(PLAYER, dbus.Dictionary({prop: value}, signature="sv"), dbus.Array([], signature="s"))

    @dbus.service.method(PLAYER)
    def Play(self):
        report("call Play")

    @dbus.service.method(PLAYER)
    def Pause(self):
        report("call Pause")

    @dbus.service.method(PLAYER)
    def PlayPause(self):
        report("call PlayPause")

    @dbus.service.method(PLAYER)
    def Stop(self):
        report("call Stop")

    @dbus.service.method(PLAYER)
    def Next(self):
        report("call Next")

    @dbus.service.method(PLAYER)
    def Previous(self):
        report("call Previous")

    @dbus.service.method(PLAYER, in_signature="x")
    def Seek(self, offset):
        report("call Seek", int(offset))

    @dbus.service.method(PLAYER, in_signature="ox")
    def SetPosition(self, track, position):
        report("call SetPosition", str(track), int(position))


def main():
    name = sys.argv[1]
    desktop_entry = sys.argv[2] if len(sys.argv) > 2 else name
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    player = Player(bus, desktop_entry)
    loop = GLib.MainLoop()

    def apply(command):
        if "status" in command:
            player.change("PlaybackStatus", dbus.String(command["status"]))
        if "metadata" in command:
            player.change("Metadata", typed_metadata(command["metadata"]))
        if "position" in command:
            player.player["Position"] = dbus.Int64(command["position"])
        if "seeked" in command:
            player.player["Position"] = dbus.Int64(command["seeked"])
            player.Seeked(dbus.Int64(command["seeked"]))
        if command.get("quit"):
            loop.quit()

    pending = bytearray()

    # Reads straight from the descriptor: a buffered reader would keep lines that arrived together
    # where the main loop cannot see them.
    def on_input(fd, condition):
        chunk = os.read(fd, 65536)
        if not chunk:
            loop.quit()
            return False
        pending.extend(chunk)
        while b"\n" in pending:
            line, _, rest = bytes(pending).partition(b"\n")
            pending[:] = rest
            if line.strip():
                apply(json.loads(line))
        return True

    bus_name = dbus.service.BusName("org.mpris.MediaPlayer2." + name, bus)
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, on_input)
    report("ready")
    loop.run()
    del bus_name


if __name__ == "__main__":
    main()
