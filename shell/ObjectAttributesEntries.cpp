/*
 * Fills three shared command entries that copy a shape's attributes, tell whether any are held,
 * and give them out.
 */
#include "shell/ObjectAttributesEntries.h"

#include "app/tools/editing/QLAttributesDropperTool.h"
#include "app/view/DocumentWindowServices.h"

void InstallObjectAttributesEntries()
{
    DocumentCommandEntries& entries = DocumentCommandEntries::shared();
    entries.hasCopiedObjectAttributes = [] { return SharedCopiedAttributes().fFilled; };
    entries.copyObjectAttributes
        = [](CQLShape* shape, Layer* layer) { return CopyShapeAttributes(shape, layer); };
    entries.copiedObjectAttributes = [](Layer* layer, ShapeAttributes* attributes) {
        const CopiedAttributes& copied = SharedCopiedAttributes();
        if (!copied.fFilled || !attributes)
            return false;
        *attributes = copied.fAttributes;
        // Works on the caller's copy, matched to the receiving layer; the shared record stays
        // unchanged.
        ValidateCopiedAttributeIndices(attributes, layer);
        return true;
    };
}
