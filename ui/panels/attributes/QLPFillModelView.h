#pragma once

#include "engine/stream/FillModel.h"
#include "ui/controls/QLAcceptingFirstMouseView.h"
#include "ui/panels/attributes/QLPPixelPattern.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CDocument;
class CGenericPattern;
#include <QAbstractButton>
class QPainter;

// Draws a fill as a swatch: none (white with a red diagonal), a colour (opaque), or a
// gradient or pixel pattern of the document's pattern list.
class QLPFillModelView : public QWidget {
    Q_OBJECT

public:
    explicit QLPFillModelView(QWidget* parent = nullptr);

    // The subclasses compute it from the document at every call.
    virtual FillModel fillModel() const { return m_fillModel; }
    void setFillModel(const FillModel& model) { m_fillModel = model; }
    FillModel& drawingFillModel() { return m_fillModel; }
    void setDrawingFillModel(const FillModel& model);
    // The 0-based index and the kind of fillModel; either may be null.
    void getFillIndex(int* index, int* type) const;

    CDocument* document() const { return m_document; }
    void setDocument(CDocument* document) { m_document = document; }
    CGenericPattern* drawingPattern() const { return m_drawingPattern; }
    void setDrawingPattern(CGenericPattern* pattern) { m_drawingPattern = pattern; }

    QColor borderColor() const { return m_borderColor; }
    void setupBorderColor();

    // The pattern a kind-2 model names: the drawing pattern when set, else the document's
    // entry; none when the index names no entry.
    static CGenericPattern* patternFor(
        const FillModel& model, CDocument* document, CGenericPattern* drawingPattern);
    // The swatch of a model in the rectangle (what drawRect: paints).
    static void drawFill(QPainter& painter, const QRectF& rect, const FillModel& model,
        CDocument* document, CGenericPattern* drawingPattern);
    static void drawNoFill(QPainter& painter, const QRectF& rect);
    static void drawPattern(QPainter& painter, const QRectF& rect, CGenericPattern* pattern);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    FillModel m_fillModel;
    CDocument* m_document = nullptr; // not owned
    CGenericPattern* m_drawingPattern = nullptr; // not owned
    QColor m_borderColor;
};

// The current fill of the active layer's selection or the document default.
class QLPFillColorView : public QLPFillModelView {
    Q_OBJECT

public:
    using QLPFillModelView::QLPFillModelView;
    FillModel fillModel() const override;
};

// The colour part of the current pen.
class QLPPenColorView : public QLPFillModelView {
    Q_OBJECT

public:
    using QLPFillModelView::QLPFillModelView;
    FillModel fillModel() const override;
};

// The current parallel-line fill.
class QLPParallelColorView : public QLPFillModelView {
    Q_OBJECT

public:
    using QLPFillModelView::QLPFillModelView;
    FillModel fillModel() const override;
};

// The rounded box around a fill well and its button.
class QLPFillModelBorderView : public QWidget {
    Q_OBJECT

public:
    explicit QLPFillModelBorderView(QWidget* parent = nullptr);

    QAbstractButton* fillModelButton() const { return m_button; }
    void setFillModelButton(QAbstractButton* button) { m_button = button; }
    QLPFillModelView* fillModelView() const { return m_view; }
    void setFillModelView(QLPFillModelView* view) { m_view = view; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QAbstractButton> m_button;
    QPointer<QLPFillModelView> m_view;
};

// One pixel pattern value in swatch grids and popovers.
class QLPPatternView : public QLAcceptingFirstMouseView {
    Q_OBJECT

public:
    using QLAcceptingFirstMouseView::QLAcceptingFirstMouseView;

    const std::optional<QLPPixelPattern>& pixelPattern() const { return m_pattern; }
    void setPixelPattern(const std::optional<QLPPixelPattern>& pattern);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QLPPixelPattern> m_pattern;
};
