#pragma once

#include <QWidget>

// A view on which the first click in an inactive window already acts.
class QLAcceptingFirstMouseView : public QWidget {
    Q_OBJECT

public:
    explicit QLAcceptingFirstMouseView(QWidget* parent = nullptr);

    bool acceptsFirstMouse() const { return true; }
};
