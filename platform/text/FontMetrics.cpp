#include "platform/text/FontMetrics.h"

FontMetrics FontMetrics::For(const Font&)
{
    return {};
}
double FontMetrics::Width(const Font&, const QString&)
{
    return 0;
}
void FontMetrics::ClearCache() { }
