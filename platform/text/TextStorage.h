#pragma once

#include "platform/text/AttributedString.h"

#include <functional>
#include <vector>

class LayoutManager;

// An attributed string that tells its layout managers and observers about its edits.
//
// Edits between BeginEditing and EndEditing (which nest) are gathered and processed once,
// when the outermost EndEditing runs; an edit outside a bracket is processed at once.
// Processing fixes the paragraph styles of the edited paragraphs, tells every layout manager
// (which invalidates layout from the edited paragraph on), then calls the "did process
// editing" observers, in the order they were added. An observer may edit the storage again;
// that edit is processed after the observers have run.
//
// Layout managers and observers are not owned. A layout manager detaches itself when it is
// destroyed; the storage detaches its layout managers when it is destroyed.
class TextStorage {
public:
    enum EditMask : unsigned { kEditedAttributes = 1, kEditedCharacters = 2 };
    using ObserverId = int;
    using Observer = std::function<void(TextStorage&)>;

    TextStorage() = default;
    explicit TextStorage(const AttributedString& string);
    ~TextStorage();
    TextStorage(const TextStorage&) = delete;
    TextStorage& operator=(const TextStorage&) = delete;

    const AttributedString& Attributed() const { return fString; }
    const QString& String() const { return fString.String(); }
    qsizetype Length() const { return fString.Length(); }

    void BeginEditing();
    void EndEditing();
    bool IsEditing() const { return fEditDepth > 0; }

    // The edits of the current (or last processed) bracket: what changed, the edited range
    // in the new text and the change in length.
    unsigned EditedMask() const { return fEditedMask; }
    TextRange EditedRange() const { return fEditedRange; }
    qsizetype ChangeInLength() const { return fChangeInLength; }

    // Edits, as AttributedString's.
    void ReplaceCharacters(TextRange range, const QString& text);
    void Replace(TextRange range, const AttributedString& other);
    void Insert(qsizetype index, const AttributedString& other);
    void Append(const AttributedString& other);
    void DeleteCharacters(TextRange range);
    void SetAttributedString(const AttributedString& string);
    void SetAttributes(TextRange range, const TextAttributes& attributes);
    void SetFont(TextRange range, const std::optional<Font>& font);
    void SetForegroundColor(TextRange range, const std::optional<TextColor>& color);
    void SetUnderlineStyle(TextRange range, int style);
    void SetParagraphStyle(TextRange range, const std::optional<ParagraphStyle>& style);
    void EditAttributes(TextRange range, const std::function<void(TextAttributes&)>& edit);
    // Gives each paragraph of range the paragraph style of its first character (done for
    // the edited paragraphs on processing anyway).
    void FixAttributes(TextRange range);

    // Layout managers, in the order added.
    void AddLayoutManager(LayoutManager* manager);
    void RemoveLayoutManager(LayoutManager* manager);
    const std::vector<LayoutManager*>& LayoutManagers() const { return fManagers; }

    // "Did process editing" observers.
    ObserverId AddObserver(Observer observer);
    void RemoveObserver(ObserverId id);

private:
    void Edited(unsigned mask, TextRange newRange, qsizetype delta);
    void ProcessEditing();

    AttributedString fString;
    int fEditDepth = 0;
    bool fProcessing = false;
    bool fPending = false;
    unsigned fEditedMask = 0;
    TextRange fEditedRange;
    qsizetype fChangeInLength = 0;
    std::vector<LayoutManager*> fManagers;
    struct ObserverEntry {
        ObserverId id;
        Observer observer;
    };
    std::vector<ObserverEntry> fObservers;
    ObserverId fNextObserver = 1;
};
