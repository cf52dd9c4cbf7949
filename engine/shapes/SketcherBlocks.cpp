/*
 * Deletes a sketch's two feedback shapes and nulls the pointers, so that the destructor can repeat
 * it.
 */
#include "engine/shapes/SketcherBlocks.h"

#include "engine/shapes/CQLShape.h"

void ParallelLineSketchBlock::DeleteTemporaryShapes()
{
    delete fFirstTemporary;
    delete fSecondTemporary;
    fFirstTemporary = nullptr;
    fSecondTemporary = nullptr;
}
