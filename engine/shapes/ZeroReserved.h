#pragma once

// A reserved record value that is written as zero and set back to zero after reading, kept as
// a member that takes no room: assignments are dropped and it always reads as zero. Tag keeps
// the members of one class distinct types, so that they need no address of their own.
template <class T, int Tag> struct ZeroReserved {
    constexpr operator T() const { return T(0); }
    constexpr ZeroReserved& operator=(T) { return *this; }
};

// On streams it is the plain value: read and dropped, written as zero.
template <class Stream, class T, int Tag> Stream& operator>>(Stream& stream, ZeroReserved<T, Tag>&)
{
    T discarded {};
    stream >> discarded;
    return stream;
}
template <class Stream, class T, int Tag>
Stream& operator<<(Stream& stream, const ZeroReserved<T, Tag>&)
{
    return stream << T(0);
}
