#pragma once

#include "engine/geometry/LException.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace dynamic_array {
// The reallocation every array goes through; tests replace it to make allocations fail.
using ReallocFunction = void* (*)(void* block, size_t bytes);
extern ReallocFunction gRealloc;
} // namespace dynamic_array

// The engine's growable array of plain records. Elements are moved with byte copies and are
// never constructed or destroyed; every slot at or beyond fCount is all zero bytes.
template <class T> class TDynamicArray {
    static_assert(std::is_trivially_destructible_v<T>, "elements are plain records");

public:
    TDynamicArray()
        : fHandle(static_cast<T*>(Allocate(nullptr, 1)))
        , fCount(0)
        , fAllocated(0)
    {
        if (!fHandle)
            LException::Throw(kErrMemFull);
    }

    TDynamicArray(const TDynamicArray& other)
        : fHandle(nullptr)
        , fCount(other.fCount)
        , fAllocated(other.fAllocated)
    {
        const size_t bytes = ByteSize(other.fAllocated);
        fHandle = static_cast<T*>(Allocate(nullptr, bytes));
        if (!fHandle)
            LException::Throw(kErrMemFull);
        std::memcpy(static_cast<void*>(fHandle), other.fHandle, ByteSize(other.fAllocated));
    }

    TDynamicArray& operator=(const TDynamicArray& other)
    {
        if (this == &other)
            return *this;
        void* block = Allocate(fHandle, ByteSize(other.fAllocated));
        if (!block)
            LException::Throw(kErrMemFull);
        fHandle = static_cast<T*>(block);
        fAllocated = other.fAllocated;
        fCount = other.fCount;
        std::memcpy(static_cast<void*>(fHandle), other.fHandle, ByteSize(fAllocated));
        return *this;
    }

    ~TDynamicArray() { std::free(fHandle); }

    uint64_t GetCount() const { return fCount; }
    T& operator[](uint64_t i) { return fHandle[i]; }
    const T& operator[](uint64_t i) const { return fHandle[i]; }
    T* begin() { return fHandle; }
    T* end() { return fHandle + fCount; }
    const T* begin() const { return fHandle; }
    const T* end() const { return fHandle + fCount; }

    // Makes index n writable; fCount is unchanged.
    void Reserve(uint64_t n)
    {
        if (n < fAllocated)
            return;
        GrowOnce(n);
    }

    // The storage step of SetCount: clears the slots dropped when shrinking, grows the buffer
    // (retrying at half the distance when memory is short) when n exceeds the capacity.
    void Resize(uint64_t n)
    {
        if (n <= fAllocated) {
            if (n < fCount)
                ClearSlots(n, fCount);
            return;
        }
        uint64_t capacity = GrowthFor(n);
        for (;;) {
            void* block = capacity ? Allocate(fHandle, ByteSize(capacity)) : nullptr;
            if (block) {
                Adopt(block, capacity);
                return;
            }
            if (capacity <= n + 1)
                LException::Throw(kErrMemFull);
            capacity = n + (capacity - n) / 2; // (capacity + n) / 2 without overflow
        }
    }

    void SetCount(uint64_t n)
    {
        Resize(n);
        fCount = n;
    }

    // Makes index the last element.
    void Grow(uint64_t index)
    {
        if (index >= fAllocated)
            GrowOnce(index);
        fCount = index + 1;
    }

    T* Append(const T& item)
    {
        if (fCount >= fAllocated) {
            const T copy = item; // the item may live in this array's buffer
            Resize(fCount + 1);
            return Store(copy);
        }
        return Store(item);
    }

    // Bounds-tested access; an index at or beyond the count throws the integer -50.
    T& At(uint64_t i)
    {
        if (i >= fCount)
            throw int(kErrParam);
        return fHandle[i];
    }
    const T& At(uint64_t i) const
    {
        if (i >= fCount)
            throw int(kErrParam);
        return fHandle[i];
    }

    void ShrinkToFit()
    {
        void* block = Allocate(fHandle, ByteSize(fCount));
        if (!block)
            return; // the larger buffer stays in use
        fHandle = static_cast<T*>(block);
        fAllocated = fCount;
    }

    T* fHandle;
    uint64_t fCount;
    uint64_t fAllocated;

private:
    static constexpr uint64_t kMaxSlots = PTRDIFF_MAX / sizeof(T);

    // Capacity n * 3 / 2 + 4, or 0 when that cannot be addressed.
    static uint64_t GrowthFor(uint64_t n)
    {
        if (n > (kMaxSlots - 4) / 3 * 2)
            return 0;
        return n * 3 / 2 + 4;
    }

    // Never zero bytes, so that a buffer of capacity 0 is still a live block.
    static size_t ByteSize(uint64_t count) { return count ? size_t(count) * sizeof(T) : 1; }

    static void* Allocate(void* block, size_t bytes)
    {
        return dynamic_array::gRealloc(block, bytes);
    }

    void GrowOnce(uint64_t n)
    {
        const uint64_t capacity = GrowthFor(n);
        void* block = capacity ? Allocate(fHandle, ByteSize(capacity)) : nullptr;
        if (!block)
            LException::Throw(kErrMemFull);
        Adopt(block, capacity);
    }

    void Adopt(void* block, uint64_t capacity)
    {
        fHandle = static_cast<T*>(block);
        ClearSlots(fAllocated, capacity);
        fAllocated = capacity;
    }

    void ClearSlots(uint64_t from, uint64_t to)
    {
        if (to <= from || to - from > kMaxSlots)
            return;
        std::memset(static_cast<void*>(fHandle + from), 0, size_t(to - from) * sizeof(T));
    }

    T* Store(const T& item)
    {
        T* slot = fHandle + fCount;
        std::memcpy(static_cast<void*>(slot), static_cast<const void*>(&item), sizeof(T));
        ++fCount;
        return slot;
    }
};
