#pragma once

// What the benchmarks that drive a drawing's window and panels share.

#include <benchmark/benchmark.h>

#include "app/view/DocumentFrame.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/dimensions/Units.h"

#include <QApplication>

// Makes the untitled document's window, 1200 x 800 and shown; its drawing's view controller.
inline QLPDocumentViewController* ShowDrawingWindow(QLDocument& document)
{
    document.initWithType(QStringLiteral("Quillon Document"), nullptr);
    document.makeWindowControllers();
    auto* window
        = dynamic_cast<QLPDocumentWindowController*>(document.windowControllers().front().get());
    QLPDocumentViewController* controller = window->documentViewController();
    QWidget* top = controller->view()->window();
    top->resize(1200, 800);
    top->show();
    return controller;
}

// The main: offscreen, at the tests' screen resolution, with the document frame's factory.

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
