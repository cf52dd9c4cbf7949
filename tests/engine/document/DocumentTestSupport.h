/*
 * Provides the shared tools of the document tests: a log of notifications, a view that records
 * repaint requests, a stub shape, list helpers and a fixture with a framed document. The fixture
 * makes the frame and attaches the view in SetUp, then closes the document in TearDown while that
 * view still exists. Shapes are made here as raw heap pointers, so a test either hands them to a
 * layer or deletes them itself. PostLog hears posts from its construction to its destruction, so
 * where a test declares it decides what it records.
 */
#pragma once

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace document_test {

// Every name the layers and the document post.
inline const std::vector<const char*>& AllNames()
{
    // Built on the first call and shared afterwards. A PostLog hears just these names, so a name
    // missing here would let a test that expects no posts pass unnoticed.
    static const std::vector<const char*> names {kLayerDidChangeName, kLayerDidChangeScale,
        kLayerSnapDidChange, kLayerSelectionDidChange, kObjectCountDidChange,
        kDBDocumentDidAddLayer, kDBDocumentDidRemoveLayer, kDBDocumentDidMoveLayer,
        kDBDocumentActiveLayerWillChange, kDBDocumentActiveLayerDidChange,
        kDBDocumentDefUnitsDidChange, kDBDocumentColorDidAdd, kDBDocumentColorWillRemove,
        kDBDocumentColorDidChange, kDBDocumentPatternDidAdd, kDBDocumentPatternWillRemove,
        kDBDocumentPatternDidChange, kDocumentAngleSnapDidChange, kDocumentDefAngleUnitsDidChange,
        kDocumentFillModelDidChange, kDocumentFillOpacityDidChange, kDocumentPenFillModelDidChange,
        kDocumentPenOpacityDidChange, kDocumentPenAlignmentDidChange, kDocumentPenEndCap1DidChange,
        kDocumentPenEndCap2DidChange, kDocumentPenEndCap1RatioDidChange,
        kDocumentPenEndCap2RatioDidChange, kDocumentSnapToObjectsDidChange,
        kDocumentSnapToGuidesDidChange, kDocumentSmartSnapDidChange,
        kDocumentShowGridLinesDidChange, kDocumentShowPageBreakDidChange,
        kDocumentShowGuideLinesDidChange, kDocumentHideClippedTextBoundsDidChange,
        kDocumentParallelLineFillModelDidChange, kDocumentParallelLineOpacityDidChange,
        "ShapeLockStatusDidChange"};
    return names;
}

// One post with its info values already taken out. A null previousLayerKey can mean an absent key
// or a key holding null, and hasPrevious tells the two apart; index stays -1 when no index was
// sent.
struct Post {
    std::string name;
    void* object;
    void* layerKey;
    void* previousLayerKey;
    bool hasPrevious;
    int64_t index;
};

// Records every post of the names above, from any sender.
class PostLog : public CQLPObserver {
public:
    PostLog()
    {
        for (const char* name : AllNames())
            SubscribeToNotification(this, name, nullptr);
    }
    // The center was given this object's address, so the log has to unsubscribe before it is gone.
    ~PostLog() override { UnsubscribeFromNotification(this, nullptr, nullptr); }
    void ProcessNotification(const char* name, void* object, NotificationUserInfo* info) override
    {
        Post p {name, object, nullptr, nullptr, false, -1};
        // A post may come without info; the record then keeps its null, false and -1 defaults.
        if (info) {
            if (auto it = info->find(kLayerKey); it != info->end())
                p.layerKey = it->second;
            if (auto it = info->find(kPreviousLayerKey); it != info->end()) {
                p.previousLayerKey = it->second;
                p.hasPrevious = true;
            }
            // The entry holds a pointer to an int64_t, and the number is copied out during the
            // call. A sender that pointed to a narrower integer would be misread here.
            if (auto it = info->find(kIndexKey); it != info->end())
                p.index = *static_cast<int64_t*>(it->second);
        }
        fPosts.push_back(p);
    }
    int Count(const std::string& name) const
    {
        return int(std::count_if(
            fPosts.begin(), fPosts.end(), [&](const Post& p) { return p.name == name; }));
    }
    // Gives the names in order of arrival, repeats included, so a test can compare a whole
    // sequence.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Post& p : fPosts)
            names.push_back(p.name);
        return names;
    }
    void Clear() { fPosts.clear(); }
    std::vector<Post> fPosts;
};

// A view that remembers what it was asked to repaint.
class TestView : public FrameOwnerView {
public:
    CRect GetBounds() const override { return fBounds; }
    // Whole-view requests carry no data and are counted; the rect versions keep each rect in call
    // order.
    void SetNeedsDisplay() override { ++fWholeViews; }
    void SetNeedsDisplayInRect(const CRect& r) override { fRects.push_back(r); }
    void SetSelectionNeedsDisplayInRect(const CRect& r) override { fMarks.push_back(r); }
    void SetSelectionNeedsDisplay() override { ++fWholeViewMarks; }
    CRect fBounds {0, 0, 600, 800};
    int fWholeViews = 0;
    std::vector<CRect> fRects;
    // The repaints of the selection's marks alone.
    int fWholeViewMarks = 0;
    std::vector<CRect> fMarks;
};

