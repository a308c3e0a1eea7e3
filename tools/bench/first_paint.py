# Starts a command on the X display and prints the seconds until the sign-in screen's "Send my
# link" button is painted (its green seen at both ends of one row in the region where the
# 1440 × 900 window draws it), then ends the command. Debian's Python, for the GTK bindings.
import os
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

BUTTON_GREEN = (0x0E, 0x6B, 0x60)
LEFT, RIGHT, TOP, HEIGHT = 600, 840, 560, 160
TOLERANCE = 12
TIMEOUT_S = 120


def close(pixel):
    return all(abs(a - b) <= TOLERANCE for a, b in zip(pixel, BUTTON_GREEN))


def painted(root):
    shot = Gdk.pixbuf_get_from_window(root, LEFT, TOP, RIGHT - LEFT + 1, HEIGHT)
    if shot is None:
        return False
    pixels, stride, channels = shot.get_pixels(), shot.get_rowstride(), shot.get_n_channels()
    right = (RIGHT - LEFT) * channels
    for row in range(HEIGHT):
        start = row * stride
        if close(pixels[start:start + 3]) and close(pixels[start + right:start + right + 3]):
            return True
    return False


def main():
    root = Gdk.get_default_root_window()
    started = time.monotonic()
    child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    try:
        while not painted(root):
            if time.monotonic() - started > TIMEOUT_S or child.poll() is not None:
                print("never painted", flush=True)
                return 1
            time.sleep(0.01)
        print(f"{time.monotonic() - started:.3f}", flush=True)
        return 0
    finally:
        os.killpg(child.pid, signal.SIGTERM)
        try:
            child.wait(30)
        except subprocess.TimeoutExpired:
            os.killpg(child.pid, signal.SIGKILL)
            child.wait()


sys.exit(main())
