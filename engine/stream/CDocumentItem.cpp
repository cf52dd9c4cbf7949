/*
 * Supplies the base entry's defaults; writing one puts nothing on the stream.
 */
#include "engine/stream/CDocumentItem.h"

CDocumentItem::~CDocumentItem() = default;

void CDocumentItem::WriteObjectToStream(LStream&) const { }
