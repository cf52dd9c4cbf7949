#include "platform/text/FontAliases.h"

QString FontAliases::DrawnFamily(const QString& family)
{
    return family;
}
bool FontAliases::IsAvailable(const QString&)
{
    return true;
}
bool FontAliases::IsAliased(const QString&)
{
    return false;
}
QStringList FontAliases::AliasedFamilies()
{
    return {};
}
QStringList FontAliases::AvailableFamilies()
{
    return {};
}
