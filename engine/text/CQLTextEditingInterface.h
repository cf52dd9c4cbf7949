#pragma once

class QObject;

// What the in-place editor offers through a text: the view installed on its container.
class CQLTextEditingInterface {
public:
    virtual ~CQLTextEditingInterface() = default;
    // Null while the text is not edited.
    virtual QObject* GetTextView() = 0;
};
