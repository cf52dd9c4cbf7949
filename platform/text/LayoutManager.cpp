/*
 * Breaks the text of a storage into paragraphs and lines and flows them through a row of
 * containers. Edits only recut the paragraph list and lower the count of valid paragraphs; queries
 * then run LayOut, which works forward from that count, reusing or shifting paragraphs where it
 * can. Build makes the Qt layout of a paragraph, Place breaks it into lines inside containers.
 * Most queries visit lines through ForEachLine, which lays out no further than their container
 * needs, and drawing goes through GlyphRuns.
 */
#include "platform/text/LayoutManager.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/text/FontMetrics.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Widths from here on lay lines out without wrapping (QTextLayout counts in 26.6 fixed
// point and cannot take the unlimited width).
constexpr double kNoWrapWidth = 1e6;

// QTextLayout breaks a word longer than a line in time that grows with the square of the
// word's length; paragraphs with words this long break anywhere instead.
constexpr qsizetype kLongestWord = 1000;

// Counts characters since the last space and stops at the first run of 1001, so a word of exactly
// 1000 still breaks normally.
bool HasLongWord(const QString& text)
{
    qsizetype run = 0;
    for (QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWord)
            return true;
    }
    return false;
}

// AlignAbsolute keeps Qt from swapping left and right in right-to-left text. Natural is treated as
// left, whatever the direction of the text.
Qt::Alignment ToQtAlignment(TextAlignment a)
{
    switch (a) {
    case TextAlignment::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Justified:
        return Qt::AlignJustify;
    case TextAlignment::Left:
    case TextAlignment::Natural:
        break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

} // namespace

struct LayoutManager::Impl {
    // Vertical values are in container coordinates, y down. Character offsets are relative to the
    // paragraph, so an edit further up moves the paragraph's start and leaves its lines alone.
    struct Line {
        int qline = 0;
        int container = 0;
        double top = 0;
        double height = 0;
        double baseline = 0;
        GRect used;
        // Characters relative to the paragraph start, the separator counted in the last line.
        qsizetype start = 0;
        qsizetype length = 0;
    };
    // A null layout means the text must be shaped again by Build; placed being false means only
    // that the lines must be broken again by Place. The start and end positions let LayOut tell
    // whether an earlier placement still holds.
    struct Paragraph {
        qsizetype start = 0;
        // Characters, the separator included.
        qsizetype length = 0;
        // 0, 1 or 2 characters: "ab\r\n" has length 4 and separator 2, and only "ab" reaches the
        // Qt layout.
        qsizetype separator = 0;
        std::unique_ptr<QTextLayout> layout;
        std::vector<Line> lines;
        // Where it was laid out from and to: container and y.
        bool placed = false;
        int startContainer = 0;
        double startY = 0;
        int endContainer = 0;
        double endY = 0;
        double lineHeightMultiple = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
        QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
    };

    explicit Impl(LayoutManager& owner)
        : self(owner)
    {
    }

    void InvalidateFromContainer(int index);
    void Build(Paragraph& p);
    void Place(Paragraph& p, int& container, double& y);
    void LayOut(int throughContainer);
    // Paragraphs with lines in the container: [first, last).
    std::pair<std::size_t, std::size_t> ParagraphsIn(int container);
    template <typename F> void ForEachLine(const TextContainer* container, F&& f);

    LayoutManager& self;
    // Sorted by start and covering the text without gaps, which the binary searches rely on. A
    // text that ends in a separator has one more paragraph of length 0 at its end; an empty text
    // has none.
    std::vector<Paragraph> paragraphs;
    // Paragraphs [0, valid) are laid out where they belong.
    std::size_t valid = 0;
    // Counts runs of Place, not of Build, and is never reset.
    std::size_t built = 0;
};

LayoutManager::LayoutManager()
    : fImpl(std::make_unique<Impl>(*this))
{
}

LayoutManager::~LayoutManager()
{
    // Containers are not owned: they are only detached, so that none keeps a pointer to a
    // destroyed manager.
    for (TextContainer* c : fContainers)
        c->fManager = nullptr;
    if (fStorage)
        fStorage->RemoveLayoutManager(this);
}

// Containers.

void LayoutManager::AddTextContainer(TextContainer* container)
{
    InsertTextContainer(container, fContainers.size());
}

void LayoutManager::InsertTextContainer(TextContainer* container, std::size_t index)
{
    if (!container)
        return;
    // A container belongs to one manager at a time. It may already be in this one, so the index is
    // limited only after the removal: moving the first of three containers to index 3 leaves two,
    // and it goes in at 2.
    if (container->fManager)
        container->fManager->RemoveTextContainer(container);
    index = std::min(index, fContainers.size());
    fContainers.insert(fContainers.begin() + std::ptrdiff_t(index), container);
    container->fManager = this;
    // Starts one container early because the last container keeps all lines that do not fit; once
    // another follows it, those lines must move on.
    fImpl->InvalidateFromContainer(int(index) - 1);
}

void LayoutManager::RemoveTextContainer(TextContainer* container)
{
    const int index = IndexOfTextContainer(container);
    if (index >= 0)
        RemoveTextContainerAtIndex(std::size_t(index));
}

void LayoutManager::RemoveTextContainerAtIndex(std::size_t index)
{
    if (index >= fContainers.size())
        return;
    fContainers[index]->fManager = nullptr;
    fContainers.erase(fContainers.begin() + std::ptrdiff_t(index));
    // The container before the removed one may now be the last and has to take the lines that used
    // to move on.
    fImpl->InvalidateFromContainer(int(index) - 1);
}

int LayoutManager::IndexOfTextContainer(const TextContainer* container) const
{
    auto it = std::find(fContainers.begin(), fContainers.end(), container);
    return it == fContainers.end() ? -1 : int(it - fContainers.begin());
}

void LayoutManager::TextContainerChanged(const TextContainer* container)
{
    // A container that is not in the list gives -1, which is raised to 0 and so invalidates all
    // placed paragraphs.
    fImpl->InvalidateFromContainer(IndexOfTextContainer(container));
}

// Finds the first placed paragraph that reaches the container and marks it and all after it as not
// placed. The Qt layouts are kept, so the next pass breaks lines again without shaping the text
// again.
void LayoutManager::Impl::InvalidateFromContainer(int index)
{
    // Lines in containers from index on (the one before a new container included, since
    // the last container's rest moves on) are laid out again.
    const int from = std::max(0, index);

    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        Paragraph& p = paragraphs[i];
        if (!p.placed)
            continue;
        if (p.endContainer >= from) {
            // The count may only go down here, since an earlier edit can already have lowered it
            // further.
            valid = std::min(valid, i);
            for (std::size_t j = i; j < paragraphs.size(); ++j)
                paragraphs[j].placed = false;
            return;
        }
    }
    valid = std::min(valid, paragraphs.size());
}

