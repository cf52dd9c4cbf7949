#pragma once

#include <string>

// The names of the four object-info fields a user can fill (fields 2 to 5 of a shape's
// object info; field 1 is the shape's name).
class CDocObjectInfo {
public:
    CDocObjectInfo();
    explicit CDocObjectInfo(const std::string (&names)[4]);
    virtual ~CDocObjectInfo();

    // Empty for an index outside 0 to 3.
    const std::string& GetFieldName(int i) const;
    // Nothing for an index outside 0 to 3.
    void SetFieldName(int i, const std::string& name);
    void SetFieldNames(const std::string (&names)[4]);

private:
    std::string fNames[4];
};

// The localised "Name For Field 2" to "Name For Field 5".
void InitDefaultObjectInfoFieldNames(std::string (&names)[4]);
