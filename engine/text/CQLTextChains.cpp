/*
 * Links text shapes into chains, cuts chains apart and changes the case of the characters a text
 * shows. Linking and cutting both move the containers to the other layout manager first, then the
 * characters between the storages, and only with the new links in place refit the containers,
 * because a container's size depends on whether a next text exists. Case changes go to the chain's
 * shared storage, limited to the range of the text's own container, and then refit the frame.
 */
#include "engine/text/CQLText.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <unordered_set>

namespace {

constexpr const char* kVerticalAlignmentDidChange = "TextVerticalAlignmentDidChange";

// Follows the links from text on, stopping on a loop.
template <typename F> void ForChain(CQLText* text, F visit)
{
    // The set ends the walk at the first text met twice: links running A, B, A visit A and B once
    // each.
    std::unordered_set<CQLText*> seen;
    for (CQLText* t = text; t && seen.insert(t).second; t = t->fNextText)
        visit(t);
}

// A letter or digit after any character other than an apostrophe starts a word, so "don't STOP"
// becomes "Don't Stop". Each character is replaced by one character, so the length stays the same.
QString Capitalized(const QString& s)
{
    QString out = s;
    bool wordStart = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c.isLetterOrNumber()) {
            out[i] = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            wordStart = !(c == QChar('\'') || c == QChar(0x2019));
        }
    }
    return out;
}

} // namespace

// Returns the text itself when it has no previous one. The set keeps a loop in the back links from
// running forever.
CQLText* CQLText::GetFirstLinkedText()
{
    std::unordered_set<CQLText*> seen {this};
    CQLText* first = this;
    while (first->fPrevText && seen.insert(first->fPrevText).second)
        first = first->fPrevText;
    return first;
}

void CQLText::MoveContainersToLayoutManager(CQLText* text, LayoutManager* manager)
{
    if (!manager)
        return;
    ForChain(text, [manager](CQLText* t) {
        if (TextContainer* c = t->GetTextContainer())
            manager->AddTextContainer(c);
    });
}

void CQLText::LinkText(CQLText* text, CQLText* other, bool addSeparator)
{
    if (!text || !other || text == other)
        return;
    // Sets the vertical code to 0 and keeps the horizontal one; a text already at 0 posts no
    // notification.
    auto toTop = [](CQLText* t) {
        if (t->GetVerticalAlignment() == 0)
            return;
        t->SetAlignmentCodes(t->fHAlignCode, 0);
        t->PostNotification(kVerticalAlignmentDidChange);
    };
    if (!text->fPrevText)
        toTop(text);
    if (!other->fNextText)
        toTop(other);

    // The text must have a container, as its layout manager takes over the containers of other and
    // its followers.
    TextStorage* chain = text->GetChainTextStorage();
    MoveContainersToLayoutManager(other, text->GetTextContainer()->GetLayoutManager());
    TextStorage* own = other->GetTextStorage();
    // With one shared storage nothing may be copied: "ab" would grow to "abab" and the deletion
    // below would then empty it.
    if (chain && own && own != chain && own->Length() > 0) {
        chain->BeginEditing();
        if (addSeparator) {
            // An empty chain gives no last character: the separator takes plain attributes.
            TextAttributes a;
            if (chain->Length() > 0)
                a = chain->Attributed().AttributesAt(chain->Length() - 1);
            else if (text->fDefaultParams && text->fDefaultParams->fSize > 0)
                a.font = Font(QString::fromStdString(text->fDefaultParams->fFontName),
                    text->fDefaultParams->fSize);
            chain->Append(AttributedString(QStringLiteral("\n"), a));
        }
        chain->Append(own->Attributed());
        chain->EndEditing();
        own->DeleteCharacters({0, own->Length()});
    }
    // The former next text loses its back link, or two texts would point to the same previous one.
    if (text->fNextText && text->fNextText != other)
        text->fNextText->fPrevText = nullptr;
    text->fNextText = other;
    other->fPrevText = text;
    // Fitting has to follow the linking, as a fixed frame's container is bounded in height only
    // once it has a next text.
    text->FitContainer();
    ForChain(other, [](CQLText* t) { t->FitContainer(); });
    text->InvalidateChain(true);
}

void CQLText::UnlinkNextText(CQLText* text, bool separator, qsizetype split)
{
    if (!text || !text->fNextText)
        return;
    CQLText* next = text->fNextText;
    MoveContainersToLayoutManager(next, next->GetLayoutManager());
    TextStorage* chain = text->GetChainTextStorage();
    TextStorage* own = next->GetTextStorage();
    // A split past the chain's end moves nothing.
    if (split != kNotFound && split >= 0 && chain && own && own != chain
        && split < chain->Length()) {
        // With "One", a separator and "Two", split 3 gives from 4: "Two" moves on and four
        // characters are deleted, leaving "One". If the separator is the last character, nothing
        // is appended and it is just deleted.
        const qsizetype from = separator ? split + 1 : split;
        if (from < chain->Length())
            own->Append(chain->Attributed().Substring({from, chain->Length() - from}));
        // The separator, when there is one, stands at split and goes too.
        chain->DeleteCharacters({split, chain->Length() - split});
    }
    // Runs before the links are cleared, while the tail can still be reached from text.
    text->InvalidateChain(true);
    next->fPrevText = nullptr;
    text->fNextText = nullptr;
    text->FitContainer();
    ForChain(next, [](CQLText* t) { t->FitContainer(); });
}

void CQLText::ChangeCase(int mode)
{
    TextStorage* storage = GetChainTextStorage();
    const TextRange range = GetContainerCharRange();
    if (!storage || range.IsEmpty())
        return;
    const QString old = storage->String().mid(range.location, range.length);
    // Upper case can lengthen the text, as "ß" becomes "SS", so the replacement need not be as
    // long as the range.
    const QString changed
        = mode == 2 ? old.toUpper() : (mode == 3 ? old.toLower() : Capitalized(old));
    if (changed != old)
        storage->ReplaceCharacters(range, changed);
    AdjustFrameToText(LayerScale());
    InvalidateChain(true);
}

void CQLText::MakeUppercase()
{
    ChangeCase(2);
}

void CQLText::MakeLowercase()
{
    ChangeCase(3);
}

void CQLText::Capitalize()
{
    ChangeCase(4);
}
