#pragma once

#include <QString>
#include <QWidget>

// A tab's page whose label is translated when the page is set up.
class QLLocalizedTabViewItem : public QWidget {
public:
    explicit QLLocalizedTabViewItem(const QString& identifier = {}, QWidget* parent = nullptr);

    QString identifier() const { return m_identifier; }
    QString label() const { return m_label; }
    // Shown as the tab's title while the page sits in a tab widget.
    void setLabel(const QString& label);

    // The label becomes its translation (itself when there is none).
    void awakeFromNib();

private:
    QString m_identifier;
    QString m_label;
};
