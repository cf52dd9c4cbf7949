#include "engine/fileio/TextChainLinking.h"

#include "engine/text/CQLText.h"

void LinkReadTextPair(CQLShape* text, CQLShape* next)
{
    auto* first = dynamic_cast<CQLText*>(text);
    auto* second = dynamic_cast<CQLText*>(next);
    // A text already in a chain is never linked a second time.
    if (first && second && first != second && !first->GetNextLinkedText()
        && !second->GetPreviousLinkedText() && first->GetFirstLinkedText() != second)
        CQLText::LinkText(first, second, false);
}
