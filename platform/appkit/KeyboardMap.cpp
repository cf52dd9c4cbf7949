/*
 * Translates between Qt's keys and modifiers and the tool events' codes and flags, and works out
 * what a key-down asks for. Two constant tables drive it, and since lookups take the first fitting
 * row, the order of rows matters. toolEventFromQtKeyEvent() turns a modifier key into a
 * flags-changed event and any other key into a key event with its code and characters. A key-down
 * can then go to keyBindingSelector() for a command or to insertedText() for text; the second asks
 * the first, so one event never yields both.
 */
#include "platform/appkit/KeyboardMap.h"

#include "platform/appkit/KeyCodes.h"

#include <QKeyEvent>

namespace {

// One row per key: the Qt key, whether it is the keypad's, its virtual key code, the
// character it carries when no modifier applies (0: the event's own text) and the selector it
// binds to.
struct KeyRow {
    // Not unique: a key that exists both on the main block and on the keypad has a row for each,
    // told apart by the next field.
    int qtKey;
    bool keypad;
    // Several Qt keys may share one code, as 1 and the exclamation mark share Digit1.
    quint16 keyCode;
    char16_t character;
    // Null for a key without a command, which leaves it to be handled as text.
    const char* selector;
};

// Where rows share a code, the one that should answer a lookup by code has to come first. Key_1
// stands before Key_Exclam, so Digit1 maps back to Key_1; in the same way Tab maps back to Key_Tab
// and not Key_Backtab, and Help to Key_Insert. A new row for an existing code belongs after the
// main one.
constexpr KeyRow kKeys[] = {
    {Qt::Key_A, false, KeyCode::A, u'a', nullptr},
    {Qt::Key_S, false, KeyCode::S, u's', nullptr},
    {Qt::Key_D, false, KeyCode::D, u'd', nullptr},
    {Qt::Key_F, false, KeyCode::F, u'f', nullptr},
    {Qt::Key_H, false, KeyCode::H, u'h', nullptr},
    {Qt::Key_G, false, KeyCode::G, u'g', nullptr},
    {Qt::Key_Z, false, KeyCode::Z, u'z', nullptr},
    {Qt::Key_X, false, KeyCode::X, u'x', nullptr},
    {Qt::Key_C, false, KeyCode::C, u'c', nullptr},
    {Qt::Key_V, false, KeyCode::V, u'v', nullptr},
    {Qt::Key_B, false, KeyCode::B, u'b', nullptr},
    {Qt::Key_Q, false, KeyCode::Q, u'q', nullptr},
    {Qt::Key_W, false, KeyCode::W, u'w', nullptr},
    {Qt::Key_E, false, KeyCode::E, u'e', nullptr},
    {Qt::Key_R, false, KeyCode::R, u'r', nullptr},
    {Qt::Key_Y, false, KeyCode::Y, u'y', nullptr},
    {Qt::Key_T, false, KeyCode::T, u't', nullptr},
    {Qt::Key_1, false, KeyCode::Digit1, u'1', nullptr},
    {Qt::Key_2, false, KeyCode::Digit2, u'2', nullptr},
    {Qt::Key_3, false, KeyCode::Digit3, u'3', nullptr},
    {Qt::Key_4, false, KeyCode::Digit4, u'4', nullptr},
    {Qt::Key_6, false, KeyCode::Digit6, u'6', nullptr},
    {Qt::Key_5, false, KeyCode::Digit5, u'5', nullptr},
    {Qt::Key_Equal, false, KeyCode::Equal, u'=', nullptr},
    {Qt::Key_9, false, KeyCode::Digit9, u'9', nullptr},
    {Qt::Key_7, false, KeyCode::Digit7, u'7', nullptr},
    {Qt::Key_Minus, false, KeyCode::Minus, u'-', nullptr},
    {Qt::Key_8, false, KeyCode::Digit8, u'8', nullptr},
    {Qt::Key_0, false, KeyCode::Digit0, u'0', nullptr},
    {Qt::Key_BracketRight, false, KeyCode::RightBracket, u']', nullptr},
    {Qt::Key_O, false, KeyCode::O, u'o', nullptr},
    {Qt::Key_U, false, KeyCode::U, u'u', nullptr},
    {Qt::Key_BracketLeft, false, KeyCode::LeftBracket, u'[', nullptr},
    {Qt::Key_I, false, KeyCode::I, u'i', nullptr},
    {Qt::Key_P, false, KeyCode::P, u'p', nullptr},
    {Qt::Key_Return, false, KeyCode::Return, u'\r', "insertNewline:"},
    {Qt::Key_L, false, KeyCode::L, u'l', nullptr},
    {Qt::Key_J, false, KeyCode::J, u'j', nullptr},
    {Qt::Key_Apostrophe, false, KeyCode::Quote, u'\'', nullptr},
    {Qt::Key_K, false, KeyCode::K, u'k', nullptr},
    {Qt::Key_Semicolon, false, KeyCode::Semicolon, u';', nullptr},
    {Qt::Key_Backslash, false, KeyCode::Backslash, u'\\', nullptr},
    {Qt::Key_Comma, false, KeyCode::Comma, u',', nullptr},
    {Qt::Key_Slash, false, KeyCode::Slash, u'/', nullptr},
    {Qt::Key_N, false, KeyCode::N, u'n', nullptr},
    {Qt::Key_M, false, KeyCode::M, u'm', nullptr},
    {Qt::Key_Period, false, KeyCode::Period, u'.', nullptr},
    {Qt::Key_Tab, false, KeyCode::Tab, u'\t', "insertTab:"},
    {Qt::Key_Backtab, false, KeyCode::Tab, 0x19, "insertBacktab:"},
    {Qt::Key_Space, false, KeyCode::Space, u' ', nullptr},
    {Qt::Key_QuoteLeft, false, KeyCode::Grave, u'`', nullptr},
    {Qt::Key_Backspace, false, KeyCode::Delete, 0x7F, "deleteBackward:"},
    {Qt::Key_Escape, false, KeyCode::Escape, 0x1B, "cancelOperation:"},
    // Modifier keys (flags-changed events).
    {Qt::Key_Control, false, KeyCode::Command, 0, nullptr},
    {Qt::Key_Shift, false, KeyCode::Shift, 0, nullptr},
    {Qt::Key_CapsLock, false, KeyCode::CapsLock, 0, nullptr},
    {Qt::Key_Alt, false, KeyCode::Option, 0, nullptr},
    {Qt::Key_Meta, false, KeyCode::Control, 0, nullptr},
    {Qt::Key_Super_L, false, KeyCode::Control, 0, nullptr},
    {Qt::Key_Super_R, false, KeyCode::RightControl, 0, nullptr},
    {Qt::Key_AltGr, false, KeyCode::RightOption, 0, nullptr},
    // Function keys.
    {Qt::Key_F1, false, KeyCode::F1, FunctionKey::F1 + 0, nullptr},
    {Qt::Key_F2, false, KeyCode::F2, FunctionKey::F1 + 1, nullptr},
    {Qt::Key_F3, false, KeyCode::F3, FunctionKey::F1 + 2, nullptr},
    {Qt::Key_F4, false, KeyCode::F4, FunctionKey::F1 + 3, nullptr},
    {Qt::Key_F5, false, KeyCode::F5, FunctionKey::F1 + 4, nullptr},
    {Qt::Key_F6, false, KeyCode::F6, FunctionKey::F1 + 5, nullptr},
    {Qt::Key_F7, false, KeyCode::F7, FunctionKey::F1 + 6, nullptr},
    {Qt::Key_F8, false, KeyCode::F8, FunctionKey::F1 + 7, nullptr},
    {Qt::Key_F9, false, KeyCode::F9, FunctionKey::F1 + 8, nullptr},
    {Qt::Key_F10, false, KeyCode::F10, FunctionKey::F1 + 9, nullptr},
    {Qt::Key_F11, false, KeyCode::F11, FunctionKey::F1 + 10, nullptr},
    {Qt::Key_F12, false, KeyCode::F12, FunctionKey::F1 + 11, nullptr},
    {Qt::Key_F13, false, KeyCode::F13, FunctionKey::F1 + 12, nullptr},
    {Qt::Key_F14, false, KeyCode::F14, FunctionKey::F1 + 13, nullptr},
    {Qt::Key_F15, false, KeyCode::F15, FunctionKey::F1 + 14, nullptr},
    {Qt::Key_F16, false, KeyCode::F16, FunctionKey::F1 + 15, nullptr},
    {Qt::Key_F17, false, KeyCode::F17, FunctionKey::F1 + 16, nullptr},
    {Qt::Key_F18, false, KeyCode::F18, FunctionKey::F1 + 17, nullptr},
    {Qt::Key_F19, false, KeyCode::F19, FunctionKey::F1 + 18, nullptr},
    {Qt::Key_F20, false, KeyCode::F20, FunctionKey::F1 + 19, nullptr},
    {Qt::Key_Insert, false, KeyCode::Help, FunctionKey::Insert, nullptr},
    {Qt::Key_Help, false, KeyCode::Help, FunctionKey::Help, nullptr},
    {Qt::Key_Home, false, KeyCode::Home, FunctionKey::Home, "scrollToBeginningOfDocument:"},
    {Qt::Key_PageUp, false, KeyCode::PageUp, FunctionKey::PageUp, "scrollPageUp:"},
    {Qt::Key_Delete, false, KeyCode::ForwardDelete, FunctionKey::Delete, "deleteForward:"},
    {Qt::Key_End, false, KeyCode::End, FunctionKey::End, "scrollToEndOfDocument:"},
    {Qt::Key_PageDown, false, KeyCode::PageDown, FunctionKey::PageDown, "scrollPageDown:"},
    {Qt::Key_Left, false, KeyCode::LeftArrow, FunctionKey::LeftArrow, "moveLeft:"},
    {Qt::Key_Right, false, KeyCode::RightArrow, FunctionKey::RightArrow, "moveRight:"},
    {Qt::Key_Down, false, KeyCode::DownArrow, FunctionKey::DownArrow, "moveDown:"},
    {Qt::Key_Up, false, KeyCode::UpArrow, FunctionKey::UpArrow, "moveUp:"},
    // The keypad.
    {Qt::Key_Period, true, KeyCode::KeypadDecimal, u'.', nullptr},
    {Qt::Key_Comma, true, KeyCode::KeypadDecimal, u',', nullptr},
    {Qt::Key_Asterisk, true, KeyCode::KeypadMultiply, u'*', nullptr},
    {Qt::Key_Plus, true, KeyCode::KeypadPlus, u'+', nullptr},
    {Qt::Key_Clear, true, KeyCode::KeypadClear, 0xF739, nullptr},
    {Qt::Key_Slash, true, KeyCode::KeypadDivide, u'/', nullptr},
    {Qt::Key_Enter, true, KeyCode::KeypadEnter, 0x03, "insertNewline:"},
    {Qt::Key_Enter, false, KeyCode::KeypadEnter, 0x03, "insertNewline:"},
    {Qt::Key_Minus, true, KeyCode::KeypadMinus, u'-', nullptr},
    {Qt::Key_Equal, true, KeyCode::KeypadEquals, u'=', nullptr},
    {Qt::Key_0, true, KeyCode::Keypad0, u'0', nullptr},
    {Qt::Key_1, true, KeyCode::Keypad1, u'1', nullptr},
    {Qt::Key_2, true, KeyCode::Keypad2, u'2', nullptr},
    {Qt::Key_3, true, KeyCode::Keypad3, u'3', nullptr},
    {Qt::Key_4, true, KeyCode::Keypad4, u'4', nullptr},
    {Qt::Key_5, true, KeyCode::Keypad5, u'5', nullptr},
    {Qt::Key_6, true, KeyCode::Keypad6, u'6', nullptr},
    {Qt::Key_7, true, KeyCode::Keypad7, u'7', nullptr},
    {Qt::Key_8, true, KeyCode::Keypad8, u'8', nullptr},
    {Qt::Key_9, true, KeyCode::Keypad9, u'9', nullptr},
    // Shifted symbols of a US keyboard share the code of their key; the character is the
    // event's own.
    {Qt::Key_Exclam, false, KeyCode::Digit1, 0, nullptr},
    {Qt::Key_At, false, KeyCode::Digit2, 0, nullptr},
    {Qt::Key_NumberSign, false, KeyCode::Digit3, 0, nullptr},
    {Qt::Key_Dollar, false, KeyCode::Digit4, 0, nullptr},
    {Qt::Key_Percent, false, KeyCode::Digit5, 0, nullptr},
    {Qt::Key_AsciiCircum, false, KeyCode::Digit6, 0, nullptr},
    {Qt::Key_Ampersand, false, KeyCode::Digit7, 0, nullptr},
    {Qt::Key_Asterisk, false, KeyCode::Digit8, 0, nullptr},
    {Qt::Key_ParenLeft, false, KeyCode::Digit9, 0, nullptr},
    {Qt::Key_ParenRight, false, KeyCode::Digit0, 0, nullptr},
    {Qt::Key_Underscore, false, KeyCode::Minus, 0, nullptr},
    {Qt::Key_Plus, false, KeyCode::Equal, 0, nullptr},
    {Qt::Key_BraceLeft, false, KeyCode::LeftBracket, 0, nullptr},
    {Qt::Key_BraceRight, false, KeyCode::RightBracket, 0, nullptr},
    {Qt::Key_Bar, false, KeyCode::Backslash, 0, nullptr},
    {Qt::Key_Colon, false, KeyCode::Semicolon, 0, nullptr},
    {Qt::Key_QuoteDbl, false, KeyCode::Quote, 0, nullptr},
    {Qt::Key_Less, false, KeyCode::Comma, 0, nullptr},
    {Qt::Key_Greater, false, KeyCode::Period, 0, nullptr},
    {Qt::Key_Question, false, KeyCode::Slash, 0, nullptr},
    {Qt::Key_AsciiTilde, false, KeyCode::Grave, 0, nullptr},
};

// Qt modifier ↔ modifier bit.
struct ModifierRow {
    Qt::KeyboardModifier qt;
    quint64 flag;
};

// Qt's Control stands for Command and Qt's Meta for Control, in agreement with the Key_Control and
// Key_Meta rows above and with modifierFlagForQtKey(); the three have to change together. Caps
// Lock has no row because Qt has no keyboard modifier for it.
constexpr ModifierRow kModifiers[] = {
    {Qt::ControlModifier, ModifierFlag::Command},
    {Qt::AltModifier, ModifierFlag::Option},
    {Qt::MetaModifier, ModifierFlag::Control},
    {Qt::ShiftModifier, ModifierFlag::Shift},
    {Qt::KeypadModifier, ModifierFlag::NumericPad},
};

// Prefers the row whose keypad mark matches and otherwise settles for the first row of the same
// key. An arrow reported with the keypad modifier has no keypad row, so it still finds its
// ordinary one.
const KeyRow* rowForQtKey(int qtKey, bool keypad)
{
    const KeyRow* fallback = nullptr;
    for (const KeyRow& row : kKeys) {
        if (row.qtKey != qtKey)
            continue;
        if (row.keypad == keypad)
            return &row;
        // The scan goes on after this, since an exact match may come later: for Plus on the main
        // block, the keypad row is met first and the Equal row further down wins.
        if (!fallback)
            fallback = &row;
    }
    return fallback;
}

// Returns the first row with the code, or null when there is none, as for Unknown.
const KeyRow* rowForKeyCode(quint16 keyCode)
{
    for (const KeyRow& row : kKeys)
        if (row.keyCode == keyCode)
            return &row;
    return nullptr;
}

// Tells text that can be inserted from characters that merely identify a key. A single control
// character, or one in the private-use range that holds the FunctionKey values, disqualifies the
// whole string; a space passes.
bool isPrintable(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control
            || (c.unicode() >= 0xF700 && c.unicode() <= 0xF8FF))
            return false;
    return true;
}

} // namespace

