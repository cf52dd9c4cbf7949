/*
 * Fills the widget with the engine's own pattern drawing, from a pattern object that setPreviewPat
 * replaces and paintEvent reads.
 */
#include "ui/panels/patterns/QLPatPreview.h"

#include "engine/document/CPixelPattern.h"
#include "engine/imaging/QuartzIS.h"
#include "platform/graphics/QtGraphicsContext.h"
#include "ui/panels/attributes/QLPPixelPattern.h"

#include <QPainter>

QLPatPreview::QLPatPreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fPreview"));
}

// Defined here because the header only forward-declares CPixelPattern, and unique_ptr needs the
// complete type to delete it.
QLPatPreview::~QLPatPreview() = default;

void QLPatPreview::setPreviewPat(const QLPPixelPattern& pattern)
{
    fPixPat = pattern.makePixelPattern();
    update();
}

void QLPatPreview::paintEvent(QPaintEvent*)
{
    if (!fPixPat)
        return;
    QPainter painter(this);
    QtGraphicsContext context(painter, GSize {double(width()), double(height())}, true);
    QuartzIS is(context);
    is.SaveState();
    fPixPat->DrawFillPattern(&is, CQVector {0, 0}, false, false, nullptr, nullptr);
    // CRect takes top, left, bottom, right, hence the height before the width.
    is.FillRect(CRect {0, 0, height(), width()});
    is.RestoreState();
}
