#pragma once

// The main of a benchmark that drives a drawing's window and panels: offscreen, at the tests'
// screen resolution, with the document frame's factory in place.

#include <benchmark/benchmark.h>

#include "app/view/DocumentFrame.h"
#include "engine/dimensions/Units.h"

#include <QApplication>

inline int RunPanelBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitScreenResolutionUnits(98);
    DocumentFrame::InstallFactory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
