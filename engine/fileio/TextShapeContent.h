#pragma once

#include <memory>
#include <string>

class CQLText;
class DataWrapper;
class ObjcObjectWrapper;

// The plain text of a text shape, as readers hand it to a text callback.

// A wrapper that owns a copy of the text's whole styled text, whatever its frame shows.
std::unique_ptr<ObjcObjectWrapper> CopyPlatformTextStorage(CQLText& text);
// The wrapped styled text's characters as UTF-8; empty when the wrapper holds none.
std::string StringFromTextData(DataWrapper* data);
