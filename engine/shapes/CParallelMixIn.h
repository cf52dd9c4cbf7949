#pragma once

#include "engine/stream/ParallelAttr.h"

// The attributes of the shapes made of two parallel outlines, listed after their main base.
class CParallelMixIn {
public:
    ParallelAttr fParallelAttr;
};
