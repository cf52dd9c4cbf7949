#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

// The header row of a left-panel section: the palette's title and a disclosure button that
// shows only while the pointer is over the row.
class QLToolsDisclosureRowView : public QWidget {
    Q_OBJECT

public:
    static inline const QString kHeaderIdentifier = QStringLiteral("Palette Disclosure Header");
    static inline const QString kDisclosureIdentifier = QStringLiteral("disclosureButton");

    explicit QLToolsDisclosureRowView(const QString& title, QWidget* parent = nullptr);

    QLabel* header() const { return m_header; }
    QToolButton* disclosureButton() const { return m_disclosure; }
    // Points the disclosure triangle down (open) or right (closed).
    void setExpanded(bool expanded);

Q_SIGNALS:
    void disclosureClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_header;
    QToolButton* m_disclosure;
};
