#include "engine/document/Layer.h"

Layer::Layer() = default;
Layer::~Layer() = default;

TDynamicArray<CGenericPattern*>* Layer::GetPatternList()
{
    return &fNoPatterns;
}
double Layer::GetUnitConversion(int)
{
    return 1.0;
}
bool Layer::GetZoomLineWeights()
{
    return false;
}
bool Layer::GetHideLineStyles()
{
    return false;
}
bool Layer::GetDrawFlag()
{
    return true;
}
void Layer::InvalidateRect(const CRect&) { }
