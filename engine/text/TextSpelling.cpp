/*
 * Looks for a spelling mistake by cutting the container's range out of the storage of its text
 * chain and checking just that piece; null text or an empty range gives false.
 */
#include "engine/text/TextSpelling.h"

#include "engine/text/CQLText.h"
#include "platform/services/SpellChecker.h"
#include "platform/text/TextStorage.h"

bool HasMisspelling(CQLText* text)
{
    SpellChecker* checker = SpellChecker::Shared();
    TextStorage* storage = text ? text->GetChainTextStorage() : nullptr;
    if (!checker || !storage)
        return false;
    const TextRange range = text->GetContainerCharRange();
    if (range.IsEmpty())
        return false;
    return checker->CheckSpelling(storage->String().mid(range.location, range.length), 0).Found();
}
