/*
 * Gives the text tests a layer whose answers they can set, services that read from that layer, a
 * recorder for notifications, and helpers that build and link texts. The text code asks global
 * services about its layer, so a test keeps a TestServices alive while it works with texts.
 * MakeText then puts a text on a TestLayer, and Chain joins two such texts so that their
 * containers share one layout manager.
 */
#pragma once

#include "engine/actions/RedrawParams.h"
#include "engine/actions/TestPtInAuxiliaryHandleAction.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/shapes/ShapeLayer.h"
#include "engine/text/CQLText.h"
#include "engine/text/DocumentFontTable.h"
#include "engine/text/TextLayerServices.h"
#include "platform/text/FontManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace text_test {

// A layer with the answers a text asks for set by the test.
class TestLayer : public ShapeLayer {
public:
    float GetScale() override { return fScale; }
    float GetZoom() override { return 1; }
    float GetDrawingScale() override { return fScale; }
    // Counts the calls, so a test can tell whether a change asked for a redraw without anything
    // being drawn.
    void InvalidateRect(const CRect&) override { ++fInvalidations; }
    TDynamicArray<CGenericPattern*>* GetPatternList() override { return &fPatterns; }
    double GetUnitConversion(int) override { return 1; }
    bool GetZoomLineWeights() override { return false; }
    bool GetHideLineStyles() override { return false; }

    // Serves as both the scale and the drawing scale, so the two cannot differ in a test.
    float fScale = 1;
    double fUnitsPerPoint = 1;
    bool fTextHidden = false;
    bool fHideClippedBounds = false;
    bool fDrawFlag = true;
    int fInvalidations = 0;
    TDynamicArray<CGenericPattern*> fPatterns;
};

// Gives null for a null surface and for a layer of another class. The services below depend on
// this to fall back to a default.
inline TestLayer* AsTestLayer(CSurfaceManager* surface)
{
    return dynamic_cast<TestLayer*>(surface);
}

// Installs services that answer from TestLayer, and puts the previous ones back.
class TestServices {
public:
    TestServices()
        : fSaved(GetTextLayerServices())
    {
        // Without a TestLayer the answers are 1 unit per point, text not hidden, clipped bounds
        // not hidden and the draw flag on. The lambdas capture nothing and look the layer up on
        // each call, so a change to its fields takes effect at once.
        TextLayerServices s;
        s.fUnitsPerPoint = [](CSurfaceManager* m) {
            return AsTestLayer(m) ? AsTestLayer(m)->fUnitsPerPoint : 1.0;
        };
        s.fIsTextHidden
            = [](CSurfaceManager* m) { return AsTestLayer(m) && AsTestLayer(m)->fTextHidden; };
        s.fIsHideClippedTextBounds = [](CSurfaceManager* m) {
            return AsTestLayer(m) && AsTestLayer(m)->fHideClippedBounds;
        };
        s.fGetDrawFlag
            = [](CSurfaceManager* m) { return !AsTestLayer(m) || AsTestLayer(m)->fDrawFlag; };
        // This service and the next read straight through their argument, so it must not be null.
        s.fRedrawMode = [](const RedrawParams* p) { return p->fMode; };
        s.fQueryPoint = [](const AuxiliaryHandleQueryParams* q) { return q->fPoint; };
        SetTextLayerServices(s);
    }
    ~TestServices()
    {
        SetTextLayerServices(fSaved);
        // The shared font manager and the font table are global as well. Clearing them here keeps
        // the fonts of one test out of the next.
        FontManager::SetShared(nullptr);
        ReleaseDocumentFontTable();
    }
    // A copy would restore the saved services a second time, possibly over ones installed in the
    // meantime.
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

private:
    TextLayerServices fSaved;
};

// Records the text notifications posted with one object.
class TextNotes : public CQLPObserver {
public:
    explicit TextNotes(void* object)
    {
        for (const char* name : {"TextHorizontalAlignmentDidChange",
                 "TextVerticalAlignmentDidChange", "TextSpacingDidChange", "TextFontDidChange",
                 "TextFontNameDidChange", "TextFontSizeDidChange"})
            CQLPNotificationCenter::GetInstance()->AddObserver(this, name, object);
    }
    ~TextNotes() override
    {
        // Needed before the object goes, because the shared centre would otherwise keep a pointer
        // to it.
        CQLPNotificationCenter::GetInstance()->RemoveObserver(this, nullptr, nullptr);
    }
    void ProcessNotification(const char* name, void*, NotificationUserInfo*) override
    {
        names.push_back(name);
    }
    std::vector<std::string> names;
};

inline TextAttributes Attributes(
    double size = 12, const QString& family = QStringLiteral("DejaVu Sans"))
{
    TextAttributes a;
    a.font = Font(family, size);
    return a;
}

// A text of the frame holding the characters, on the layer.
inline std::unique_ptr<CQLText> MakeText(const CoordRect& frame, uint8_t mode, const QString& text,
    CSurfaceManager* layer, const TextAttributes& attributes = Attributes())
{
    // The caller owns the text, and the layer is merely pointed to, so it has to outlive the text.
    // Characters go in at the start, replacing nothing, before the text is put on the layer; for
    // an empty string the storage is left untouched.
    auto shape = std::make_unique<CQLText>(frame, TextParams(), mode);
    if (!text.isEmpty())
        shape->GetTextStorage()->Replace({0, 0}, AttributedString(text, attributes));
    shape->SetSurfaceManager(layer);
    return shape;
}

// Links next after first as a chain does: next's container joins first's layout manager.
inline void Chain(CQLText* first, CQLText* next)
{
    // The links are set in both directions and the container is moved before either text is
    // fitted, so that fitting sees the finished chain. Ownership does not change: the caller still
    // holds both texts.
    first->fNextText = next;
    next->fPrevText = first;
    first->GetLayoutManager()->AddTextContainer(next->GetTextContainer());
    first->FitContainer();
    next->FitContainer();
}

} // namespace text_test
