#pragma once

#include "engine/imaging/ISTypes.h"

#include <vector>

// The graphics context a Quartz imaging system draws on, with the cache of the stroke colour
// last sent to it and the colours saved by the open state brackets.
class QuartzISContext {
public:
    struct StrokeColor {
        float red;
        float green;
        float blue;
        float alpha;
    };
    static constexpr StrokeColor kNoColor {-1, -1, -1, -1};

    explicit QuartzISContext(GraphicsContext& context);

    GraphicsContext& Context() const { return *fContext; }

    // Sends the colour unless it is the one cached.
    void SetStrokeColor(const StrokeColor& color);
    void PushCachedColor();
    // Pops the saved colour into the cache, or empties the cache when none is saved.
    void PopCachedColor();
    const StrokeColor& CachedColor() const { return fCached; }
    size_t SavedCount() const { return fSaved.size(); }

private:
    GraphicsContext* fContext;
    std::vector<StrokeColor> fSaved;
    StrokeColor fCached = kNoColor;
};
