#pragma once

#include <QtGlobal>

// Modifier bits of tool events and of the current-modifier provider. The bit positions are
// the ones the engine and the tools test (Shift 17, Control 18, Option 19, Command 20).
namespace ModifierFlag {
inline constexpr quint64 CapsLock = quint64(1) << 16;
inline constexpr quint64 Shift = quint64(1) << 17;
inline constexpr quint64 Control = quint64(1) << 18;
inline constexpr quint64 Option = quint64(1) << 19;
inline constexpr quint64 Command = quint64(1) << 20;
inline constexpr quint64 NumericPad = quint64(1) << 21;
inline constexpr quint64 Function = quint64(1) << 23;
// The bits above; the low 16 bits are device dependent and never compared.
inline constexpr quint64 DeviceIndependentMask = 0xFFFF0000ull;
} // namespace ModifierFlag
