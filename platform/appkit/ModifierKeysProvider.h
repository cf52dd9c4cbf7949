#pragma once

#include <QtGlobal>

// The modifier keys held at this moment (not those of an event), as modifier bits.
class ModifierKeysProvider {
public:
    virtual ~ModifierKeysProvider() = default;
    virtual quint64 currentModifierFlags() const = 0;
};

class QtModifierKeys final : public ModifierKeysProvider {
public:
    quint64 currentModifierFlags() const override;
};

class ScriptedModifierKeys final : public ModifierKeysProvider {
public:
    quint64 currentModifierFlags() const override { return m_flags; }
    void setModifierFlags(quint64 flags) { m_flags = flags; }

private:
    quint64 m_flags = 0;
};
