#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <cstdint>
#include <string>

struct BitmapIndexEntry;
struct DDBPoint;
struct FillModel;
struct ParallelAttr;
struct PenModel;
struct PixMap;
struct PropListElem;
struct RGBColor;

enum EStreamFrom {
    kFromStart = 1,
    kFromEnd = 2,
    kFromMarker = 3,
};

// The engine's byte stream: a marker and a length over storage that subclasses provide
// through PutBytes and GetBytes. Every typed item is big-endian; the layouts are the file
// format. Failures are thrown as LException with the primitive's code.
class LStream {
public:
    LStream();
    virtual ~LStream();

    // Clamps the new position into 0 ... GetLength().
    virtual void SetMarker(int32_t offset, EStreamFrom from);
    virtual int32_t GetMarker() const;
    // Moves the marker back to the new length when it lies beyond.
    virtual void SetLength(int32_t length);
    virtual int32_t GetLength() const;
    // count: bytes wanted in, bytes transferred out. Returns 0 or an error code.
    virtual int32_t PutBytes(const void* buffer, int32_t& count);
    virtual int32_t GetBytes(void* buffer, int32_t& count);
    // The number of bytes read; the error is dropped.
    virtual int32_t ReadData(void* buffer, int32_t count);
    // The count bytes at the marker in one piece, the marker moved past them; null, with
    // nothing changed, when the stream cannot hand them out so (too few left, or no bytes of
    // its own in memory). Record readers check a record's bounds once through it.
    virtual const char* ReadInPlace(int32_t count);
    // Room for count bytes at the marker, the length grown to cover them and the marker moved
    // past them; the caller fills every byte. Null, with nothing changed, when the stream
    // cannot give it.
    virtual char* WriteInPlace(int32_t count);

    void ReadBlock(void* buffer, int32_t count);
    void WriteBlock(const void* buffer, int32_t count);
    // A data block (engine/stream/DataBlock.h): int32 size, -1 for none, then the bytes.
    // Returns the bytes consumed or written.
    int32_t ReadPtr(char*& block);
    int32_t WritePtr(const char* block);
    // A length byte and that many characters into a 256-byte buffer; returns length + 1.
    int32_t ReadPascalString(unsigned char* buffer);

    LStream& operator<<(bool value);
    LStream& operator<<(char value);
    LStream& operator<<(signed char value);
    LStream& operator<<(unsigned char value);
    LStream& operator<<(short value);
    LStream& operator<<(unsigned short value);
    LStream& operator<<(int value);
    LStream& operator<<(unsigned int value);
    LStream& operator<<(long value);
    LStream& operator<<(unsigned long value);
    LStream& operator<<(long long value);
    LStream& operator<<(unsigned long long value);
    LStream& operator<<(float value);
    LStream& operator<<(double value);
    // Pointers would silently convert to bool.
    template <class T> LStream& operator<<(const T*) = delete;

    LStream& operator>>(bool& value);
    LStream& operator>>(char& value);
    LStream& operator>>(signed char& value);
    LStream& operator>>(unsigned char& value);
    LStream& operator>>(short& value);
    LStream& operator>>(unsigned short& value);
    LStream& operator>>(int& value);
    LStream& operator>>(unsigned int& value);
    LStream& operator>>(long& value);
    LStream& operator>>(unsigned long& value);
    LStream& operator>>(long long& value);
    LStream& operator>>(unsigned long long& value);
    LStream& operator>>(float& value);
    LStream& operator>>(double& value);

    void ReadInt32Pair(int32_t& first, int32_t& second);
    void WriteInt32Pair(int32_t first, int32_t second);
    void ReadThreeFloats(float values[3]);
    void WriteThreeFloats(const float values[3]);

    // int32 length, then the bytes. A length of 0 leaves the string as it was.
    LStream& operator>>(std::string& text);
    LStream& operator<<(const std::string& text);

    LStream& operator>>(CoordPoint& point);
    LStream& operator<<(const CoordPoint& point);
    LStream& operator>>(CoordRect& rect);
    LStream& operator<<(const CoordRect& rect);
    LStream& operator>>(DCoordPoint& point);
    LStream& operator<<(const DCoordPoint& point);
    LStream& operator>>(DCoordRect& rect);
    LStream& operator>>(RGBColor& color);
    LStream& operator<<(const RGBColor& color);
    LStream& operator>>(FillModel& fill);
    LStream& operator<<(const FillModel& fill);
    LStream& operator>>(PenModel& pen);
    LStream& operator<<(const PenModel& pen);
    LStream& operator>>(ParallelAttr& attr);
    LStream& operator<<(const ParallelAttr& attr);
    LStream& operator>>(DDBPoint& point);
    LStream& operator<<(const DDBPoint& point);
    // Reads the narrow or the wide form; the entry is wide in memory afterwards.
    LStream& operator>>(PropListElem& entry);
    // Always the wide form.
    void WriteEntryWithData(const PropListElem& entry);
    void ReadIndexEntry(BitmapIndexEntry& entry);
    void WriteIndexEntry(const BitmapIndexEntry& entry);
    // The 50-byte classic pixel-map record.
    void ReadEntryRecord(PixMap& pixMap);

    // Legacy 16.16 fixed-point data.
    float ReadFixedAsFloat();
    double ReadFixedAsDouble();
    CoordPoint ReadFixedPoint();
    // Multiplied by the legacy coordinate factor.
    CoordPoint ReadFixedPointScaled();
    CoordRect ReadFixedRect();

protected:
    int32_t fMarker;
    int32_t fLength;

private:
    template <class U> void PutUnsigned(U value);
    template <class U> U GetUnsigned();
};
