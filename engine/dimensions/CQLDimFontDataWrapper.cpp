/*
 * Holds one font record inside the wrapper: GetData lends a pointer to it, valid while the wrapper
 * lives, and SetData copies another record over it.
 */
#include "engine/dimensions/CQLDimFontDataWrapper.h"

CQLDimFontDataWrapper::CQLDimFontDataWrapper(const std::string& fontName, float fontSize)
    : fRecord {fontName, fontSize}
{
}

std::unique_ptr<uint8_t[]> CQLDimFontDataWrapper::CopyDataOfType(int, uint64_t* length)
{
    if (length)
        *length = 0;
    return nullptr;
}

void* CQLDimFontDataWrapper::GetData()
{
    return &fRecord;
}

void CQLDimFontDataWrapper::SetData(void* data)
{
    if (data)
        fRecord = *static_cast<const DimFontRecord*>(data);
}
