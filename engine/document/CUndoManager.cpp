/*
 * Defines the virtual destructor out of line; the class holds no state.
 */
#include "engine/document/CUndoManager.h"

CUndoManager::~CUndoManager() = default;
