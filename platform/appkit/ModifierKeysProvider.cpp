/*
 * Queries the keyboard's present state through Qt and maps it to modifier bits.
 */
#include "platform/appkit/ModifierKeysProvider.h"

#include "platform/appkit/KeyboardMap.h"

#include <QGuiApplication>

quint64 QtModifierKeys::currentModifierFlags() const
{
    return modifierFlagsFromQt(QGuiApplication::queryKeyboardModifiers());
}
