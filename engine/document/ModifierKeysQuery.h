#pragma once

#include <cstdint>

// The modifier keys held at this moment, as the platform's modifier bits. The engine sees no
// keyboard: the program installs the answer; without one no key is held.
using ModifierFlagsQuery = uint64_t (*)();
void SetModifierFlagsQuery(ModifierFlagsQuery query);
uint64_t GetCurrentModifierFlags();

constexpr uint64_t kOptionKeyFlag = 0x80000;
inline bool IsOptionKeyDown()
{
    return (GetCurrentModifierFlags() & kOptionKeyFlag) != 0;
}
