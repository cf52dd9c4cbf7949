#include "engine/shapes/ShapeLayer.h"

BitmapListElem* ShapeLayer::FindBitmapElem(uint32_t)
{
    return nullptr;
}

bool ShapeLayer::PutBitmapElem(uint32_t*, BitmapListElem*)
{
    return false;
}

BitmapListElem* ShapeLayer::TakeBitmapElem(uint32_t)
{
    return nullptr;
}