// Edits.

void LayoutManager::TextStorageEdited(unsigned, TextRange range, qsizetype delta)
{
    using Paragraph = Impl::Paragraph;
    // Runs after the text has changed: range is in the new text and delta is the change in length.
    // Replacing 2 characters at 10 by 5 gives range 10 to 15 and delta 3, so the old text ended at
    // 15 - 3 = 12. The paragraph list still describes the old text and is patched to match the new
    // one.
    auto& paragraphs = fImpl->paragraphs;
    const qsizetype length = fStorage ? fStorage->Length() : 0;
    if (length == 0) {
        paragraphs.clear();
        fImpl->valid = 0;
        return;
    }
    const AttributedString& text = fStorage->Attributed();
    const QString& chars = text.String();
    const qsizetype oldLength = length - delta;

    // The old paragraphs [first, lastOld) that the edit touches: from the one holding its
    // start (and the one before, whose separator may join the new text) to the one holding
    // its old end, grown until the new text of the region ends a paragraph.
    std::size_t first = 0, lastOld = 0;
    qsizetype regionStart = 0, regionEnd = length;
    if (!paragraphs.empty()) {
        // Finds the last paragraph that starts at or before index, in old text positions.
        auto holding = [&](qsizetype index) {
            auto it = std::upper_bound(paragraphs.begin(), paragraphs.end(), index,
                [](qsizetype i, const Paragraph& p) { return i < p.start; });
            return it == paragraphs.begin() ? std::size_t(0)
                                            : std::size_t(it - paragraphs.begin()) - 1;
        };
        const qsizetype editStart = std::clamp<qsizetype>(range.location, 0, oldLength);
        const qsizetype oldEditEnd
            = std::clamp<qsizetype>(range.End() - delta, editStart, oldLength);
        first = holding(editStart);
        // A line feed inserted right after a carriage return joins it as one separator, which
        // changes the paragraph before the edit.
        if (first > 0 && paragraphs[first].start == editStart)
            --first;
        // One past the last touched paragraph. Deleting the line feed of "ab\ncd" has its old end
        // at 3, where "cd" starts, so both paragraphs are taken and become one.
        lastOld = holding(oldEditEnd) + 1;
        auto oldEnd = [&] {
            const Paragraph& p = paragraphs[lastOld - 1];
            return p.start + p.length;
        };
        regionStart = paragraphs[first].start;
        // From here on the end is a position in the new text: the old end moved by delta.
        regionEnd = oldEnd() + delta;
        while (lastOld < paragraphs.size()) {
            // The region may stop only after a complete separator. A carriage return with a line
            // feed behind it is half of one, and stopping there would split the pair over two
            // paragraphs.
            const bool ends = regionEnd > regionStart && regionEnd <= length
                && IsParagraphSeparator(chars[regionEnd - 1].unicode())
                && !(chars[regionEnd - 1] == u'\r' && regionEnd < length
                    && chars[regionEnd] == u'\n');
            // The empty last paragraph goes with the one before it.
            if (ends && paragraphs[lastOld].length > 0)
                break;
            // Taking the empty last paragraph along matters because Build reads its look from the
            // character before it, which this edit may have changed.
            ++lastOld;
            regionEnd = oldEnd() + delta;
        }
        if (lastOld >= paragraphs.size())
            regionEnd = length;
        regionEnd = std::clamp<qsizetype>(regionEnd, regionStart, length);
    }

    std::vector<Paragraph> fresh;
    // Cuts the region into new paragraphs without layouts. The last paragraph of the text may have
    // no separator, and its count then stays 0.
    for (qsizetype at = regionStart; at < regionEnd;) {
        const qsizetype end = std::min(text.ParagraphEnd(at), regionEnd);
        Paragraph para;
        para.start = at;
        para.length = end - at;
        if (IsParagraphSeparator(chars[end - 1].unicode()))
            para.separator
                = (end - at >= 2 && chars[end - 1] == u'\n' && chars[end - 2] == u'\r') ? 2 : 1;
        fresh.push_back(std::move(para));
        at = end;
    }
    // After a final separator the caret needs a line to stand on: "ab\n" gives one paragraph of
    // length 3 at 0 and an empty one at 3.
    const bool toEnd = paragraphs.empty() || lastOld >= paragraphs.size();
    if (toEnd && IsParagraphSeparator(chars[length - 1].unicode())) {
        Paragraph empty;
        empty.start = length;
        fresh.push_back(std::move(empty));
    }

    const std::size_t removeEnd = paragraphs.empty() ? 0 : lastOld;
    const std::size_t added = fresh.size();
    paragraphs.erase(
        paragraphs.begin() + std::ptrdiff_t(first), paragraphs.begin() + std::ptrdiff_t(removeEnd));
    paragraphs.insert(paragraphs.begin() + std::ptrdiff_t(first),
        std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    // Paragraphs behind the edit keep their layouts and lines; only their start moves by delta.
    for (std::size_t i = first + added; i < paragraphs.size(); ++i)
        paragraphs[i].start += delta;
    // Paragraphs after the new ones are visited again too, but LayOut can then reuse or shift
    // them.
    fImpl->valid = std::min(fImpl->valid, first);
}

// Leaves no paragraphs at all, and LayOut does not make any: text is laid out again only after
// TextStorageEdited has refilled the list.
void LayoutManager::ResetLayout()
{
    fImpl->paragraphs.clear();
    fImpl->valid = 0;
}

// Forces the paragraphs meeting the range to be shaped again while the list itself stays. Later
// paragraphs keep their layouts and are merely checked or shifted by LayOut.
void LayoutManager::InvalidateLayout(TextRange characters)
{
    if (!fStorage)
        return;
    auto& paragraphs = fImpl->paragraphs;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        Impl::Paragraph& p = paragraphs[i];
        // A range at or past the end of the text falls to the last paragraph.
        if (p.start + p.length > characters.location || i + 1 == paragraphs.size()) {
            fImpl->valid = std::min(fImpl->valid, i);
            for (std::size_t j = i; j < paragraphs.size(); ++j) {
                // The first paragraph found is reset even for an empty range. With paragraphs
                // starting at 0, 3 and 7, an empty range at 3 resets just the one at 3.
                if (paragraphs[j].start >= characters.End() && j > i)
                    break;
                paragraphs[j].layout.reset();
                paragraphs[j].placed = false;
            }
            return;
        }
    }
}

