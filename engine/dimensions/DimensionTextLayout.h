#pragma once

#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QString>

#include <memory>

class GraphicsContext;

// One laid-out dimension text: a text storage with a font and a colour, laid out on one line
// in an unlimited container without padding. Setting the same text, font and colour again
// keeps the layout.
class DimensionTextLayout {
public:
    DimensionTextLayout();
    ~DimensionTextLayout();

    bool Matches(const QString& text, const Font& font, const TextColor& color) const;
    void Set(const QString& text, const Font& font, const TextColor& color);
    // The container's top left at origin in the context's user space.
    void Draw(GraphicsContext& context, const GPoint& origin);
    // Layouts built since construction, for tests of the cache.
    int BuildCount() const { return fBuilds; }

    DimensionTextLayout(const DimensionTextLayout&) = delete;
    DimensionTextLayout& operator=(const DimensionTextLayout&) = delete;

private:
    std::unique_ptr<TextStorage> fStorage;
    std::unique_ptr<LayoutManager> fManager;
    std::unique_ptr<TextContainer> fContainer;
    QString fText;
    Font fFont;
    TextColor fColor;
    bool fValid = false;
    int fBuilds = 0;
};

// A few layouts kept by one dimension: its value and tolerance texts and its mark.
class DimensionTextLayoutCache {
public:
    static constexpr int kSlots = 4;
    // The layout holding that text, set up anew in the oldest slot when none does.
    DimensionTextLayout& LayoutFor(const QString& text, const Font& font, const TextColor& color);

private:
    std::unique_ptr<DimensionTextLayout> fLayouts[kSlots];
    int fNext = 0;
};
