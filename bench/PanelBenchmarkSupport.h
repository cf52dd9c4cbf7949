#pragma once

// What the benchmarks that drive a drawing's window and panels share.

#include <benchmark/benchmark.h>

#include "app/view/DocumentFrame.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/dimensions/Units.h"

#include <QApplication>
#include <QEvent>

#include <chrono>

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

// Times the paints of a widget: what a person waits for after a change is the work until the
// panels show it and the paint of the view after it.
class PaintTimer : public QObject {
public:
    explicit PaintTimer(QWidget* widget)
        : fWidget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintTimer() override { fWidget->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != fWidget || event->type() != QEvent::Paint || fInside)
            return false;
        fInside = true;
        const auto start = std::chrono::steady_clock::now();
        static_cast<QObject*>(fWidget)->event(event);
        fSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++fPaints;
        fInside = false;
        return true;
    }

    QWidget* fWidget;
    double fSeconds = 0;
    int fPaints = 0;
    bool fInside = false;
};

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
