#pragma once

#include <QSizeF>

class ScreenProvider;

// Dots per inch of a screen of `deviceSize` points whose physical size is `millimetres`: the
// mean of both axes; an axis under one inch takes the other's value, and 98 when neither
// tells.
double ComputeScreenResolution(QSizeF deviceSize, QSizeF millimetres);

// Measures the main screen once at launch and sets the process-wide screen values: the main
// screen's size, its resolution and the unit resolutions derived from it.
void InitScreenResolutionUnits(const ScreenProvider& screen);
