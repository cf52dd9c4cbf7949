/*
 * Keeps laid-out texts ready so that redrawing an unchanged dimension needs no new layout. The
 * cache looks for a layout with equal text, font and colour, and otherwise refills a slot through
 * Set, which replaces the storage's attributed string.
 */
#include "engine/dimensions/DimensionTextLayout.h"

#include "platform/text/AttributedString.h"

DimensionTextLayout::DimensionTextLayout()
    : fStorage(std::make_unique<TextStorage>())
    , fManager(std::make_unique<LayoutManager>())
    , fContainer(std::make_unique<TextContainer>())
{
    // With no padding, the text starts exactly at the origin passed to Draw.
    fContainer->SetLineFragmentPadding(0);
    fManager->AddTextContainer(fContainer.get());
    fStorage->AddLayoutManager(fManager.get());
}

DimensionTextLayout::~DimensionTextLayout()
{
    // The manager lets go of its container and its storage.
    fManager.reset();
}

bool DimensionTextLayout::Matches(
    const QString& text, const Font& font, const TextColor& color) const
{
    return fValid && fText == text && fFont == font && fColor == color;
}

void DimensionTextLayout::Set(const QString& text, const Font& font, const TextColor& color)
{
    if (Matches(text, font, color))
        return;
    TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = color;
    fStorage->SetAttributedString(AttributedString(text, attributes));
    fText = text;
    fFont = font;
    fColor = color;
    fValid = true;
    ++fBuilds;
}

void DimensionTextLayout::Draw(GraphicsContext& context, const GPoint& origin)
{
    if (!fValid || fText.isEmpty())
        return;
    fManager->DrawGlyphs(fContainer.get(), context, origin);
}

DimensionTextLayout& DimensionTextLayoutCache::LayoutFor(
    const QString& text, const Font& font, const TextColor& color)
{
    for (auto& layout : fLayouts) {
        if (layout && layout->Matches(text, font, color))
            return *layout;
    }
    // Slots are refilled in turn, whether or not they were used recently. A fifth different text
    // overwrites the first, so a returned reference holds its text only until its slot comes round
    // again.
    auto& slot = fLayouts[fNext];
    fNext = (fNext + 1) % kSlots;
    if (!slot)
        slot = std::make_unique<DimensionTextLayout>();
    slot->Set(text, font, color);
    return *slot;
}
