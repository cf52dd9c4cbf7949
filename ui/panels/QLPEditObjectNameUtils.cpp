/*
 * Applies the shared object info functions to text 0, the name, and sends changes to a separate
 * name delegate.
 */
#include "ui/panels/QLPEditObjectNameUtils.h"

#include "engine/shapes/CQLShape.h"

std::optional<QString> QLPEditObjectNameUtils::nameForShape(CQLShape* shape)
{
    if (!shape || !shape->HasObjectInfo())
        return std::nullopt;
    return QString::fromStdString(shape->GetObjectInfoField(0));
}

QString QLPEditObjectNameUtils::name() const
{
    return QString::fromStdString(SharedObjectInfoText(activeLayer(), 0).value_or(std::string()));
}

void QLPEditObjectNameUtils::setName(const QString& name)
{
    SetObjectInfoTextOfSelection(activeLayer(), 0, name.toStdString());
}

void QLPEditObjectNameUtils::textDidChange(int text)
{
    // The base class drops text 0, so this override replaces it and lets only that text through.
    if (text == 0 && m_nameDelegate)
        m_nameDelegate->updateName();
}

void QLPEditObjectNameUtils::selectionDidChange()
{
    if (m_nameDelegate)
        m_nameDelegate->updateName();
}
