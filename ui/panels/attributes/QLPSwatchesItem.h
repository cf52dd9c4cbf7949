#pragma once

#include "ui/controls/QLAcceptingFirstMouseView.h"
#include "ui/panels/attributes/QLPFillModelView.h"
#include "ui/panels/attributes/QLPGradientPreviewView.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <optional>

class QMenu;
class QLPSwatchesItem;

class QLPSwatchesItemDelegate {
public:
    virtual void clickWithAnItem(QLPSwatchesItem* item) = 0;
    virtual void doubleClickWithAnItem(QLPSwatchesItem* item) = 0;
    // None: no context menu. The caller owns the menu.
    virtual QMenu* contextMenuWithAnItem(QLPSwatchesItem*) { return nullptr; }

protected:
    ~QLPSwatchesItemDelegate() = default;
};

// One swatch of a grid: a rounded view whose border shows the selection and follows the
// appearance, turning clicks into delegate calls.
class QLPSwatchesItem : public QWidget {
    Q_OBJECT

public:
    static constexpr double kCornerRadius = 5;

    explicit QLPSwatchesItem(QWidget* parent = nullptr);

    QLPSwatchesItemDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPSwatchesItemDelegate* delegate) { m_delegate = delegate; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    int itemIndex() const { return m_index; }
    void setItemIndex(int index) { m_index = index; }

    QColor borderColor() const;
    double borderWidth() const { return m_selected ? 2.0 : 1.0; }
    // The layer's background; none leaves the content to the subclass.
    std::optional<QColor> backgroundColor() const { return m_background; }
    void setBackgroundColor(const std::optional<QColor>& colour);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Drawn inside the rounded clip, under the border.
    virtual void drawContent(QPainter&) { }

private:
    void showContextMenu(const QPoint& at);

    QLPSwatchesItemDelegate* m_delegate = nullptr; // not owned
    bool m_selected = false;
    double m_cornerRadius = kCornerRadius;
    int m_index = -1;
    std::optional<QColor> m_background;
};

// A colour swatch; in the swatches panel its tool tip gives the colour's values.
class QLPColorViewItem : public QLPSwatchesItem {
    Q_OBJECT

public:
    using QLPSwatchesItem::QLPSwatchesItem;

    const std::optional<QColor>& color() const { return m_color; }
    void setColor(const std::optional<QColor>& colour);
    bool provideToolTip() const { return m_provideToolTip; }
    void setProvideToolTip(bool provide) { m_provideToolTip = provide; }

    // "RGB: r, g, b\nCMYK: c, m, y, k\nHex: #RRGGBB", components clamped; empty when not
    // provided.
    QString stringForToolTip() const;
    static QString toolTipForColor(const std::optional<QColor>& colour);

protected:
    bool event(QEvent* event) override;

private:
    std::optional<QColor> m_color;
    bool m_provideToolTip = false;
};

class QLPPatternViewItem : public QLPSwatchesItem {
    Q_OBJECT

public:
    explicit QLPPatternViewItem(QWidget* parent = nullptr);
    QLPPatternView* patternPreview() const { return m_preview; }

private:
    QPointer<QLPPatternView> m_preview;
};

class QLPGradientViewItem : public QLPSwatchesItem {
    Q_OBJECT

public:
    explicit QLPGradientViewItem(QWidget* parent = nullptr);
    QLPGradientPreviewView* gradientPreview() const { return m_preview; }

private:
    QPointer<QLPGradientPreviewView> m_preview;
};

// Red line from the top left to the bottom right of its bounds.
class QLPRedDiagonalLineView : public QLAcceptingFirstMouseView {
    Q_OBJECT

public:
    using QLAcceptingFirstMouseView::QLAcceptingFirstMouseView;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The no-fill swatch: white, crossed by a red diagonal.
class QLPNoFillItem : public QLPSwatchesItem {
    Q_OBJECT

public:
    explicit QLPNoFillItem(QWidget* parent = nullptr);
    QLPRedDiagonalLineView* redLineView() const { return m_line; }

private:
    QPointer<QLPRedDiagonalLineView> m_line;
};

// The section header of the swatches panel.
class QLPSwatchesHeaderView : public QWidget {
    Q_OBJECT

public:
    explicit QLPSwatchesHeaderView(QWidget* parent = nullptr);
    QLabel* label() const { return m_label; }

private:
    QPointer<QLabel> m_label;
};
