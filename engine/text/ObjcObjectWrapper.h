#pragma once

#include "engine/shapes/DataWrapper.h"

#include <memory>

class AttributedString;
class Path;

// A DataWrapper around a platform object: an attributed string or a path, shared with
// whoever else holds it. Owned marks an object the text made for the caller.
class ObjcObjectWrapper : public DataWrapper {
public:
    explicit ObjcObjectWrapper(std::shared_ptr<AttributedString> text, bool owned = true);
    explicit ObjcObjectWrapper(std::shared_ptr<Path> path, bool owned = true);
    ~ObjcObjectWrapper() override;

    // The attributed string whole as RTF (0), HTML (1) or plain UTF-8 text (2); null for
    // another index or a wrapped path.
    std::unique_ptr<uint8_t[]> CopyDataOfType(int index, uint64_t* length) override;
    // The AttributedString* or the Path* held.
    void* GetData() override;
    // A copy of the object of the kind held (an AttributedString* unless a path is held).
    void SetData(void* data) override;

    AttributedString* GetAttributedString() const { return fText.get(); }
    Path* GetPath() const { return fPath.get(); }
    bool IsOwned() const { return fOwned; }

private:
    std::shared_ptr<AttributedString> fText;
    std::shared_ptr<Path> fPath;
    bool fOwned;
};