quint64 modifierFlagsFromQt(Qt::KeyboardModifiers modifiers)
{
    quint64 flags = 0;
    for (const ModifierRow& row : kModifiers)
        if (modifiers.testFlag(row.qt))
            flags |= row.flag;
    return flags;
}

// The inverse of modifierFlagsFromQt() for the flags in the table; other bits, Caps Lock among
// them, are dropped.
Qt::KeyboardModifiers qtModifiersFromFlags(quint64 flags)
{
    Qt::KeyboardModifiers modifiers;
    for (const ModifierRow& row : kModifiers)
        if (flags & row.flag)
            modifiers |= row.qt;
    return modifiers;
}

// Gives the flag that a modifier key itself controls, or 0 for any other key.
// toolEventFromQtKeyEvent() relies on that 0 to tell ordinary keys from modifier keys, so a key
// added here stops producing key-down and key-up events.
quint64 modifierFlagForQtKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Control:
        return ModifierFlag::Command;
    // The left and right variants share one flag; which key it was shows only in the key code, as
    // Option or RightOption.
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return ModifierFlag::Option;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return ModifierFlag::Control;
    case Qt::Key_Shift:
        return ModifierFlag::Shift;
    case Qt::Key_CapsLock:
        return ModifierFlag::CapsLock;
    default:
        return 0;
    }
}

