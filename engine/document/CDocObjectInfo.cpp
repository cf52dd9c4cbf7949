/*
 * Holds four user-visible field names, filled from localised defaults or from a given array, with
 * access by an index from 0 to 3.
 */
#include "engine/document/CDocObjectInfo.h"

#include "engine/document/LocalizedString.h"

CDocObjectInfo::CDocObjectInfo()
{
    InitDefaultObjectInfoFieldNames(fNames);
}

CDocObjectInfo::CDocObjectInfo(const std::string (&names)[4])
{
    SetFieldNames(names);
}

CDocObjectInfo::~CDocObjectInfo() = default;

const std::string& CDocObjectInfo::GetFieldName(int i) const
{
    // A static empty string gives the returned reference something lasting to refer to when the
    // index is out of range.
    static const std::string kNone;
    return i >= 0 && i < 4 ? fNames[i] : kNone;
}

void CDocObjectInfo::SetFieldName(int i, const std::string& name)
{
    if (i >= 0 && i < 4)
        fNames[i] = name;
}

void CDocObjectInfo::SetFieldNames(const std::string (&names)[4])
{
    for (int i = 0; i < 4; ++i)
        fNames[i] = names[i];
}

void InitDefaultObjectInfoFieldNames(std::string (&names)[4])
{
    static const char* const kKeys[4]
        = {"Name For Field 2", "Name For Field 3", "Name For Field 4", "Name For Field 5"};
    for (int i = 0; i < 4; ++i)
        names[i] = GetLocalizedString(kKeys[i]);
}
