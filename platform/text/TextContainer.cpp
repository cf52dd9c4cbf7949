#include "platform/text/TextContainer.h"

TextContainer::TextContainer(const GSize& size)
    : fSize(size)
{
}

TextContainer::~TextContainer() { }
void TextContainer::SetSize(const GSize& size)
{
    fSize = size;
}
void TextContainer::SetLineFragmentPadding(double padding)
{
    fPadding = padding;
}
