/*
 * Keeps repeated stroke colours from reaching the context.
 */
#include "engine/imaging/QuartzISContext.h"

#include "platform/graphics/GraphicsContext.h"

QuartzISContext::QuartzISContext(GraphicsContext& context)
    : fContext(&context)
{
    fSaved.reserve(8);
}

void QuartzISContext::SetStrokeColor(const StrokeColor& c)
{
    if (c.red == fCached.red && c.green == fCached.green && c.blue == fCached.blue
        && c.alpha == fCached.alpha)
        return;
    fCached = c;
    fContext->SetRGBStrokeColor(c.red, c.green, c.blue, c.alpha);
}

void QuartzISContext::PushCachedColor()
{
    // Only the cache is saved here, so pushes and pops must pair with the context's own state save
    // and restore, or the cache stops matching what the context holds.
    fSaved.push_back(fCached);
}

void QuartzISContext::PopCachedColor()
{
    if (fSaved.empty()) {
        fCached = kNoColor;
        return;
    }
    fCached = fSaved.back();
    fSaved.pop_back();
}
