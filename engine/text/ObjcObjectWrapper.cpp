/*
 * Wraps either an attributed string or a path behind the untyped data interface. The constructor
 * chooses the kind, and the accessors tell the two apart by which pointer is set.
 */
#include "engine/text/ObjcObjectWrapper.h"

#include "platform/graphics/Path.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextExport.h"

#include <cstring>

ObjcObjectWrapper::ObjcObjectWrapper(std::shared_ptr<AttributedString> text, bool owned)
    : fText(std::move(text))
    , fOwned(owned)
{
}

ObjcObjectWrapper::ObjcObjectWrapper(std::shared_ptr<Path> path, bool owned)
    : fPath(std::move(path))
    , fOwned(owned)
{
}

ObjcObjectWrapper::~ObjcObjectWrapper() = default;

std::unique_ptr<uint8_t[]> ObjcObjectWrapper::CopyDataOfType(int index, uint64_t* length)
{
    // Cleared first, so a refused request reports length 0.
    if (length)
        *length = 0;
    if (!fText || index < 0 || index > 2)
        return nullptr;
    const QByteArray data = TextExport::Data(*fText, static_cast<TextDocumentType>(index));
    // The extra byte is zero-initialised and ends the data with a null; the reported length leaves
    // it out.
    auto bytes = std::make_unique<uint8_t[]>(size_t(data.size()) + 1);
    std::memcpy(bytes.get(), data.constData(), size_t(data.size()));
    if (length)
        *length = uint64_t(data.size());
    return bytes;
}

void* ObjcObjectWrapper::GetData()
{
    if (fText)
        return fText.get();
    return fPath.get();
}

void ObjcObjectWrapper::SetData(void* data)
{
    // The kind is judged by the pointer held now: once a path has been set to null, the next data
    // is taken as an attributed string.
    if (fPath) {
        fPath = data ? std::make_shared<Path>(*static_cast<Path*>(data)) : nullptr;
        return;
    }
    fText = data ? std::make_shared<AttributedString>(*static_cast<AttributedString*>(data))
                 : nullptr;
}