// Layout.

void LayoutManager::Impl::Build(Paragraph& p)
{
    // Shapes one paragraph without breaking it into lines, so nothing here depends on a container.
    // The storage must be set.
    const AttributedString& text = self.fStorage->Attributed();
    const qsizetype contentLength = p.length - p.separator;
    const QString content = text.String().mid(p.start, contentLength);
    // An empty paragraph takes the look of its separator, the last one of the character
    // before it.
    const qsizetype styleAt
        = p.length > 0 ? p.start : std::max<qsizetype>(0, std::min(p.start, text.Length()) - 1);
    // The first character decides alignment and line height for the whole paragraph, even if later
    // characters carry another paragraph style.
    const TextAttributes first = text.AttributesAt(styleAt);
    const ParagraphStyle style = first.EffectiveParagraphStyle();
    p.lineHeightMultiple = style.lineHeightMultiple;
    p.alignment = ToQtAlignment(style.alignment);

    auto layout = std::make_unique<QTextLayout>(content, first.EffectiveFont().ToQFont());
    QTextOption option;
    option.setUseDesignMetrics(true);
    p.wrap = HasLongWord(content) ? QTextOption::WrapAnywhere
                                  : QTextOption::WrapAtWordBoundaryOrAnywhere;
    option.setWrapMode(p.wrap);
    option.setAlignment(p.alignment);
    layout->setTextOption(option);
    // Without this Qt drops the shaped text after endLayout, yet glyphs and cursor positions are
    // asked for long afterwards.
    layout->setCacheEnabled(true);
    const std::vector<AttributedString::Run> fonts
        = text.RunsOf(TextAttributeKind::Font, {p.start, contentLength});
    // One font throughout is the layout's own font: no formats needed.
    if (fonts.size() > 1) {
        // Only fonts are handed to Qt, at offsets within the paragraph: a run at 104 in a
        // paragraph starting at 100 gets start 4. Colors and underlines are taken from the text
        // when glyphs are collected and drawn.
        QList<QTextLayout::FormatRange> formats;
        for (const AttributedString::Run& run : fonts) {
            QTextLayout::FormatRange range;
            range.start = int(run.range.location - p.start);
            range.length = int(run.range.length);
            range.format.setFont(run.attributes.EffectiveFont().ToQFont());
            formats.push_back(range);
        }
        layout->setFormats(formats);
    }
    p.layout = std::move(layout);
}

