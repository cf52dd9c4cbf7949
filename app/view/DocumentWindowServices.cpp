/*
 * Keeps the process-wide hooks through which a document window reaches its tools, palettes and
 * command entries. The factory and the entries are function-local statics, built on first use, so
 * another file's static initialiser can already install into them.
 */
#include "app/view/DocumentWindowServices.h"

namespace {

DocumentToolsController::Factory& ToolsFactory()
{
    static DocumentToolsController::Factory factory;
    return factory;
}

DocumentPalettesManager* sharedPalettes = nullptr;

} // namespace

DocumentToolsController::~DocumentToolsController() = default;

void DocumentToolsController::setFactory(Factory factory)
{
    ToolsFactory() = std::move(factory);
}

const DocumentToolsController::Factory& DocumentToolsController::factory()
{
    return ToolsFactory();
}

DocumentPalettesManager::~DocumentPalettesManager() = default;

DocumentPalettesManager* DocumentPalettesManager::shared()
{
    return sharedPalettes;
}

// Returns the manager it replaces so that a caller can put it back; nothing is deleted here.
DocumentPalettesManager* DocumentPalettesManager::setShared(DocumentPalettesManager* manager)
{
    DocumentPalettesManager* previous = sharedPalettes;
    sharedPalettes = manager;
    return previous;
}

DocumentCommandEntries& DocumentCommandEntries::shared()
{
    static DocumentCommandEntries entries;
    return entries;
}
