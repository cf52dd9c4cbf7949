#pragma once

#include <QLabel>

// A label whose text colour follows its enabled state: the colour theme's dialog text
// colour when enabled, its disabled one when not.
class QLPDimmableLabel : public QLabel {
    Q_OBJECT

public:
    explicit QLPDimmableLabel(QWidget* parent = nullptr);
    explicit QLPDimmableLabel(const QString& text, QWidget* parent = nullptr);

    QColor textColor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateTextColor();
    bool m_updating = false;
};
