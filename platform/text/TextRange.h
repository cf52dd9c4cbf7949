#pragma once

#include <QtGlobal>

#include <algorithm>

// A range of UTF-16 code units of a text: location and length.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype End() const { return location + length; }
    bool IsEmpty() const { return length == 0; }
    bool Contains(qsizetype index) const { return index >= location && index < End(); }
    // The overlap of two ranges; an empty range at the later start when they do not meet.
    TextRange Intersection(const TextRange& other) const
    {
        const qsizetype start = std::max(location, other.location);
        const qsizetype end = std::min(End(), other.End());
        return {start, std::max<qsizetype>(0, end - start)};
    }

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// "No such index" (all bits set, as a not-found location is).
constexpr qsizetype kTextNotFound = -1;
