#pragma once

#include <QColor>
#include <QFont>
#include <QHeaderView>

// The column titles of the panels' tables: small system font in the secondary label colour.
class QLPTableHeaderCell : public QHeaderView {
    Q_OBJECT

public:
    explicit QLPTableHeaderCell(QWidget* parent = nullptr);

    static QFont headerFont();
    // The palette's secondary text colour.
    QColor textColor() const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
