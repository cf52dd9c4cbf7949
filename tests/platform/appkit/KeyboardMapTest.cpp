/*
 * Checks how Qt key events become tool events with Mac-style modifiers, key codes and characters,
 * and what those events then mean. Most tests build a press with one helper, convert it, and look
 * at the event's fields, at the selector bound to it, or at the text it would insert. The cases
 * matter most where Qt and the classic keyboard disagree: swapped modifier names, control
 * characters and the modifier keys themselves.
 */
#include "platform/appkit/KeyboardMap.h"
#include "platform/appkit/KeyCodes.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Text is empty unless given, as with keys such as the arrows that produce none; a test that wants
// typed text has to pass it.
ToolEvent keyDown(
    int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    return toolEventFromQtKeyEvent(QKeyEvent(QEvent::KeyPress, qtKey, modifiers, text));
}

TEST(KeyboardMapTest, ModifiersMapCtrlToCommandAltToOptionMetaToControl)
{
    EXPECT_EQ(modifierFlagsFromQt(Qt::ControlModifier), ModifierFlag::Command);
    EXPECT_EQ(modifierFlagsFromQt(Qt::AltModifier), ModifierFlag::Option);
    EXPECT_EQ(modifierFlagsFromQt(Qt::MetaModifier), ModifierFlag::Control);
    EXPECT_EQ(modifierFlagsFromQt(Qt::ShiftModifier), ModifierFlag::Shift);
    // The raw values are pinned as well as the names, so a renumbered flag fails here even if the
    // mapping stays consistent with itself.
    EXPECT_EQ(ModifierFlag::Shift, 0x20000u);
    EXPECT_EQ(ModifierFlag::Option, 0x80000u);
    const Qt::KeyboardModifiers all
        = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier;
    // Converting all four modifiers there and back must lose none, which also shows that no two of
    // them share a flag.
    EXPECT_EQ(qtModifiersFromFlags(modifierFlagsFromQt(all)), all);
}

TEST(KeyboardMapTest, KeysCarryClassicCodesCharactersAndBindings)
{
    // One key press and what is expected of it; an empty selector means that the key has no
    // binding.
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
        quint16 code;
        QString characters;
        QString ignoringModifiers;
        QString selector;
    };
    const QString up(QChar(FunctionKey::UpArrow));
    // Backspace arrives as \b but must leave as \x7f with the Delete code, while the forward
    // Delete key has no text and gets a function-key character. Keypad 5 differs from the digit
    // row only by its modifier. An exclamation mark is traced back to the key that types it,
    // Digit1. Shift stays in effect in the characters that ignore modifiers: "E" remains "E".
    const Case cases[] = {
        {Qt::Key_Escape, {}, QStringLiteral("\x1b"), KeyCode::Escape, QStringLiteral("\x1b"),
            QStringLiteral("\x1b"), QStringLiteral("cancelOperation:")},
        {Qt::Key_Backspace, {}, QStringLiteral("\b"), KeyCode::Delete, QStringLiteral("\x7f"),
            QStringLiteral("\x7f"), QStringLiteral("deleteBackward:")},
        {Qt::Key_Delete, {}, {}, KeyCode::ForwardDelete, QString(QChar(FunctionKey::Delete)),
            QString(QChar(FunctionKey::Delete)), QStringLiteral("deleteForward:")},
        {Qt::Key_Up, Qt::ShiftModifier, {}, KeyCode::UpArrow, up, up, QStringLiteral("moveUp:")},
        {Qt::Key_E, {}, QStringLiteral("e"), KeyCode::E, QStringLiteral("e"), QStringLiteral("e"),
            {}},
        {Qt::Key_E, Qt::ShiftModifier, QStringLiteral("E"), KeyCode::E, QStringLiteral("E"),
            QStringLiteral("E"), {}},
        // Ctrl+C is Command-C: the character is the plain letter, never a control character.
        {Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), KeyCode::C, QStringLiteral("c"),
            QStringLiteral("c"), {}},
        {Qt::Key_Period, Qt::ControlModifier, QStringLiteral("."), KeyCode::Period,
            QStringLiteral("."), QStringLiteral("."), QStringLiteral("cancelOperation:")},
        {Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"), KeyCode::Keypad5, QStringLiteral("5"),
            QStringLiteral("5"), {}},
        {Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"), KeyCode::Digit1,
            QStringLiteral("!"), QStringLiteral("!"), {}},
    };
    for (const Case& c : cases) {
        const ToolEvent event = keyDown(c.qtKey, c.modifiers, c.text);
        SCOPED_TRACE(c.qtKey);
        EXPECT_EQ(event.type(), EventType::KeyDown);
        EXPECT_EQ(event.keyCode(), c.code);
        EXPECT_EQ(event.characters(), c.characters);
        EXPECT_EQ(event.charactersIgnoringModifiers(), c.ignoringModifiers);
        EXPECT_EQ(keyBindingSelector(event), c.selector);
    }
    EXPECT_EQ(qtKeyForKeyCode(KeyCode::Escape), Qt::Key_Escape);
    EXPECT_EQ(keyCodeForQtKey(Qt::Key_M), KeyCode::M);
    // A value that matches no Qt key gives Unknown instead of some neighbouring code.
    EXPECT_EQ(keyCodeForQtKey(0x10FFFF), KeyCode::Unknown);
}

TEST(KeyboardMapTest, PlainTextIsInsertedAndCommandKeysAreNot)
{
    EXPECT_EQ(insertedText(keyDown(Qt::Key_A, {}, QStringLiteral("a"))), QStringLiteral("a"));
    EXPECT_EQ(insertedText(keyDown(Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"))),
        QStringLiteral("A"));
    // Ctrl+A does carry text, the control character \x01, so checking for empty text alone would
    // not be enough to keep it out.
    EXPECT_TRUE(
        insertedText(keyDown(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"))).isEmpty());
    EXPECT_TRUE(insertedText(keyDown(Qt::Key_Left)).isEmpty());
    // Return also carries text, "\r", yet inserts nothing as plain text.
    EXPECT_TRUE(insertedText(keyDown(Qt::Key_Return, {}, QStringLiteral("\r"))).isEmpty());
    EXPECT_EQ(keyBindingSelector(keyDown(Qt::Key_Tab, Qt::ShiftModifier)),
        QStringLiteral("insertBacktab:"));
}

TEST(KeyboardMapTest, ModifierKeysGiveFlagsAfterTheChange)
{
    // The press is built without modifiers, yet the result must contain Control: the key going
    // down is added to the flags.
    const ToolEvent press = keyDown(Qt::Key_Meta);
    EXPECT_EQ(press.type(), EventType::FlagsChanged);
    EXPECT_EQ(press.modifierFlags(), ModifierFlag::Control);
    EXPECT_EQ(press.keyCode(), KeyCode::Control);
    // On release the event still lists Ctrl along with Shift. The released key is taken out, so
    // Ctrl and Shift become Shift alone, while the key code names Command, the counterpart of
    // Ctrl.
    const ToolEvent release = toolEventFromQtKeyEvent(
        QKeyEvent(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(release.modifierFlags(), ModifierFlag::Shift);
    EXPECT_EQ(release.keyCode(), KeyCode::Command);
}

} // namespace
