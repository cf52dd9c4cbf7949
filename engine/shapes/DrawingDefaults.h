#pragma once

struct PenModel;

// The pen of a new shape: opaque black (fill type 1, index 2), width 1, centred on the
// outline, solid, no end marks, end-mark ratios 1. Nothing for a null pen.
void InitDefaultPenModel(PenModel* pen);
