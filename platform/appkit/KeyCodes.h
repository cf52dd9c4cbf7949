/*
 * Names the numbers that identify a key in two separate ways: by its position on the keyboard, and
 * by the private-use character that a function key carries as its text. The two namespaces reuse
 * names such as Delete, Home and F1 for unrelated values, so a key code must be compared with
 * KeyCode and a character with FunctionKey.
 */
#pragma once

#include <QtGlobal>

// Virtual key codes carried by key and flags-changed events: the classic positional codes of
// a US keyboard, which the tools compare with (53 Escape, 51 Delete, 14 E, 47 period, ...).
namespace KeyCode {
// Zero is a real key here, so a code cannot be tested for truth to find out whether there is a
// key; Unknown serves that purpose.
inline constexpr quint16 A = 0;
inline constexpr quint16 S = 1;
inline constexpr quint16 D = 2;
inline constexpr quint16 F = 3;
inline constexpr quint16 H = 4;
inline constexpr quint16 G = 5;
inline constexpr quint16 Z = 6;
inline constexpr quint16 X = 7;
inline constexpr quint16 C = 8;
inline constexpr quint16 V = 9;
inline constexpr quint16 B = 11;
inline constexpr quint16 Q = 12;
inline constexpr quint16 W = 13;
inline constexpr quint16 E = 14;
inline constexpr quint16 R = 15;
inline constexpr quint16 Y = 16;
inline constexpr quint16 T = 17;
inline constexpr quint16 Digit1 = 18;
inline constexpr quint16 Digit2 = 19;
inline constexpr quint16 Digit3 = 20;
inline constexpr quint16 Digit4 = 21;
// The codes follow position, not digit value: 6 comes before 5, and 9 before 7. A digit cannot be
// had by subtracting Digit1 from a code.
inline constexpr quint16 Digit6 = 22;
inline constexpr quint16 Digit5 = 23;
inline constexpr quint16 Equal = 24;
inline constexpr quint16 Digit9 = 25;
inline constexpr quint16 Digit7 = 26;
inline constexpr quint16 Minus = 27;
inline constexpr quint16 Digit8 = 28;
inline constexpr quint16 Digit0 = 29;
inline constexpr quint16 RightBracket = 30;
inline constexpr quint16 O = 31;
inline constexpr quint16 U = 32;
inline constexpr quint16 LeftBracket = 33;
inline constexpr quint16 I = 34;
inline constexpr quint16 P = 35;
// Distinct from KeypadEnter (76); code that accepts either key has to compare with both.
inline constexpr quint16 Return = 36;
inline constexpr quint16 L = 37;
inline constexpr quint16 J = 38;
inline constexpr quint16 Quote = 39;
inline constexpr quint16 K = 40;
inline constexpr quint16 Semicolon = 41;
inline constexpr quint16 Backslash = 42;
inline constexpr quint16 Comma = 43;
inline constexpr quint16 Slash = 44;
inline constexpr quint16 N = 45;
inline constexpr quint16 M = 46;
inline constexpr quint16 Period = 47;
inline constexpr quint16 Tab = 48;
inline constexpr quint16 Space = 49;
inline constexpr quint16 Grave = 50;
// The key that deletes backward. The one that deletes forward is ForwardDelete (117), and that is
// the one whose character is FunctionKey::Delete.
inline constexpr quint16 Delete = 51;
inline constexpr quint16 Escape = 53;
inline constexpr quint16 Command = 55;
inline constexpr quint16 Shift = 56;
inline constexpr quint16 CapsLock = 57;
inline constexpr quint16 Option = 58;
inline constexpr quint16 Control = 59;
inline constexpr quint16 RightShift = 60;
inline constexpr quint16 RightOption = 61;
inline constexpr quint16 RightControl = 62;
inline constexpr quint16 Function = 63;
inline constexpr quint16 F17 = 64;
inline constexpr quint16 KeypadDecimal = 65;
inline constexpr quint16 KeypadMultiply = 67;
inline constexpr quint16 KeypadPlus = 69;
inline constexpr quint16 KeypadClear = 71;
inline constexpr quint16 KeypadDivide = 75;
inline constexpr quint16 KeypadEnter = 76;
inline constexpr quint16 KeypadMinus = 78;
inline constexpr quint16 F18 = 79;
inline constexpr quint16 F19 = 80;
inline constexpr quint16 KeypadEquals = 81;
// Keypad0 to Keypad7 run from 82 to 89, but F20 takes 90, so Keypad8 and Keypad9 are 91 and 92 and
// adding the digit to Keypad0 fails for them.
inline constexpr quint16 Keypad0 = 82;
inline constexpr quint16 Keypad1 = 83;
inline constexpr quint16 Keypad2 = 84;
inline constexpr quint16 Keypad3 = 85;
inline constexpr quint16 Keypad4 = 86;
inline constexpr quint16 Keypad5 = 87;
inline constexpr quint16 Keypad6 = 88;
inline constexpr quint16 Keypad7 = 89;
inline constexpr quint16 F20 = 90;
inline constexpr quint16 Keypad8 = 91;
inline constexpr quint16 Keypad9 = 92;
// The function keys are in no numeric order (F5 is 96, F3 is 99, F1 is 122), so neither a range
// test nor F1 + n works on these codes.
inline constexpr quint16 F5 = 96;
inline constexpr quint16 F6 = 97;
inline constexpr quint16 F7 = 98;
inline constexpr quint16 F3 = 99;
inline constexpr quint16 F8 = 100;
inline constexpr quint16 F9 = 101;
inline constexpr quint16 F11 = 103;
inline constexpr quint16 F13 = 105;
inline constexpr quint16 F16 = 106;
inline constexpr quint16 F14 = 107;
inline constexpr quint16 F10 = 109;
inline constexpr quint16 F12 = 111;
inline constexpr quint16 F15 = 113;
inline constexpr quint16 Help = 114;
inline constexpr quint16 Home = 115;
inline constexpr quint16 PageUp = 116;
inline constexpr quint16 ForwardDelete = 117;
inline constexpr quint16 F4 = 118;
inline constexpr quint16 End = 119;
inline constexpr quint16 F2 = 120;
inline constexpr quint16 PageDown = 121;
inline constexpr quint16 F1 = 122;
inline constexpr quint16 LeftArrow = 123;
inline constexpr quint16 RightArrow = 124;
inline constexpr quint16 DownArrow = 125;
inline constexpr quint16 UpArrow = 126;
// A key that has no positional code.
inline constexpr quint16 Unknown = 0xFFFF;
} // namespace KeyCode

// Characters that key events carry for the function keys (private-use code points).
namespace FunctionKey {
// The order is up, down, left, right, unlike the key codes, which run left, right, down, up; one
// cannot be turned into the other by an offset.
inline constexpr char16_t UpArrow = 0xF700;
inline constexpr char16_t DownArrow = 0xF701;
inline constexpr char16_t LeftArrow = 0xF702;
inline constexpr char16_t RightArrow = 0xF703;
// Here arithmetic does work: F20 is 0xF704 + 19 = 0xF717, and F35 is 0xF726, just below Insert.
inline constexpr char16_t F1 = 0xF704; // F2 ... F35 follow in order
inline constexpr char16_t Insert = 0xF727;
inline constexpr char16_t Delete = 0xF728;
inline constexpr char16_t Home = 0xF729;
inline constexpr char16_t End = 0xF72B;
inline constexpr char16_t PageUp = 0xF72C;
inline constexpr char16_t PageDown = 0xF72D;
inline constexpr char16_t Help = 0xF746;
} // namespace FunctionKey