// Breaks the paragraph into lines from the given container and y, and leaves in both the position
// where the next paragraph starts. Needs a layout from Build and at least one container.
void LayoutManager::Impl::Place(Paragraph& p, int& container, double& y)
{
    p.startContainer = container;
    p.startY = y;
    p.lines.clear();
    QTextLayout& layout = *p.layout;
    const int lastContainer = int(self.fContainers.size()) - 1;
    // In a container without a width limit lines only break where the text does, and an
    // alignment has nothing to align to.
    {
        const TextContainer* tc = self.fContainers[std::size_t(container)];
        // Starts from the layout's present option, so the wrap mode and design metrics set by
        // Build are kept.
        QTextOption option = layout.textOption();
        const bool unlimited = tc->Size().width - 2 * tc->LineFragmentPadding() >= kNoWrapWidth;
        option.setAlignment(unlimited ? (Qt::AlignLeft | Qt::AlignAbsolute) : p.alignment);
        layout.setTextOption(option);
    }
    ++built;

    // The padding is taken off both sides: a width of 200 with padding 5 leaves 190. A container
    // narrower than its padding gives 0, never a negative width.
    auto widthOf = [&](int c, double& padding) {
        const TextContainer* tc = self.fContainers[std::size_t(c)];
        padding = tc->LineFragmentPadding();
        const double w = tc->Size().width - 2 * padding;
        return std::clamp(w, 0.0, kNoWrapWidth);
    };
    // A multiple of 0 or less counts as 1.
    const double multiple = p.lineHeightMultiple > 0 ? p.lineHeightMultiple : 1;

    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        double padding = 0;
        double width = widthOf(container, padding);
        line.setLineWidth(width);
        // Ascent and descent are known only once the line has been given its width, since the
        // width decides which characters, and so which fonts, are in it.
        double height = (line.ascent() + line.descent() + line.leading()) * multiple;
        // A line that does not fit moves on, laid out again at the next container's width.
        while (container < lastContainer
            && y + height > self.fContainers[std::size_t(container)]->Size().height) {
            // The last container is never left, so it takes whatever remains, even below its
            // bottom edge. A line taller than each container it meets ends up there as well.
            ++container;
            y = 0;
            width = widthOf(container, padding);
            line.setLineWidth(width);
            height = (line.ascent() + line.descent() + line.leading()) * multiple;
        }
        Line l;
        l.qline = line.lineNumber();
        l.container = container;
        l.top = y;
        l.height = height;
        // Counted up from the bottom, so extra line height goes above the text. With ascent 12,
        // descent 3, no leading and a multiple of 2, the height is 30, the baseline lies at y + 27
        // and the Qt line starts at y + 15.
        l.baseline = y + height - line.descent() - line.leading();
        line.setPosition(QPointF(padding, l.baseline - line.ascent()));
        const QRectF natural = line.naturalTextRect();
        // Widens the text by the padding on both sides: text 40 wide at x 5 with padding 5 gives a
        // rectangle from 0 to 50.
        l.used = {natural.x() - padding, y, natural.width() + 2 * padding, height};
        l.start = line.textStart();
        l.length = line.textLength();
        p.lines.push_back(l);
        y += height;
    }
    layout.endLayout();
    // Qt does not know the separator, so it is added to the last line here. The lines then cover
    // the whole paragraph: "ab\n" has one line of length 3.
    if (!p.lines.empty())
        p.lines.back().length = p.length - p.lines.back().start;
    p.endContainer = container;
    p.endY = y;
    p.placed = true;
}