quint16 keyCodeForQtKey(int qtKey, bool keypad)
{
    const KeyRow* row = rowForQtKey(qtKey, keypad);
    return row ? row->keyCode : KeyCode::Unknown;
}

// The keypad mark is lost on the way back: Keypad5 gives Key_5, the same as Digit5. A code without
// a row gives Key_unknown.
int qtKeyForKeyCode(quint16 keyCode)
{
    const KeyRow* row = rowForKeyCode(keyCode);
    return row ? row->qtKey : Qt::Key_unknown;
}

// Builds the event in two steps: a modifier key returns early with the new flags and no text, and
// any other key gets two strings, the characters typed and the characters with the modifiers
// disregarded.
ToolEvent toolEventFromQtKeyEvent(const QKeyEvent& event)
{
    const int qtKey = event.key();
    // An event of any type other than KeyPress is treated as a release.
    const bool press = event.type() == QEvent::KeyPress;
    quint64 flags = modifierFlagsFromQt(event.modifiers());
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    const KeyRow* row = rowForQtKey(qtKey, keypad);
    // A key outside the table is still delivered; it has no code of its own, but its text comes
    // through below.
    const quint16 keyCode = row ? row->keyCode : KeyCode::Unknown;

    if (const quint64 flag = modifierFlagForQtKey(qtKey)) {
        // The platform may or may not count the key itself in the modifiers of its own
        // press and release; the event carries the state after the change.
        flags = press ? (flags | flag) : (flags & ~flag);
        return ToolEvent::flagsChanged(flags, keyCode);
    }

    QString characters;
    QString ignoring;
    // Null both for a key without a row and for a row whose character is 0; in either case the
    // event's own text is the only source.
    const QChar base = row ? QChar(row->character) : QChar();
    // Backspace, for example, has the base 0x7F, which is not printable, so both strings become
    // that character even with Command held.
    if (!base.isNull() && !isPrintable(QString(base))) {
        // Function and control keys carry their own character whatever the modifiers.
        characters = QString(base);
        ignoring = characters;
    } else {
        const QString text = event.text();
        const bool textPrintable = isPrintable(text);
        // Stands in for text that Qt leaves empty or fills with a control character. Shift still
        // counts: Command+Shift+C, whose text is a control character, yields C, and without Shift
        // it yields c.
        const QString shiftedBase = base.isNull()
            ? QString()
            : QString((flags & ModifierFlag::Shift) ? base.toUpper() : base);
        characters = textPrintable ? text : shiftedBase;
        const bool modified
            = flags & (ModifierFlag::Command | ModifierFlag::Control | ModifierFlag::Option);
        // The event's text is used when no Command, Control or Option could have altered it, or
        // when there is no base to fall back on. If Option+A types å, the characters are å but
        // this string is a; a plain Shift+A gives A in both.
        ignoring = (textPrintable && (!modified || base.isNull())) ? text : shiftedBase;
    }
    return ToolEvent::key(press ? EventType::KeyDown : EventType::KeyUp, keyCode, characters,
        ignoring, flags, event.isAutoRepeat());
}

