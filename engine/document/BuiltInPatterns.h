#pragma once

#include "engine/document/CPixelPattern.h"

// The fixed pixel patterns of the drawing code. They draw and compare as pixel patterns and
// never enter a document's list.

// 2 x 2 white and black checks: the background of the drawing-size preview.
class CGreyPattern : public CPixelPattern {
public:
    CGreyPattern();
    ~CGreyPattern() override;
};

// 4 x 2, one white pixel in four: lines stroked in grey mode.
class CGreyModePattern : public CPixelPattern {
public:
    CGreyModePattern();
    ~CGreyModePattern() override;
};

// 4 x 2, one white pixel in four, opaque black: construction lines while a spline is edited.
class CSelectionGreyPattern : public CPixelPattern {
public:
    CSelectionGreyPattern();
    ~CSelectionGreyPattern() override;
};

// The shared instances, built on first use and kept until exit.
CGreyPattern& GetGreyPattern();
CGreyModePattern& GetGreyModeInstance();
CSelectionGreyPattern& GetSelectionGreyPattern();

// Builds the three and hands the grey-mode pattern to the pen set-up; called at start-up and
// whenever a document is made, any number of times.
void InitBuiltInPatterns();
