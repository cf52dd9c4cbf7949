/*
 * Extracts a text shape's characters in two steps: its styled text is copied into a wrapper, and
 * the wrapper is read back as UTF-8.
 */
#include "engine/fileio/TextShapeContent.h"

#include "engine/text/CQLText.h"
#include "engine/text/ObjcObjectWrapper.h"
#include "platform/foundation/StringConversions.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

std::unique_ptr<ObjcObjectWrapper> CopyPlatformTextStorage(CQLText& text)
{
    TextStorage* storage = text.GetTextStorage();
    // A shape without storage gets an empty styled text, not a null wrapper.
    auto copy
        = std::make_shared<AttributedString>(storage ? storage->Attributed() : AttributedString());
    return std::make_unique<ObjcObjectWrapper>(std::move(copy));
}

std::string StringFromTextData(DataWrapper* data)
{
    // Null or another wrapper type ends up as an empty string.
    auto* wrapper = dynamic_cast<ObjcObjectWrapper*>(data);
    AttributedString* text = wrapper ? wrapper->GetAttributedString() : nullptr;
    if (!text)
        return {};
    return STLStringFromCF(text->String(), kStringEncodingUTF8);
}
