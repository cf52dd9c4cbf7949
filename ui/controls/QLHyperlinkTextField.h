#pragma once

#include <QLabel>

// A label whose whole text is a link: it opens its address when clicked and can be neither
// selected nor edited.
class QLHyperlinkTextField : public QLabel {
    Q_OBJECT

public:
    explicit QLHyperlinkTextField(QWidget* parent = nullptr);

    QString linkedRefPath() const { return m_linkedRefPath; }
    void setLinkedRefPath(const QString& path) { m_linkedRefPath = path; }

    // After the window is built: the text takes the link colour.
    void awakeFromNib();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_linkedRefPath;
};
