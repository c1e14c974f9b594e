#pragma once

#include <cstdint>

// Our stand-in for the desktop message records the engine was written against: one message code
// and two 32-bit parameters, with the same codes and parameter layouts.
struct Message {
  std::uint32_t message = 0;
  std::uint32_t wParam = 0;
  std::int32_t lParam = 0;
};

constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;

// Button and modifier flags in the wParam of mouse messages.
constexpr std::uint32_t MK_LBUTTON = 0x0001;
constexpr std::uint32_t MK_RBUTTON = 0x0002;
constexpr std::uint32_t MK_SHIFT = 0x0004;
constexpr std::uint32_t MK_CONTROL = 0x0008;
constexpr std::uint32_t MK_MBUTTON = 0x0010;

// The wParam of WM_SIZE.
constexpr std::uint32_t SIZE_RESTORED = 0;
constexpr std::uint32_t SIZE_MINIMIZED = 1;
constexpr std::uint32_t SIZE_MAXIMIZED = 2;

// One wheel notch, in the high word of the WM_MOUSEWHEEL wParam.
constexpr int WHEEL_DELTA = 120;

// Key data (lParam of key messages): bits 0-15 repeat count, 16-23 scan code, 24 extended key,
// 29 Alt held, 30 key was down before, 31 key is going up.
constexpr std::uint32_t KEY_DATA_EXTENDED = 1u << 24;
constexpr std::uint32_t KEY_DATA_ALT_HELD = 1u << 29;
constexpr std::uint32_t KEY_DATA_WAS_DOWN = 1u << 30;
constexpr std::uint32_t KEY_DATA_GOING_UP = 1u << 31;

// Two 16-bit values packed low word first, as positions and sizes travel in lParam.
inline std::int32_t MakeLParam(int low, int high) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                                   ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}
inline std::uint32_t LowWord(std::uint32_t value) { return value & 0xFFFFu; }
inline std::uint32_t HighWord(std::uint32_t value) { return (value >> 16) & 0xFFFFu; }
inline std::int16_t SignedLowWord(std::uint32_t value) { return static_cast<std::int16_t>(LowWord(value)); }
inline std::int16_t SignedHighWord(std::uint32_t value) { return static_cast<std::int16_t>(HighWord(value)); }
