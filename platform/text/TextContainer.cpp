/*
 * Stores a container's size and line padding and tells the owning layout manager, if there is one,
 * when either really changes; setting an equal value leaves the layout alone.
 */
#include "platform/text/TextContainer.h"

#include "platform/text/LayoutManager.h"

TextContainer::TextContainer(const GSize& size)
    : fSize(size)
{
}

TextContainer::~TextContainer()
{
    if (fManager)
        fManager->RemoveTextContainer(this);
}

void TextContainer::SetSize(const GSize& size)
{
    if (size == fSize)
        return;
    fSize = size;
    if (fManager)
        fManager->TextContainerChanged(this);
}

void TextContainer::SetLineFragmentPadding(double padding)
{
    if (padding == fPadding)
        return;
    fPadding = padding;
    if (fManager)
        fManager->TextContainerChanged(this);
}
