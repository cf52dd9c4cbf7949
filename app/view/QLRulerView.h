#pragma once

#include "app/view/QLRulerUnit.h"
#include "platform/appkit/ToolEvent.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class GraphicsContext;
class QLDocumentScrollView;
class QLRulerView;

enum class RulerOrientation { Horizontal = 0, Vertical = 1 };

// What a ruler asks of the document it measures.
class QLRulerDelegate {
public:
    virtual ~QLRulerDelegate();
    // The ruler origin's offset in points along the ruler.
    virtual double originOffsetFor(QLRulerView* ruler) = 0;
    // The offset the document accepts for a proposed origin.
    virtual double rulerViewAllowedOffsetFor(QLRulerView* ruler, double proposed) = 0;
    virtual void rulerViewDidChangeOriginOffset(QLRulerView* ruler, double offset) = 0;
    // A drag in the ruler; true when the delegate handled it.
    virtual bool rulerViewDidReceiveTrackingEvent(QLRulerView* ruler, const ToolEvent& event) = 0;
};

// The dashed marker line a ruler shows at the mouse position.
class QLRulerLineView : public QWidget {
    Q_OBJECT

public:
    QLRulerLineView(RulerOrientation orientation, const QRect& frame, QWidget* parent);
    RulerOrientation orientation() const { return m_orientation; }
    void drawRect(GraphicsContext& context) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RulerOrientation m_orientation;
};

// One label a ruler draws: where along the ruler and what.
struct RulerLabel {
    double position = 0;
    QString text;
};

// A ruler along the drawing: background, separator, divisions and labels in the registered
// unit named by its measurement units, measured from the delegate's ruler origin; a marker
// line at the mouse; clicks and drags turned into origin changes for the delegate.
class QLRulerView : public QWidget {
    Q_OBJECT

public:
    QLRulerView(
        QLDocumentScrollView* scrollView, RulerOrientation orientation, QWidget* parent = nullptr);
    ~QLRulerView() override;

    static void registerUnitWithName(const QString& name, const QString& abbreviation,
        double unitToPointsConversionFactor, bool isFractioanl, const QList<double>& stepUpCycle,
        const QList<double>& stepDownCycle);
    static void registerSubunitOf(const QString& parentName, const QString& subUnitName,
        const QString& abbreviation, double subunitToUnitConversionFactor,
        const QList<double>& stepUpCycle, const QList<double>& stepDownCycle);

    RulerOrientation orientation() const { return m_orientation; }
    // Not owned.
    QLRulerDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLRulerDelegate* delegate) { m_delegate = delegate; }
    QString measurementUnits() const { return m_measurementUnits; }
    void setMeasurementUnits(const QString& name);
    // The registered unit of the measurement units, else the placeholder.
    std::shared_ptr<QLRulerUnit> currentUnit() const;
    QLDocumentScrollView* scrollView() const;

    double thickness() const;
    double length() const;
    bool dragHandled() const { return m_dragHandled; }
    QLRulerLineView* rulerLineView() const { return m_rulerLineView; }

    // Draws the dirty rectangle's background, separator and divisions; answers the labels to
    // draw, already thinned.
    QList<RulerLabel> drawRect(const QRectF& dirty, GraphicsContext& context);
    // The width of a label's text; the label font's metrics unless a test sets its own.
    using LabelWidth = std::function<double(const QString&)>;
    void setLabelWidthFunction(LabelWidth width) { m_labelWidth = std::move(width); }

    void mouseDragged(const ToolEvent& event);
    void mouseUp(QPointF location);
    void moveRulerlineFromLocation(double from, double to);

    // The ruler's length of the clip view's visible origin, in the ruler's coordinates.
    double visibleOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawDivisions(GraphicsContext& context, const QLRulerUnit& unit, double x);
    void tick(GraphicsContext& context, double p, double from, double to);
    double labelWidth(const QString& text) const;

    QPointer<QLDocumentScrollView> m_scrollView;
    RulerOrientation m_orientation;
    QLRulerDelegate* m_delegate = nullptr;
    QString m_measurementUnits;
    bool m_dragHandled = false;
    QLRulerLineView* m_rulerLineView = nullptr;
    LabelWidth m_labelWidth;
};
