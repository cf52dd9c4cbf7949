#pragma once

#include "platform/graphics/GraphicsGeometry.h"

class LayoutManager;
class QObject;

// A rectangle that a layout manager fills with lines, in text space (points, y down, origin
// at the top left). A width of kTextUnlimited (FLT_MAX) or more lays lines out without
// wrapping; a height of kTextUnlimited takes every line offered.
//
// A container belongs to at most one layout manager at a time; it detaches itself when it is
// destroyed.
class TextContainer {
public:
    explicit TextContainer(const GSize& size = {kTextUnlimited, kTextUnlimited});
    ~TextContainer();
    TextContainer(const TextContainer&) = delete;
    TextContainer& operator=(const TextContainer&) = delete;

    static constexpr double kTextUnlimited = 3.4028234663852886e38;

    GSize Size() const { return fSize; }
    // Invalidates its manager's layout from this container on when the size changes.
    void SetSize(const GSize& size);
    // Blank space at each end of every line (5 by default).
    double LineFragmentPadding() const { return fPadding; }
    void SetLineFragmentPadding(double padding);

    LayoutManager* GetLayoutManager() const { return fManager; }

    // The text view showing this container, if any (not owned).
    QObject* TextView() const { return fTextView; }
    void SetTextView(QObject* view) { fTextView = view; }

private:
    friend class LayoutManager;

    GSize fSize;
    double fPadding = 5;
    LayoutManager* fManager = nullptr;
    QObject* fTextView = nullptr;
};
