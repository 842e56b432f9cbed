#!/usr/bin/python3
# Writes KWin's screenshot of the whole output to a PNG: KWin's ScreenShot2 interface on the session bus
# sends the raw pixels down a pipe, ImageMagick turns them into the file.
# Usage: kwin_screenshot.py FILE WIDTH HEIGHT
import os
import subprocess
import sys

import dbus

path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
screenshot = dbus.Interface(dbus.SessionBus().get_object('org.kde.KWin', '/org/kde/KWin/ScreenShot2'),
                            'org.kde.KWin.ScreenShot2')
reading, writing = os.pipe()
meta = screenshot.CaptureArea(0, 0, width, height, {'native-resolution': True}, dbus.types.UnixFd(writing))
os.close(writing)
with os.fdopen(reading, 'rb') as pipe:
    pixels = pipe.read()
# QImage's ARGB32 formats (5 plain, 6 premultiplied) lie in memory as B, G, R, A on this machine.
if meta['type'] != 'raw' or int(meta['format']) not in (5, 6):
    sys.exit('kwin_screenshot: unexpected image %s' % dict(meta))
size = '%dx%d' % (int(meta['stride']) // 4, int(meta['height']))
subprocess.run(['convert', '-size', size, '-depth', '8', 'bgra:-', '-crop', '%dx%d+0+0' % (width, height),
                '+repage', path], input=pixels, check=True)
