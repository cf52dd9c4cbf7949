#pragma once

#include <cstdint>

// An element of a retain collection: shared by several users and counted.
class RetainableElement {
public:
    RetainableElement() = default;
    virtual ~RetainableElement() = default;
    // Frees what the element holds; the element itself stays.
    virtual void Release() {}

    int64_t fUseCount = 0;

    RetainableElement(const RetainableElement&) = delete;
    RetainableElement& operator=(const RetainableElement&) = delete;
};
