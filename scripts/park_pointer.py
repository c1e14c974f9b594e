#!/usr/bin/env python3
"""Moves the X server's pointer ($DISPLAY) to the screen's bottom-right corner.

Test windows open centred on the screen, where a new X server puts its pointer. A window that the
pointer comes into (another test's window closing over it) is told where the pointer is, and that
report can land among the events a test pushes. Parked in the corner, the pointer is in no window
smaller than the screen.
"""
import ctypes
import ctypes.util
import sys

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XRootWindow.restype = ctypes.c_ulong
x11.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                             ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("park_pointer: the X display cannot be opened")
screen = x11.XDefaultScreen(display)
x11.XWarpPointer(display, 0, x11.XRootWindow(display, screen), 0, 0, 0, 0,
                 x11.XDisplayWidth(display, screen) - 1, x11.XDisplayHeight(display, screen) - 1)
x11.XSync(display, 0)
x11.XCloseDisplay(display)
