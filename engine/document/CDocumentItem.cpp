/*
 * Gives document items default destruction and a stream writer that writes nothing.
 */
#include "engine/document/CDocumentItem.h"

CDocumentItem::~CDocumentItem() = default;

void CDocumentItem::WriteObjectToStream(LStream&) const { }
