#include "platform/text/TextStorage.h"

#include "platform/text/LayoutManager.h"

TextStorage::TextStorage(const AttributedString& string)
    : fString(string)
{
}

TextStorage::~TextStorage() { }
void TextStorage::BeginEditing()
{
    ++fEditDepth;
}
void TextStorage::EndEditing()
{
    --fEditDepth;
}
void TextStorage::ReplaceCharacters(TextRange, const QString&) { }
void TextStorage::Replace(TextRange, const AttributedString&) { }
void TextStorage::Insert(qsizetype, const AttributedString&) { }
void TextStorage::Append(const AttributedString&) { }
void TextStorage::DeleteCharacters(TextRange) { }
void TextStorage::SetAttributedString(const AttributedString&) { }
void TextStorage::SetAttributes(TextRange, const TextAttributes&) { }
void TextStorage::SetFont(TextRange, const std::optional<Font>&) { }
void TextStorage::SetForegroundColor(TextRange, const std::optional<TextColor>&) { }
void TextStorage::SetUnderlineStyle(TextRange, int) { }
void TextStorage::SetParagraphStyle(TextRange, const std::optional<ParagraphStyle>&) { }
void TextStorage::EditAttributes(TextRange, const std::function<void(TextAttributes&)>&) { }
void TextStorage::FixAttributes(TextRange) { }
void TextStorage::AddLayoutManager(LayoutManager*) { }
void TextStorage::RemoveLayoutManager(LayoutManager*) { }
TextStorage::ObserverId TextStorage::AddObserver(Observer)
{
    return 0;
}
void TextStorage::RemoveObserver(ObserverId) { }
void TextStorage::Edited(unsigned, TextRange, qsizetype) { }
void TextStorage::ProcessEditing() { }
