#pragma once

#include <QString>

#include <functional>

class QBoxLayout;
class QToolButton;
class QWidget;

// A panel section's header row, added to outer: a disclosure button (named
// "disclosureButton"), checked while the section is open and pointing down then, right when
// closed, and the section's title. toggled is called with the button after each switch.
QToolButton* AddSectionHeader(QWidget* view, QBoxLayout* outer, const QString& title,
    std::function<void(QToolButton*)> toggled);