// Answers the command bound to a key-down, or an empty string. It goes by key code rather than by
// characters, so the typed text has no influence.
QString keyBindingSelector(const ToolEvent& keyDown)
{
    if (keyDown.type() != EventType::KeyDown)
        return {};
    const quint64 flags = keyDown.modifierFlags();
    // Command and Control suppress the bindings, except that Command+Period cancels just as Escape
    // does. Option and Shift do not: Option+Left is still moveLeft:.
    if (flags & (ModifierFlag::Command | ModifierFlag::Control)) {
        if ((flags & ModifierFlag::Command) && keyDown.keyCode() == KeyCode::Period)
            return QStringLiteral("cancelOperation:");
        return {};
    }
    for (const KeyRow& row : kKeys) {
        // Rows without a selector are passed over rather than ending the search, so a later row
        // with the same code may still supply one.
        if (row.keyCode != keyDown.keyCode() || !row.selector)
            continue;
        // Tab and Backtab share code 48, so the code alone cannot separate them; with Shift held,
        // the Tab row answers insertBacktab: instead of its own selector.
        if (row.qtKey == Qt::Key_Backtab
            || (row.keyCode == KeyCode::Tab && (flags & ModifierFlag::Shift)))
            return QStringLiteral("insertBacktab:");
        return QString::fromLatin1(row.selector);
    }
    return {};
}

// Answers the text a key-down would type, or an empty string when it is a command, a shortcut or a
// key without printable characters. Option is let through, because it may compose characters such
// as å.
QString insertedText(const ToolEvent& keyDown)
{
    if (keyDown.type() != EventType::KeyDown)
        return {};
    if (keyDown.modifierFlags() & (ModifierFlag::Command | ModifierFlag::Control))
        return {};
    // Keeps a bound key from acting twice, once as a command and once as text.
    if (!keyBindingSelector(keyDown).isEmpty())
        return {};
    // Catches keys that have neither a binding nor text: F1 gets this far with the character
    // 0xF704 and is turned away here.
    return isPrintable(keyDown.characters()) ? keyDown.characters() : QString();
}
