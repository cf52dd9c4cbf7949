#pragma once

#include "platform/graphics/GlyphRun.h"
#include "platform/graphics/GraphicsGeometry.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class GraphicsContext;
class TextContainer;
class TextStorage;

// One laid-out line, in its container's space (y down, origin at the top left).
struct LineFragment {
    // The line's full rectangle: the container's width, the line's height.
    GRect rect;
    // The part the glyphs take (after alignment and padding).
    GRect usedRect;
    // The baseline's y.
    double baseline = 0;
    // The characters of the line, its trailing line break included.
    TextRange characters;
};

// One glyph as laid out, in its container's space.
struct LaidGlyph {
    uint32_t glyph = 0;
    // The baseline origin of the glyph.
    GPoint position;
    // The characters the glyph shows (more than one for a ligature or a surrogate pair).
    TextRange characters;
    // The attributes of its first character, its font, and the raw font the glyph id
    // belongs to (a fallback font's for characters the font lacks).
    TextAttributes attributes;
    Font font;
    QRawFont rawFont;
};

// Glyphs of one line that share their attributes, positions in container space.
struct LaidGlyphRun {
    GlyphRun run;
    TextAttributes attributes;
    TextRange characters;
};

// Lays one text storage out across an ordered list of text containers.
//
// Each paragraph is laid out with its own QTextLayout (design metrics, no hinting). Lines go
// to the first container in which their bottom still fits; a line that does not fit moves on
// to the next container and is laid out again at that container's width; the last container
// takes all remaining lines whatever its height. A container too low for any line stays
// empty. Its character range runs from its first line's first character to its last line's
// end; an empty container has an empty range where the next container's text starts.
//
// Layout is done when asked for and kept: an edit of the storage or a change of a container's
// size invalidates it from the changed paragraph (or the first line of that container) on.
// Relaying then breaks lines again only for changed paragraphs and for those that start in
// another container than before or no longer fit in theirs; an unchanged paragraph that only
// moves up or down keeps its lines.
//
// Containers and the storage are not owned. A container moves between managers by adding it
// to another one (which removes it from the first).
class LayoutManager {
public:
    LayoutManager();
    ~LayoutManager();
    LayoutManager(const LayoutManager&) = delete;
    LayoutManager& operator=(const LayoutManager&) = delete;

    // Set by TextStorage::AddLayoutManager.
    TextStorage* GetTextStorage() const { return fStorage; }

    const std::vector<TextContainer*>& TextContainers() const { return fContainers; }
    // Appends a container, taking it from the manager that held it.
    void AddTextContainer(TextContainer* container);
    void InsertTextContainer(TextContainer* container, std::size_t index);
    void RemoveTextContainer(TextContainer* container);
    void RemoveTextContainerAtIndex(std::size_t index);
    // The container's position in the list, or -1.
    int IndexOfTextContainer(const TextContainer* container) const;

    // Lays the text out as far as that container (every container for EnsureLayoutAll).
    void EnsureLayout(const TextContainer* container);
    void EnsureLayoutAll();
    // Marks layout stale from the paragraph holding the first character of range on.
    void InvalidateLayout(TextRange characters);

    // Queries; each lays out as far as the container first. A container of another manager
    // answers empty values.
    TextRange CharacterRange(const TextContainer* container);
    // The union of the used rectangles of the container's lines, (0, 0, 0, 0) for none.
    GRect UsedRect(const TextContainer* container);
    std::vector<LineFragment> LineFragments(const TextContainer* container);
    std::vector<LaidGlyph> Glyphs(const TextContainer* container);
    // The glyph runs of the container, one per line and attribute run, positions in
    // container space.
    std::vector<LaidGlyphRun> GlyphRuns(const TextContainer* container);
    // The same for the lines that reach into the band of container space from top to bottom.
    std::vector<LaidGlyphRun> GlyphRuns(const TextContainer* container, double top, double bottom);

    // The container whose lines hold the character, or null (past the text; the last
    // container holds the end of the text).
    TextContainer* ContainerForCharacter(qsizetype index);
    // The character nearest to point (container space) among the container's lines (the
    // nearest line, then the character under or nearest to x; a line's break is never
    // chosen); fraction, when given, receives how far across that character's width the
    // point lies (0 to 1). The container's range start for a container without lines.
    qsizetype CharacterIndexForPoint(
        const TextContainer* container, const GPoint& point, double* fraction = nullptr);
    // The bounding rectangle of the characters' glyphs within the container.
    GRect BoundingRect(TextRange characters, const TextContainer* container);
    // A caret's rectangle (width 0) before the character at index, in its container.
    GRect CaretRect(qsizetype index, TextContainer** container = nullptr);

    // Draws the container's glyphs (each run in its colour, underlined where asked) with the
    // container's top left at origin of the context's user space, which is taken as text
    // space (y down). The context's fill colour and state are kept. Only the lines that
    // reach into the context's clip are drawn.
    void DrawGlyphs(const TextContainer* container, GraphicsContext& context, const GPoint& origin);

    // Number of paragraph layouts built since construction (for tests and benchmarks of
    // incremental layout).
    std::size_t ParagraphLayoutsBuilt() const;

    // Called by the storage after an edit: range in the new text, delta the change in length.
    void TextStorageEdited(unsigned mask, TextRange range, qsizetype delta);
    // Called by a container of this manager whose size or padding changed.
    void TextContainerChanged(const TextContainer* container);

private:
    friend class TextStorage;
    struct Impl;

    // Forgets all layout (the storage changed).
    void ResetLayout();

    TextStorage* fStorage = nullptr;
    std::vector<TextContainer*> fContainers;
    std::unique_ptr<Impl> fImpl;
};
