#include "app/view/DocumentWindowServices.h"

namespace {

DocumentToolsController::Factory& ToolsFactory()
{
    static DocumentToolsController::Factory factory;
    return factory;
}

QLPGuideManager::Factory& GuideFactory()
{
    static QLPGuideManager::Factory factory;
    return factory;
}

QLPPalettesManager* sharedPalettes = nullptr;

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

QLPGuideManager::~QLPGuideManager() = default;

void QLPGuideManager::setFactory(Factory factory)
{
    GuideFactory() = std::move(factory);
}

const QLPGuideManager::Factory& QLPGuideManager::factory()
{
    return GuideFactory();
}

QLPPalettesManager::~QLPPalettesManager() = default;

QLPPalettesManager* QLPPalettesManager::shared()
{
    return sharedPalettes;
}

QLPPalettesManager* QLPPalettesManager::setShared(QLPPalettesManager* manager)
{
    QLPPalettesManager* previous = sharedPalettes;
    sharedPalettes = manager;
    return previous;
}

DocumentCommandEntries& DocumentCommandEntries::shared()
{
    static DocumentCommandEntries entries;
    return entries;
}
