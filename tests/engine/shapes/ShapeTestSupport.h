/*
 * Gives shape tests the two sides of a comparison: expected record bytes written out by hand, and
 * doubles for shapes, layers, observers and drawing targets. Bytes chains its writers into one
 * byte vector, and StreamBytes and StreamOf move such vectors out of and into a QLMemoryStream.
 * The doubles override virtual calls of the engine's classes, and those that record keep what they
 * receive in public vectors, which a test reads afterwards.
 */
#pragma once

#include "engine/actions/MapAction.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/Layer.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/CQLFillShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/stream/QLMemoryStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace shape_test {

// Builds expected record bytes by hand, big-endian.
class Bytes {
public:
    Bytes& U8(uint8_t v)
    {
        fData.push_back(v);
        return *this;
    }
    // The cast to the unsigned type of the same width keeps the bit pattern of a negative value,
    // so I16(-2) gives FF FE.
    Bytes& I16(int16_t v) { return Big(uint16_t(v), 2); }
    Bytes& I32(int32_t v) { return Big(uint32_t(v), 4); }
    Bytes& I64(int64_t v) { return Big(uint64_t(v), 8); }
    Bytes& F32(float v) { return Big(std::bit_cast<uint32_t>(v), 4); }
    Bytes& F64(double v) { return Big(std::bit_cast<uint64_t>(v), 8); }
    Bytes& Fill(float r, float g, float b, float a, int32_t type, int32_t index)
    {
        // A fill takes 28 bytes: four floats, then type, index and a closing zero of four bytes
        // each.
        return F32(r).F32(g).F32(b).F32(a).I32(type).I32(index).I32(0);
    }
    // The pen of a new shape: black, type 1 index 2, width 1, no marks, centred, solid.
    Bytes& DefaultPen()
    {
        // The pen comes to 62 bytes: 28 for the fill, 8 for the width, then 1 + 1 + 4 + 1, fifteen
        // bytes of FF and two 16-bit numbers.
        Fill(0, 0, 0, 1, 1, 2).F64(1.0).U8(0).U8(0).I32(2).U8(0);
        for (int i = 0; i < 15; ++i)
            U8(0xFF);
        return I16(100).I16(100);
    }
    Bytes& Raw(const std::vector<uint8_t>& more)
    {
        fData.insert(fData.end(), more.begin(), more.end());
        return *this;
    }
    const std::vector<uint8_t>& Data() const { return fData; }
    size_t Size() const { return fData.size(); }

private:
    Bytes& Big(uint64_t v, int n)
    {
        // The highest of the n bytes goes first: for v = 0x0102 and n = 2 the shifts are 8 and 0,
        // giving 01 02.
        for (int i = n - 1; i >= 0; --i)
            fData.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> fData;
};

inline std::vector<uint8_t> StreamBytes(const QLMemoryStream& s)
{
    // Takes the whole buffer, wherever the marker stands, and copies it, so the result may outlive
    // the stream.
    const auto* p = reinterpret_cast<const uint8_t*>(s.GetData());
    return std::vector<uint8_t>(p, p + s.GetLength());
}

// A stream over a copy of the bytes, marker at the start.
inline QLMemoryStream StreamOf(const std::vector<uint8_t>& bytes)
{
    QLMemoryStream s;
    // The data pointer of an empty vector may be null, so nothing is put for it.
    if (!bytes.empty()) {
        int32_t n = int32_t(bytes.size());
        s.PutBytes(bytes.data(), n);
    }
    s.SetMarker(0, kFromStart);
    return s;
}

// A shape with a fixed number of vertices; vertex 0 stands for its datum.
class PointsShape : public CQLShape {
public:
    explicit PointsShape(std::vector<CoordPoint> points = {})
    {
        for (const CoordPoint& p : points)
            fPoints.emplace_back(p, 129, 0);
    }
    long GetNumShapePoints() override { return long(fPoints.size()); }
    // The pointer leads into fPoints and goes stale once the vector reallocates; an index out of
    // range throws std::out_of_range.
    DBPoint* GetShapeDBPoint(long i) override { return &fPoints.at(size_t(i)); }
    const DBPoint* GetShapeDBPointConst(long i) override { return &fPoints.at(size_t(i)); }
    CoordPoint GetShapePoint(long i) override { return fPoints.at(size_t(i)).GetCoordPoint(); }
    void SetShapePoint(long i, const CoordPoint& p) override
    {
        fPoints.at(size_t(i)).SetCoordPoint(p);
    }
    DBPoint* GetDatumVertex(int*) override { return fPoints.empty() ? nullptr : &fPoints[0]; }
    void Map(MapAction* action) override
    {
        for (DBPoint& v : fPoints) {
            CoordPoint p = v.GetCoordPoint();
            MapPointBetweenRects(p, action->fSrcRect, action->fDstRect);
            v.SetCoordPoint(p);
        }
    }
    std::vector<DBPoint> fPoints;
};

class PointsFillShape : public CQLFillShape {
public:
    explicit PointsFillShape(std::vector<CoordPoint> points = {})
        : fPoints(std::move(points))
    {
    }
    long GetNumShapePoints() override { return long(fPoints.size()); }
    CoordPoint GetShapePoint(long i) override { return fPoints.at(size_t(i)); }
    std::vector<CoordPoint> fPoints;
};

// A container of members that it maps as a group does.
class TestContainer : public CQLShape {
public:
    bool IsContainer() override { return true; }
    long GetShapeCount() override { return long(fMembers.size()); }
    CQLShape* GetShape(long i) override { return fMembers.at(size_t(i)); }
    CoordRect ComputeExtents() override
    {
        // A container without members returns kEmptyBounds unchanged.
        CoordRect r = kEmptyBounds;
        for (CQLShape* m : fMembers)
            r.Union(m->ComputeExtents());
        return r;
    }
    // Not owned: the container doesn't delete its members, and they must outlive its use.
    std::vector<CQLShape*> fMembers;
};

// Records the names posted by one sender.
class NotificationLog : public CQLPObserver {
public:
    explicit NotificationLog(void* sender)
        : fSender(sender)
    {
    }
    // Ends the subscriptions with the log, since a later post would otherwise reach a destroyed
    // observer.
    ~NotificationLog() override { UnsubscribeFromNotification(this, nullptr, nullptr); }
    void Watch(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            SubscribeToNotification(this, name, fSender);
    }
    void ProcessNotification(const char* name, void*, NotificationUserInfo* info) override
    {
        fNames.emplace_back(name);
        // The info may be null or hold no Index; fIndex then keeps its last value, at first -1.
        if (info && info->count("Index"))
            fIndex = *static_cast<int16_t*>(info->at("Index"));
        // Runs after the name is stored, so a callback that calls Count already sees the current
        // post.
        if (fOnPost)
            fOnPost(name);
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& s : fNames)
            n += s == name;
        return n;
    }
    void* fSender;
    std::vector<std::string> fNames;
    int fIndex = -1;
    std::function<void(const std::string&)> fOnPost;
};

// A layer without a frame that remembers what it was asked to repaint.
class RecordingLayer : public Layer {
public:
    float GetZoom() override { return fZoom; }
    float GetScale() override { return fScale; }
    bool GetZoomLineWeights() override { return fZoomLineWeights; }
    void InvalidateRect(const CRect& r) override { fInvalidated.push_back(r); }
    float fZoom = 1;
    float fScale = 1;
    bool fZoomLineWeights = false;
    std::vector<CRect> fInvalidated;
};

// Logs the path operations it receives.
class PathLog : public IS {
public:
    void BeginPath() override { fOps.push_back("begin"); }
    void ClosePath() override { fOps.push_back("close"); }
    void MoveTo(float x, float y) override { fOps.push_back("move " + Point(x, y)); }
    void LineTo(float x, float y) override { fOps.push_back("line " + Point(x, y)); }
    std::vector<std::string> fOps;

private:
    static std::string Point(float x, float y)
    {
        // The casts cut toward zero, so 10.9 is logged as 10 and -0.5 as 0.
        return std::to_string(int(x)) + "," + std::to_string(int(y));
    }
};

} // namespace shape_test