// Makes paragraphs valid in order until the flow has passed the given container or the text ends.
// A paragraph is always finished once begun, so its lines may reach into later containers.
void LayoutManager::Impl::LayOut(int throughContainer)
{
    if (!self.fStorage || self.fContainers.empty())
        return;

    int container = 0;
    double y = 0;
    // Continues where the last valid paragraph ended, which may be in the middle of a container.
    if (valid > 0) {
        container = paragraphs[valid - 1].endContainer;
        y = paragraphs[valid - 1].endY;
    }
    while (valid < paragraphs.size() && container <= throughContainer) {
        Paragraph& p = paragraphs[valid];
        // How far the paragraph's start has moved since it was last placed; it means something
        // only if placed is set.
        const double dy = y - p.startY;
        const bool last = container + 1 >= int(self.fContainers.size());
        // There are three cases, cheapest first: nothing moved, the whole paragraph moves within
        // its container, or the lines are broken again. A paragraph that ended at 90 in a
        // container 100 high and moves down by 15 would end at 105, so it is placed again unless
        // that container is the last.
        if (p.layout && p.placed && p.startContainer == container && dy == 0) {
            // Unchanged and starting where it did: it lands where it was.
            container = p.endContainer;
            y = p.endY;
        } else if (p.layout && p.placed && p.startContainer == container
            && p.endContainer == container
            && (last || p.endY + dy <= self.fContainers[std::size_t(container)]->Size().height)) {
            // Unchanged, in the same container, only higher or lower: its lines move.
            for (Line& l : p.lines) {
                l.top += dy;
                l.baseline += dy;
                l.used.y += dy;
                // The QTextLine stands for the line inside the layout, so moving it also moves the
                // glyph and cursor positions read later.
                QTextLine line = p.layout->lineAt(l.qline);
                line.setPosition(QPointF(line.position().x(), line.position().y() + dy));
            }
            p.startY = y;
            p.endY += dy;
            y = p.endY;
        } else {
            // A paragraph that only lost its placement still has its layout and skips the shaping.
            if (!p.layout)
                Build(p);
            Place(p, container, y);
        }
        ++valid;
    }
}

void LayoutManager::EnsureLayout(const TextContainer* container)
{
    const int index = IndexOfTextContainer(container);
    if (index >= 0)
        fImpl->LayOut(index);
}

void LayoutManager::EnsureLayoutAll()
{
    // The number of containers is one more than the last index, so the flow never passes it and
    // all paragraphs are laid out.
    fImpl->LayOut(int(fContainers.size()));
}

// Lays out as far as needed, then searches the valid paragraphs by halving, which works because
// container indexes never fall along the text. A paragraph running from container 0 into 1 is in
// the result for both.
std::pair<std::size_t, std::size_t> LayoutManager::Impl::ParagraphsIn(int container)
{
    LayOut(container);
    auto begin = paragraphs.begin();
    auto end = paragraphs.begin() + std::ptrdiff_t(valid);
    auto firstIt = std::partition_point(
        begin, end, [&](const Paragraph& p) { return p.endContainer < container; });
    auto lastIt = std::partition_point(
        firstIt, end, [&](const Paragraph& p) { return p.startContainer <= container; });
    return {std::size_t(firstIt - begin), std::size_t(lastIt - begin)};
}

// Calls f for the container's lines in text order, after laying them out. Nothing is called for a
// container of another manager or without a storage, so callers may leave the text pointer null in
// that case.
template <typename F> void LayoutManager::Impl::ForEachLine(const TextContainer* container, F&& f)
{
    const int index = self.IndexOfTextContainer(container);
    if (index < 0 || !self.fStorage)
        return;
    const auto [first, last] = ParagraphsIn(index);
    for (std::size_t i = first; i < last; ++i) {
        Paragraph& p = paragraphs[i];
        for (const Line& l : p.lines) {
            // A paragraph that spans containers also has lines elsewhere.
            if (l.container == index)
                f(p, l);
        }
    }
}

// Runs from the start of the container's first line to the end of its last one, separators
// included.
TextRange LayoutManager::CharacterRange(const TextContainer* container)
{
    const int index = IndexOfTextContainer(container);
    if (index < 0 || !fStorage)
        return {};
    qsizetype start = -1, end = -1;
    fImpl->ForEachLine(container, [&](const Impl::Paragraph& p, const Impl::Line& l) {
        if (start < 0)
            start = p.start + l.start;
        end = p.start + l.start + l.length;
    });
    if (start >= 0)
        return {start, end - start};
    // No lines: an empty range where the following text starts.
    const auto& paragraphs = fImpl->paragraphs;
    qsizetype at = fStorage->Length();
    // A container can stay empty while a later one has lines, when it was too low for the line
    // that reached it; the first line beyond it gives the position.
    for (std::size_t i = 0; i < fImpl->valid; ++i) {
        for (const Impl::Line& l : paragraphs[i].lines) {
            if (l.container > index) {
                at = paragraphs[i].start + l.start;
                return {at, 0};
            }
        }
    }
    if (fImpl->valid < paragraphs.size())
        at = paragraphs[fImpl->valid].start;
    return {at, 0};
}

