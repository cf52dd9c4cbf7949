/*
 * Maps identifiers to factories and makes objects on request, with a shared registry that can be
 * swapped.
 */
#include "platform/appkit/ControllerRegistry.h"

namespace {

// Not owned; it must stay alive while it is in place.
ControllerRegistry* replacementRegistry = nullptr;

} // namespace

void ControllerRegistry::registerFactory(const QString& identifier, Factory factory)
{
    // Calling an empty std::function throws, so make() must never find one: registering it removes
    // the entry instead. A usable factory overwrites an earlier one.
    if (factory)
        m_factories.insert(identifier, std::move(factory));
    else
        m_factories.remove(identifier);
}

void ControllerRegistry::unregisterFactory(const QString& identifier)
{
    m_factories.remove(identifier);
}

std::unique_ptr<QObject> ControllerRegistry::make(const QString& identifier) const
{
    const auto it = m_factories.constFind(identifier);
    if (it == m_factories.constEnd())
        return nullptr;
    return std::unique_ptr<QObject>((*it)());
}

ControllerRegistry& ControllerRegistry::shared()
{
    if (replacementRegistry)
        return *replacementRegistry;
    static ControllerRegistry registry;
    return registry;
}

ControllerRegistry* ControllerRegistry::setShared(ControllerRegistry* replacement)
{
    ControllerRegistry* previous = replacementRegistry;
    replacementRegistry = replacement;
    return previous;
}
