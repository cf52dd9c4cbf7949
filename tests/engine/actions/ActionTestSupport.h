#pragma once

#include "engine/actions/RedrawParams.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/document/Layer.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLShape.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace action_test {

// What the shapes were asked to draw, in order, with the draw mode.
struct DrawLog {
    std::vector<std::pair<CQLShape*, int>> fDrawn;
    std::vector<CQLShape*> fHighlighted;
    bool Drew(CQLShape* s) const
    {
        for (const auto& d : fDrawn)
            if (d.first == s)
                return true;
        return false;
    }
};

// A box: its extents are its rectangle, it is hit on its outline (or anywhere inside when
// filled), its handles are its four corners, and it logs what it draws.
class BoxShape : public CQLShape {
public:
    BoxShape(const CoordRect& r, DrawLog* log = nullptr, int32_t type = 9)
        : fLog(log)
    {
        fShapeType = type;
        fExtent = r;
    }
    void RecalcExtents() override { ++fRecalcs; }
    CoordRect GetRedrawBounds() override { return fExtent; }
    void Redraw(IS*, ApplyParams*, RedrawParams* params) override
    {
        if (fLog)
            fLog->fDrawn.emplace_back(this, params ? params->fMode : -1);
        if (fOnRedraw)
            fOnRedraw();
    }
    bool HitTest(const CoordPoint& p, ApplyParams*) override
    {
        const CoordRect& r = fExtent;
        if (!PtInCoordRect(p, r))
            return false;
        if (fFilled)
            return true;
        return p.v - r.top < 0.5f || r.bottom - p.v < 0.5f || p.h - r.left < 0.5f
            || r.right - p.h < 0.5f;
    }
    long GetNumShapePoints() override { return 2; }
    CoordPoint GetShapePoint(long i) override
    {
        return i == 0 ? fExtent.TopLeft() : fExtent.BottomRight();
    }
    bool EnumerateHandles(
        HandleCallback callback, void* context, EnumeratedHandle* out, long extra) override
    {
        fLastHandleExtra = extra;
        const int n = fHandles.empty() ? 4 : int(fHandles.size());
        for (int i = 0; i < n; ++i) {
            const CoordPoint p = fHandles.empty() ? GetRectCorner(fExtent, i) : fHandles[size_t(i)];
            if (callback(p, fHandleKind, context, extra)) {
                if (out) {
                    out->fHandle = int16_t(i + 1);
                    out->fIsVertex = 1;
                    out->fPoint = p;
                    out->fSecondNumber = 7;
                }
                return true;
            }
        }
        return false;
    }
    void DrawHighlight(IS*) override
    {
        if (fLog)
            fLog->fHighlighted.push_back(this);
    }
    CoordRect GetHighlightRect() override { return fHighlight; }
    CoordPoint GetRotationCenter() override
    {
        return CoordPoint((fExtent.top + fExtent.bottom) / 2, (fExtent.left + fExtent.right) / 2);
    }
    bool SelectsByExtents() override
    {
        const bool label = IsValueKind(fShapeType) || fShapeType == kDimensionTextKind;
        return label && !IsLabelShown(fLabelFlags);
    }

    DrawLog* fLog;
    int fRecalcs = 0;
    bool fFilled = false;
    int fHandleKind = 0;
    long fLastHandleExtra = 0;
    std::vector<CoordPoint> fHandles; // the corners when empty
    CoordRect fHighlight;
    std::function<void()> fOnRedraw;
    // Annotation shapes.
    uint16_t fLabelFlags = 0;
    CQLShape* fPartner = nullptr; // a text's owner, a line's text, a value's measured shape
};

// A container that draws its members.
class BoxGroup : public BoxShape {
public:
    BoxGroup(DrawLog* log, int32_t type = kGroupKind)
        : BoxShape(CoordRect(), log, type)
    {
    }
    bool IsContainer() override { return true; }
    long GetShapeCount() override { return long(fMembers.size()); }
    CQLShape* GetShape(long i) override
    {
        return i >= 0 && size_t(i) < fMembers.size() ? fMembers[size_t(i)] : nullptr;
    }
    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override
    {
        BoxShape::Redraw(is, action, params);
        for (CQLShape* m : fMembers)
            m->Redraw(is, action, params);
    }
    void Add(BoxShape* member)
    {
        fMembers.push_back(member);
        member->SetOwner(this);
        if (fMembers.size() == 1)
            fExtent = member->fExtent;
        else
            fExtent.Union(member->fExtent);
    }
    std::vector<CQLShape*> fMembers;
};

// A layer that answers a zoom and scale of its own and remembers what it was asked to repaint.
class TestLayer : public Layer {
public:
    TestLayer() { fFlags = kVisibleFlag | kNormalFlag | kActiveFlag; }
    float GetZoom() override { return fZoom; }
    float GetScale() override { return fScale; }
    bool GetZoomLineWeights() override { return fZoomLineWeights; }
    void InvalidateRect(const CRect& r) override { fInvalidated.push_back(r); }
    bool IsTextHidden() override { return fHideText; }

    // Shapes are kept by the test; the layer lists them in order, back to front.
    template <class S, class... Args> S* Make(Args&&... args)
    {
        auto shape = std::make_unique<S>(std::forward<Args>(args)...);
        S* raw = shape.get();
        fOwned.push_back(std::move(shape));
        AppendShape(raw);
        return raw;
    }
    // A member of a group: kept by the test, listed right after its group.
    BoxShape* MakeMember(BoxGroup* group, const CoordRect& r, DrawLog* log, int32_t type = 9)
    {
        BoxShape* member = Make<BoxShape>(r, log, type);
        group->Add(member);
        return member;
    }

    float fZoom = 1;
    float fScale = 1;
    bool fZoomLineWeights = false;
    bool fHideText = false;
    std::vector<CRect> fInvalidated;
    std::vector<std::unique_ptr<CQLShape>> fOwned;
};

// Installs the annotation answers of the box shapes for one test.
class AnnotationAnswers {
public:
    AnnotationAnswers()
    {
        ValueShapeQueries q;
        q.fDimFlags = [](CQLShape* s) -> uint16_t {
            auto* b = dynamic_cast<BoxShape*>(s);
            return b ? b->fLabelFlags : 0;
        };
        q.fMeasuredShape = [](CQLShape* s) -> CQLShape* {
            auto* b = dynamic_cast<BoxShape*>(s);
            return b && IsValueKind(b->fShapeType) ? b->fPartner : nullptr;
        };
        q.fStringTarget = [](CQLShape* s) -> CQLShape* {
            auto* b = dynamic_cast<BoxShape*>(s);
            return b && b->fShapeType == kDimensionTextKind ? b->fPartner : nullptr;
        };
        SetValueShapeQueries(q);
        SetDimensionLineTextQuery([](CQLShape* s) -> CQLShape* {
            auto* b = dynamic_cast<BoxShape*>(s);
            return b ? b->fPartner : nullptr;
        });
    }
    ~AnnotationAnswers()
    {
        SetValueShapeQueries(ValueShapeQueries());
        SetDimensionLineTextQuery(nullptr);
    }
};

inline std::vector<CQLShape*> Selection(Layer& layer)
{
    return std::vector<CQLShape*>(layer.GetSelection().begin(), layer.GetSelection().end());
}

} // namespace action_test
