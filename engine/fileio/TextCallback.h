#pragma once

#include <functional>
#include <string>

// Receives each text a reader meets, one byte string (UTF-8) at a time, in reading order.
// A reader is always given one; a reader given an empty one fails with -50.
using TextCallback = std::function<void(const std::string&)>;

// The callback of a reader that has nothing to collect.
inline const TextCallback& NoTextCallback()
{
    static const TextCallback none = [](const std::string&) {};
    return none;
}

// Throws -50 for an empty callback.
void RequireTextCallback(const TextCallback& callback);
