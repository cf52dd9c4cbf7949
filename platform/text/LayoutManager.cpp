#include "platform/text/LayoutManager.h"

struct LayoutManager::Impl { };

LayoutManager::LayoutManager()
    : fImpl(std::make_unique<Impl>())
{
}

LayoutManager::~LayoutManager() { }
void LayoutManager::AddTextContainer(TextContainer*) { }
void LayoutManager::InsertTextContainer(TextContainer*, std::size_t) { }
void LayoutManager::RemoveTextContainer(TextContainer*) { }
void LayoutManager::RemoveTextContainerAtIndex(std::size_t) { }
int LayoutManager::IndexOfTextContainer(const TextContainer*) const
{
    return -1;
}
void LayoutManager::EnsureLayout(const TextContainer*) { }
void LayoutManager::EnsureLayoutAll() { }
void LayoutManager::InvalidateLayout(TextRange) { }
TextRange LayoutManager::CharacterRange(const TextContainer*)
{
    return {};
}
GRect LayoutManager::UsedRect(const TextContainer*)
{
    return {};
}
std::vector<LineFragment> LayoutManager::LineFragments(const TextContainer*)
{
    return {};
}
std::vector<LaidGlyph> LayoutManager::Glyphs(const TextContainer*)
{
    return {};
}
std::vector<LaidGlyphRun> LayoutManager::GlyphRuns(const TextContainer*)
{
    return {};
}
TextContainer* LayoutManager::ContainerForCharacter(qsizetype)
{
    return nullptr;
}
qsizetype LayoutManager::CharacterIndexForPoint(const TextContainer*, const GPoint&, double*)
{
    return 0;
}
GRect LayoutManager::BoundingRect(TextRange, const TextContainer*)
{
    return {};
}
GRect LayoutManager::CaretRect(qsizetype, TextContainer**)
{
    return {};
}
void LayoutManager::DrawGlyphs(const TextContainer*, GraphicsContext&, const GPoint&) { }
std::size_t LayoutManager::ParagraphLayoutsBuilt() const
{
    return 0;
}
void LayoutManager::TextStorageEdited(unsigned, TextRange, qsizetype) { }
void LayoutManager::TextContainerChanged(const TextContainer*) { }
