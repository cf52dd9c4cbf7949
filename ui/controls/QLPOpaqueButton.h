#pragma once

#include <QPushButton>

// A plain button under a class name of its own.
class QLPOpaqueButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;
};
