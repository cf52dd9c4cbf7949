#pragma once

#include <QFrame>

// The transient explanation of custom scales, shown next to the button that asked for it.
class QLCustomScalePopover : public QFrame {
public:
    explicit QLCustomScalePopover(QWidget* parent = nullptr);

    // Shows it below the anchor's rectangle; it closes on the next click outside.
    void showRelativeTo(QWidget* anchor);
};