GRect LayoutManager::UsedRect(const TextContainer* container)
{
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    fImpl->ForEachLine(container, [&](const Impl::Paragraph&, const Impl::Line& l) {
        // The first line sets the bounds outright, so that the origin is not drawn into the union.
        if (!any) {
            x0 = l.used.x, y0 = l.used.y, x1 = l.used.x + l.used.width,
            y1 = l.used.y + l.used.height;
            any = true;
        } else {
            x0 = std::min(x0, l.used.x);
            y0 = std::min(y0, l.used.y);
            x1 = std::max(x1, l.used.x + l.used.width);
            y1 = std::max(y1, l.used.y + l.used.height);
        }
    });
    if (!any)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<LineFragment> LayoutManager::LineFragments(const TextContainer* container)
{
    std::vector<LineFragment> out;
    fImpl->ForEachLine(container, [&](const Impl::Paragraph& p, const Impl::Line& l) {
        LineFragment f;
        // Spans the full container width, while the used rectangle covers only the text and its
        // padding.
        f.rect = {0, l.top, container->Size().width, l.height};
        f.usedRect = l.used;
        f.baseline = l.baseline;
        f.characters = {p.start + l.start, l.length};
        out.push_back(f);
    });
    return out;
}

std::vector<LaidGlyphRun> LayoutManager::GlyphRuns(const TextContainer* container)
{
    // Infinite bounds let every line through the check for visible lines.
    const double infinity = std::numeric_limits<double>::infinity();
    return GlyphRuns(container, -infinity, infinity);
}

std::vector<LaidGlyphRun> LayoutManager::GlyphRuns(
    const TextContainer* container, double top, double bottom)
{
    std::vector<LaidGlyphRun> out;
    const AttributedString* text = fStorage ? &fStorage->Attributed() : nullptr;
    fImpl->ForEachLine(container, [&](const Impl::Paragraph& p, const Impl::Line& l) {
        // Glyphs may reach out of their line's box: a line's height of slack either side.
        if (l.top + 2 * l.height < top || l.top - l.height > bottom)
            return;
        // The separator is not part of the Qt layout and has no glyphs, so a line holding nothing
        // else is left out.
        const qsizetype contentEnd = p.start + p.length - p.separator;
        const qsizetype lineEnd = std::min(p.start + l.start + l.length, contentEnd);
        const TextRange lineRange {p.start + l.start, lineEnd - (p.start + l.start)};
        if (lineRange.IsEmpty())
            return;
        const QTextLine line = p.layout->lineAt(l.qline);
        // Splitting by attributes gives each result a single color, font and underline style.
        for (const AttributedString::Run& run : text->Runs(lineRange)) {
            // Qt counts from the paragraph start. One attribute run can give several glyph runs,
            // for instance where another font supplies missing characters.
            const QList<QGlyphRun> runs
                = line.glyphRuns(int(run.range.location - p.start), int(run.range.length));
            for (const QGlyphRun& g : runs) {
                LaidGlyphRun laid;
                // The font Qt really used, which may differ from the one in the attributes; glyph
                // indexes are valid only in this font.
                laid.run.font = g.rawFont();
                const QList<quint32> glyphs = g.glyphIndexes();
                // Already in container coordinates, because Place positioned the lines there.
                const QList<QPointF> positions = g.positions();
                laid.run.glyphs.assign(glyphs.begin(), glyphs.end());
                laid.run.positions.reserve(std::size_t(positions.size()));
                for (const QPointF& pt : positions)
                    laid.run.positions.push_back({pt.x(), pt.y()});
                // Text and range are those of the whole attribute run, so they repeat if it gives
                // several glyph runs.
                laid.run.text = text->String().mid(run.range.location, run.range.length);
                laid.attributes = run.attributes;
                laid.characters = run.range;
                if (!laid.run.glyphs.empty())
                    out.push_back(std::move(laid));
            }
        }
    });
    return out;
}

// Lists glyphs one by one, grouped by grapheme cluster: a letter with a combining accent is one
// range of two characters, and each of its glyphs carries that range and the attributes of the
// first character.
std::vector<LaidGlyph> LayoutManager::Glyphs(const TextContainer* container)
{
    std::vector<LaidGlyph> out;
    const AttributedString* text = fStorage ? &fStorage->Attributed() : nullptr;
    fImpl->ForEachLine(container, [&](const Impl::Paragraph& p, const Impl::Line& l) {
        const qsizetype contentEnd = p.start + p.length - p.separator;
        const qsizetype lineStart = p.start + l.start;
        const qsizetype lineEnd = std::min(lineStart + l.length, contentEnd);
        if (lineEnd <= lineStart)
            return;
        const QTextLine line = p.layout->lineAt(l.qline);
        const QString& string = text->String();
        QTextBoundaryFinder clusters(
            QTextBoundaryFinder::Grapheme, string.constData() + p.start, p.length - p.separator);
        // The finder covers the whole paragraph, so it is moved to the start of this line first.
        clusters.setPosition(int(lineStart - p.start));
        qsizetype at = lineStart;
        while (at < lineEnd) {
            qsizetype next = clusters.toNextBoundary();
            // A negative answer means there is no further boundary, and the rest of the line is
            // one cluster.
            next = next < 0 ? lineEnd : std::min(lineEnd, p.start + next);
            // Moves on by at least one character, or the loop would not end.
            if (next <= at)
                next = at + 1;
            const TextRange chars {at, next - at};
            const TextAttributes attributes = text->AttributesAt(at);
            for (const QGlyphRun& g : line.glyphRuns(int(at - p.start), int(chars.length))) {
                const QList<quint32> glyphs = g.glyphIndexes();
                const QList<QPointF> positions = g.positions();
                for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                    LaidGlyph glyph;
                    glyph.glyph = glyphs[i];
                    glyph.position = {positions[i].x(), positions[i].y()};
                    glyph.characters = chars;
                    glyph.attributes = attributes;
                    glyph.font = attributes.EffectiveFont();
                    glyph.rawFont = g.rawFont();
                    out.push_back(std::move(glyph));
                }
            }
            at = next;
        }
    });
    return out;
}