// A shape of a chosen type with a few vertices; it can be closed, a container, and counts its
// own deletions.
class TestShape : public CQLShape {
public:
    // The counter that deaths points to must outlive the shape, because the destructor writes
    // through it; null turns counting off.
    explicit TestShape(
        int32_t type = 20, std::vector<CoordPoint> points = {}, int* deaths = nullptr)
        : fDeaths(deaths)
    {
        fShapeType = type;
        for (const CoordPoint& p : points)
            fPoints.emplace_back(p, 129, 0);
        // The extent is the same whatever the points are, so it says nothing about where the
        // vertices lie.
        fExtent = CoordRect(0, 0, 10, 10);
    }
    ~TestShape() override
    {
        if (fDeaths)
            ++*fDeaths;
        // Members are deleted only while fContainer is set. A member that is also in a layer's
        // list must be released there, or it would be deleted twice.
        if (fContainer) {
            for (CQLShape* m : fMembers)
                delete m;
        }
    }
    long GetNumShapePoints() override { return long(fPoints.size()); }
    // Returns an address inside fPoints, which stays good only while that vector does not grow. An
    // index out of range throws from at() instead of reading past the end.
    DBPoint* GetShapeDBPoint(long i) override { return &fPoints.at(size_t(i)); }
    const DBPoint* GetShapeDBPointConst(long i) override { return &fPoints.at(size_t(i)); }
    CoordPoint GetShapePoint(long i) override { return fPoints.at(size_t(i)).GetCoordPoint(); }
    void SetShapePoint(long i, const CoordPoint& p) override
    {
        fPoints.at(size_t(i)).SetCoordPoint(p);
    }
    bool IsClosed() override { return fClosed; }
    bool IsContainer() override { return fContainer; }
    long GetShapeCount() override { return long(fMembers.size()); }
    CQLShape* GetShape(long i) override
    {
        return i >= 0 && size_t(i) < fMembers.size() ? fMembers[size_t(i)] : nullptr;
    }
    // A negative count is taken as 0. Growing adds null members, and shrinking forgets members
    // without deleting them.
    void SetShapeCount(long n) override { fMembers.resize(size_t(std::max(0L, n))); }

    std::vector<DBPoint> fPoints;
    std::vector<CQLShape*> fMembers;
    bool fClosed = false;
    bool fContainer = false;
    int* fDeaths;
};

// Each vertex is given as vertical, then horizontal: NewLine(0, 0, 10, 0) ends at v 10, h 0. The
// caller owns the result until a layer takes it.
inline CQLLineShape* NewLine(float v0, float h0, float v1, float h1)
{
    const CoordPoint a(v0, h0);
    const CoordPoint b(v1, h1);
    return new CQLLineShape(&a, &b, nullptr, 1);
}

// The layer's shapes from back to front, checked against the links both ways.
inline std::vector<CQLShape*> Order(Layer& layer)
{
    std::vector<CQLShape*> forward;
    for (CQLShape* s = layer.GetFirstShape(); s; s = s->fNext)
        forward.push_back(s);
    std::vector<CQLShape*> backward;
    for (CQLShape* s = layer.GetLastShape(); s; s = s->fPrev)
        backward.push_back(s);
    std::reverse(backward.begin(), backward.end());
    // A mismatch is reported but does not stop the test, which still gets the forward order.
    EXPECT_EQ(forward, backward) << "the list's links disagree";
    return forward;
}

// Copies the selection in its own order, which follows the order of selecting and not that of the
// layer's list.
inline std::vector<CQLShape*> Selection(Layer& layer)
{
    return std::vector<CQLShape*>(layer.GetSelection().begin(), layer.GetSelection().end());
}

// A reader-side document with a frame over a recording view; closed at the end.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLaunchScreenValues();
        // The high half of 0x00010001 is one page across, the low half one page down; 28 is the
        // unit resolution.
        fDoc.CreateFrame(DrawingSize {0x00010001, 28}, false, false);
        fDoc.GetFrame()->SetOwnerView(&fView);
    }
    void TearDown() override
    {
        // fView is declared after fDoc and so is destroyed before it. Closing here happens while
        // the view that the frame points to is still alive.
        fDoc.Close();
        // This query is set outside the document, so one installed by a test would otherwise reach
        // the next test.
        SetMeasurementSystemQuery(nullptr);
    }
    Layer* AddLayer(const std::string& name) { return fDoc.AddNewLayer(name, false); }

    CDocument fDoc;
    TestView fView;
};

} // namespace document_test
