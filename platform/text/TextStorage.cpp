/*
 * Each mutator clips its range, changes the string and then reports the edit to Edited, which
 * merges it with the edits still pending. ProcessEditing hands the merged edit to the layout
 * managers and then to the observers, either at once or when the outermost bracket closes. The
 * depth, pending and processing fields decide which of these happens, so the string must not be
 * changed without a call to Edited.
 */
#include "platform/text/TextStorage.h"

#include "platform/text/LayoutManager.h"

#include <algorithm>

TextStorage::TextStorage(const AttributedString& string)
    : fString(string)
{
}

TextStorage::~TextStorage()
{
    for (LayoutManager* manager : fManagers) {
        // The list is being walked, so the link is cut here and not through RemoveLayoutManager,
        // which would erase from it.
        manager->fStorage = nullptr;
        manager->ResetLayout();
    }
}

void TextStorage::BeginEditing()
{
    ++fEditDepth;
}

void TextStorage::EndEditing()
{
    // An EndEditing without a matching BeginEditing is ignored, so the depth cannot go negative.
    if (fEditDepth == 0)
        return;
    // While ProcessEditing is running, its own loop picks up the pending edit; calling it again
    // here would nest the notifications.
    if (--fEditDepth == 0 && fPending && !fProcessing)
        ProcessEditing();
}

void TextStorage::Edited(unsigned mask, TextRange newRange, qsizetype delta)
{
    if (!fPending) {
        fPending = true;
        fEditedMask = mask;
        fEditedRange = newRange;
        fChangeInLength = delta;
    } else {
        // The range gathered so far, moved into the new text, joined with this edit's.
        const qsizetype at = newRange.location;
        // The end of the replaced text before this edit. Inserting 4 characters at 3 gives
        // newRange {3, 4} and delta 4, so replacedEnd is 3.
        const qsizetype replacedEnd = newRange.End() - delta;
        // Maps an index of the old text to the new one: unchanged up to the edit, shifted by delta
        // after it, and moved to the end of the new text when it lay inside the replaced part.
        // With a pending range {2, 3} and that insertion, 2 stays 2 and 5 becomes 9, giving {2,
        // 7}.
        auto move = [&](qsizetype p) {
            if (p <= at)
                return p;
            if (p >= replacedEnd)
                return p + delta;
            return newRange.End();
        };
        const qsizetype start = std::min(move(fEditedRange.location), at);
        const qsizetype end = std::max(move(fEditedRange.End()), newRange.End());
        fEditedMask |= mask;
        fEditedRange = {start, end - start};
        fChangeInLength += delta;
    }
    fEditedRange = fEditedRange.Intersection({0, fString.Length()});
    // Inside a bracket or a running notification the edit only waits.
    if (fEditDepth == 0 && !fProcessing)
        ProcessEditing();
}

void TextStorage::ProcessEditing()
{
    fProcessing = true;
    // Runs until a pass leaves nothing pending, so an observer that edits on every call would keep
    // it going for ever.
    while (fPending) {
        fPending = false;
        // Copied because a callback that edits overwrites the fields.
        const unsigned mask = fEditedMask;
        const TextRange range = fEditedRange;
        const qsizetype delta = fChangeInLength;
        // Fixed directly on the string, before anyone is told, so listeners see the final styles
        // and no further edit is raised.
        fString.FixParagraphStyles(range);
        // Callbacks may add or remove managers, so a copy is walked and each one is looked up
        // again before its call.
        const std::vector<LayoutManager*> managers = fManagers;
        for (LayoutManager* manager : managers) {
            if (std::find(fManagers.begin(), fManagers.end(), manager) != fManagers.end())
                manager->TextStorageEdited(mask, range, delta);
        }
        // Observers may edit again: those edits gather into a new pending set.
        const std::vector<ObserverEntry> observers = fObservers;
        for (const ObserverEntry& entry : observers) {
            const bool present = std::any_of(fObservers.begin(), fObservers.end(),
                [&](const ObserverEntry& e) { return e.id == entry.id; });
            if (present)
                entry.observer(*this);
        }
    }
    fProcessing = false;
}