// An index equal to the text length is allowed and gives the container of the last line. Lays out
// the whole text, since the index may be anywhere.
TextContainer* LayoutManager::ContainerForCharacter(qsizetype index)
{
    if (!fStorage || fContainers.empty() || index < 0)
        return nullptr;
    const qsizetype length = fStorage->Length();
    if (index > length)
        return nullptr;
    EnsureLayoutAll();
    const auto& paragraphs = fImpl->paragraphs;
    if (paragraphs.empty())
        return fContainers.front();
    auto it = std::upper_bound(paragraphs.begin(), paragraphs.end(), index,
        [](qsizetype i, const Impl::Paragraph& p) { return i < p.start; });
    const Impl::Paragraph& p = it == paragraphs.begin() ? paragraphs.front() : *(it - 1);
    for (const Impl::Line& l : p.lines) {
        // Takes the first line that ends after index. At the end of the text no line does, and the
        // last line's container is used below.
        if (index < p.start + l.start + l.length)
            return fContainers[std::size_t(l.container)];
    }
    return p.lines.empty() ? fContainers.back()
                           : fContainers[std::size_t(p.lines.back().container)];
}

// Picks the line nearest in height, then the character under x in it. The fraction is 0 unless a
// character with some width is found.
qsizetype LayoutManager::CharacterIndexForPoint(
    const TextContainer* container, const GPoint& point, double* fraction)
{
    if (fraction)
        *fraction = 0;
    const Impl::Paragraph* best = nullptr;
    const Impl::Line* bestLine = nullptr;
    double bestDistance = 0;
    fImpl->ForEachLine(container, [&](const Impl::Paragraph& p, const Impl::Line& l) {
        double d = 0;
        if (point.y < l.top)
            d = l.top - point.y;
        else if (point.y > l.top + l.height)
            d = point.y - (l.top + l.height);
        // The strict comparison keeps the earlier line on a tie: with lines from 0 to 15 and 15 to
        // 30, a point at y 15 belongs to the first.
        if (!bestLine || d < bestDistance) {
            best = &p;
            bestLine = &l;
            bestDistance = d;
        }
    });
    if (!bestLine)
        return CharacterRange(container).location;
    const QTextLine line = best->layout->lineAt(bestLine->qline);
    const qsizetype contentEnd = best->length - best->separator;
    const qsizetype lineEnd = std::min(bestLine->start + bestLine->length, contentEnd);
    int cursor = line.xToCursor(point.x, QTextLine::CursorOnCharacter);
    // A point past either end of the line gives its first or last character, never the separator.
    qsizetype index
        = std::clamp<qsizetype>(cursor, bestLine->start, std::max(bestLine->start, lineEnd - 1));
    if (lineEnd <= bestLine->start) {
        index = bestLine->start;
    } else if (fraction) {
        // In right-to-left text the right value is the smaller one, so the fraction is measured
        // from the visible left edge either way: edges at 10 and 18 with x 14 give 0.5.
        const double left = line.cursorToX(int(index));
        const double right = line.cursorToX(int(index + 1));
        const double width = right - left;
        if (width != 0)
            *fraction = std::clamp((point.x - std::min(left, right)) / std::fabs(width), 0.0, 1.0);
    }
    return best->start + index;
}

