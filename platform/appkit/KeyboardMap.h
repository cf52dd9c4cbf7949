#pragma once

#include "platform/appkit/ToolEvent.h"

#include <QString>

class QKeyEvent;

// The keyboard map of the program, fixed here once: Ctrl is Command, Alt is Option, Meta
// (Super) is Control and Shift is Shift; a menu shortcut written Command-X is Ctrl+X. Keys map
// to the classic virtual key codes and function-key characters, and to the action selectors
// of the key bindings.

quint64 modifierFlagsFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers qtModifiersFromFlags(quint64 flags);

// The modifier bit a modifier key stands for (Key_Control → Command, ...); 0 for other keys.
quint64 modifierFlagForQtKey(int qtKey);

// The virtual key code of a Qt key; keypad keys have codes of their own.
quint16 keyCodeForQtKey(int qtKey, bool keypad = false);
// The Qt key of a virtual key code (the main-keyboard key where the keypad has one too).
int qtKeyForKeyCode(quint16 keyCode);

// A key event as a tool sees it: KeyDown / KeyUp, or FlagsChanged for a modifier key (with the
// flags after the change).
ToolEvent toolEventFromQtKeyEvent(const QKeyEvent& event);

// The key-binding selector of a key-down ("deleteBackward:", "cancelOperation:", "moveUp:",
// ...), or an empty string when the key inserts text or binds to nothing.
QString keyBindingSelector(const ToolEvent& keyDown);
// The text a key-down inserts, empty when it inserts none (Command or Control held, function
// keys, control characters).
QString insertedText(const ToolEvent& keyDown);