void TextStorage::ReplaceCharacters(TextRange range, const QString& text)
{
    // Clipping keeps what overlaps the text: {8, 5} in 10 characters becomes {8, 2}, and a
    // location past the end appends. Replacing those 2 with 3 characters reports {8, 3} and a
    // delta of 1.
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, Length());
    const qsizetype end = std::clamp<qsizetype>(range.End(), start, Length());
    fString.ReplaceCharacters({start, end - start}, text);
    Edited(
        kEditedCharacters | kEditedAttributes, {start, text.size()}, text.size() - (end - start));
}

void TextStorage::Replace(TextRange range, const AttributedString& other)
{
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, Length());
    const qsizetype end = std::clamp<qsizetype>(range.End(), start, Length());
    fString.Replace({start, end - start}, other);
    Edited(kEditedCharacters | kEditedAttributes, {start, other.Length()},
        other.Length() - (end - start));
}

void TextStorage::Insert(qsizetype index, const AttributedString& other)
{
    Replace({index, 0}, other);
}

void TextStorage::Append(const AttributedString& other)
{
    Replace({Length(), 0}, other);
}

void TextStorage::DeleteCharacters(TextRange range)
{
    Replace(range, AttributedString());
}

void TextStorage::SetAttributedString(const AttributedString& string)
{
    Replace({0, Length()}, string);
}

void TextStorage::EditAttributes(TextRange range, const std::function<void(TextAttributes&)>& edit)
{
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, Length());
    const qsizetype end = std::clamp<qsizetype>(range.End(), start, Length());
    // Nothing to change, so nobody is notified.
    if (end == start)
        return;
    fString.EditAttributes({start, end - start}, edit);
    Edited(kEditedAttributes, {start, end - start}, 0);
}

void TextStorage::SetAttributes(TextRange range, const TextAttributes& attributes)
{
    // Overwrites the whole attribute set, while the setters below touch one attribute each and
    // keep the rest.
    EditAttributes(range, [&](TextAttributes& a) { a = attributes; });
}

void TextStorage::SetFont(TextRange range, const std::optional<Font>& font)
{
    EditAttributes(range, [&](TextAttributes& a) { a.font = font; });
}

void TextStorage::SetForegroundColor(TextRange range, const std::optional<TextColor>& color)
{
    EditAttributes(range, [&](TextAttributes& a) { a.foregroundColor = color; });
}

void TextStorage::SetUnderlineStyle(TextRange range, int style)
{
    EditAttributes(range, [&](TextAttributes& a) { a.underlineStyle = style; });
}

void TextStorage::SetParagraphStyle(TextRange range, const std::optional<ParagraphStyle>& style)
{
    EditAttributes(range, [&](TextAttributes& a) { a.paragraphStyle = style; });
}

void TextStorage::FixAttributes(TextRange range)
{
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, Length());
    const qsizetype end = std::clamp<qsizetype>(range.End(), start, Length());
    // Paragraph styles spread over whole paragraphs, so the reported range is widened to them.
    if (fString.FixParagraphStyles({start, end - start}))
        Edited(kEditedAttributes, fString.ParagraphRange({start, end - start}), 0);
}

void TextStorage::AddLayoutManager(LayoutManager* manager)
{
    if (!manager || manager->fStorage == this)
        return;
    // A manager serves one storage at a time, so it leaves the old one first.
    if (manager->fStorage)
        manager->fStorage->RemoveLayoutManager(manager);
    fManagers.push_back(manager);
    manager->fStorage = this;
    manager->ResetLayout();
    // Reports the whole text as edited, so the manager starts from the full content.
    manager->TextStorageEdited(kEditedCharacters | kEditedAttributes, {0, Length()}, 0);
}

void TextStorage::RemoveLayoutManager(LayoutManager* manager)
{
    auto it = std::find(fManagers.begin(), fManagers.end(), manager);
    if (it == fManagers.end())
        return;
    fManagers.erase(it);
    manager->fStorage = nullptr;
    manager->ResetLayout();
}

TextStorage::ObserverId TextStorage::AddObserver(Observer observer)
{
    // Identifiers count up and are not reused, so a stale one cannot remove a later observer.
    const ObserverId id = fNextObserver++;
    fObservers.push_back({id, std::move(observer)});
    return id;
}

void TextStorage::RemoveObserver(ObserverId id)
{
    std::erase_if(fObservers, [id](const ObserverEntry& e) { return e.id == id; });
}