// Joins the parts of the range on each line, at full line height rather than the height of the
// glyphs. Covers only lines in this container; an empty range gives an empty rectangle.
GRect LayoutManager::BoundingRect(TextRange characters, const TextContainer* container)
{
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    fImpl->ForEachLine(container, [&](const Impl::Paragraph& p, const Impl::Line& l) {
        const TextRange lineRange {p.start + l.start, l.length};
        const TextRange part = lineRange.Intersection(characters);
        if (part.IsEmpty())
            return;
        const QTextLine line = p.layout->lineAt(l.qline);
        const qsizetype contentEnd = p.start + p.length - p.separator;
        const double a = line.cursorToX(int(part.location - p.start));
        // The end is held at the content's end, as the separator takes no width.
        const double b = line.cursorToX(int(std::min(part.End(), contentEnd) - p.start));
        const double left = std::min(a, b), right = std::max(a, b);
        if (!any) {
            x0 = left, x1 = right, y0 = l.top, y1 = l.top + l.height;
            any = true;
        } else {
            x0 = std::min(x0, left);
            x1 = std::max(x1, right);
            y0 = std::min(y0, l.top);
            y1 = std::max(y1, l.top + l.height);
        }
    });
    if (!any)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Answers a rectangle of width 0 at the height of the caret's line. The out parameter is cleared
// first, so it is null whenever the index is refused.
GRect LayoutManager::CaretRect(qsizetype index, TextContainer** containerOut)
{
    if (containerOut)
        *containerOut = nullptr;
    if (!fStorage || fContainers.empty() || index < 0 || index > fStorage->Length())
        return {};
    fImpl->LayOut(int(fContainers.size()));
    const auto& paragraphs = fImpl->paragraphs;
    // Without text there is no line to take a height from, so the height is 0.
    if (paragraphs.empty()) {
        if (containerOut)
            *containerOut = fContainers.front();
        return {fContainers.front()->LineFragmentPadding(), 0, 0, 0};
    }
    auto it = std::upper_bound(paragraphs.begin(), paragraphs.end(), index,
        [](qsizetype i, const Impl::Paragraph& p) { return i < p.start; });
    const Impl::Paragraph& p = it == paragraphs.begin() ? paragraphs.front() : *(it - 1);
    if (p.lines.empty())
        return {};
    // A caret in front of the separator and one inside it both stand at the end of the content.
    const qsizetype local = std::min(index - p.start, p.length - p.separator);
    const Impl::Line* line = &p.lines.back();
    for (const Impl::Line& l : p.lines) {
        // At a soft break the caret belongs to the lower line: with lines from 0 to 5 and 5 to 9,
        // position 5 fails for the first and matches the second. Position 9, the end of the
        // content, matches none and keeps the last line.
        if (local < l.start + l.length && local < p.length - p.separator) {
            line = &l;
            break;
        }
    }
    if (containerOut)
        *containerOut = fContainers[std::size_t(line->container)];
    const QTextLine q = p.layout->lineAt(line->qline);
    return {q.cursorToX(int(local)), line->top, 0, line->height};
}

void LayoutManager::DrawGlyphs(
    const TextContainer* container, GraphicsContext& context, const GPoint& origin)
{
    // The clip's bounds in text space: a long text draws the lines in view only.
    double top = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    const GraphicsState& state = context.CurrentState();
    if (state.clip && state.ctm.IsInvertible()) {
        // Intersecting bounding boxes can only overstate the visible area, so no line in view is
        // dropped.
        QRectF bounds = state.clip->path.boundingRect();
        for (const ClipNode* node = state.clip->parent.get(); node; node = node->parent.get())
            bounds = bounds.intersected(node->path.boundingRect());
        const GRect visible = state.ctm.Inverted().MapRect(
            {bounds.x(), bounds.y(), bounds.width(), bounds.height()});
        // Glyph positions do not include the origin, so it is taken off: a visible top of 500 with
        // an origin at 100 becomes 400.
        top = visible.MinY() - origin.y;
        bottom = visible.MaxY() - origin.y;
    }
    const std::vector<LaidGlyphRun> runs = GlyphRuns(container, top, bottom);
    if (runs.empty())
        return;
    // The translation and the fill colors set below are undone by the restore at the end.
    context.SaveGState();
    context.TranslateCTM(origin.x, origin.y);
    for (const LaidGlyphRun& laid : runs) {
        const TextColor c = laid.attributes.EffectiveColor();
        context.SetRGBFillColor(c.red, c.green, c.blue, c.alpha);
        context.DrawGlyphRun(laid.run);
        if (laid.attributes.underlineStyle != 0 && !laid.run.positions.empty()) {
            // Uses the font of the attributes, not the one that supplied the glyphs, so the
            // underline keeps its height and thickness where Qt switches fonts within a run.
            const FontMetrics m = FontMetrics::For(laid.attributes.EffectiveFont());
            double left = laid.run.positions.front().x, right = left;
            const QList<QPointF> advances = laid.run.font.advancesForGlyphIndexes(
                QList<quint32>(laid.run.glyphs.begin(), laid.run.glyphs.end()));
            // Goes through all glyphs because those of right-to-left text need not come in order
            // from left to right.
            for (std::size_t i = 0; i < laid.run.positions.size(); ++i) {
                const double x = laid.run.positions[i].x;
                const double adv = qsizetype(i) < advances.size() ? advances[qsizetype(i)].x() : 0;
                left = std::min(left, x);
                right = std::max(right, x + adv);
            }
            const double thickness = m.lineThickness > 0 ? m.lineThickness : 1;
            // Glyph positions lie on the baseline and the rectangle is centered on the underline:
            // baseline 27, position 2 and thickness 1 fill 28.5 to 29.5.
            const double y = laid.run.positions.front().y + m.underlinePosition;
            context.FillRect({left, y - thickness / 2, right - left, thickness});
        }
    }
    context.RestoreGState();
}

// Paragraphs that LayOut reuses or merely shifts do not raise this number, so its growth shows how
// many had their lines broken again.
std::size_t LayoutManager::ParagraphLayoutsBuilt() const
{
    return fImpl->built;
}
