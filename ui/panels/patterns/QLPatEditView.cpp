/*
 * Draws a pattern as a grid of enlarged pixels and turns left-button input into cell positions for
 * a delegate, which owns the pattern and does the editing. Painting and hit testing both fetch the
 * pattern through patForEdit and share modifyStep, so the cell under the mouse is the one drawn
 * there. A press sends phase 1, drags send phase 0 and the release sends phase 2, with the start
 * point, axis lock and clear flag kept between them. modifyStatus gates input: at 0 or below
 * presses are ignored, and drags need at least 2.
 */
#include "ui/panels/patterns/QLPatEditView.h"

#include "app/tools/framework/QLCursors.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/Cursor.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/KeyboardMap.h"
#include "platform/appkit/ModifierFlags.h"
#include "ui/panels/attributes/QLPPixelPattern.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

QLPatEditView::QLPatEditView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fEditView"));
    // Without tracking, Qt delivers moves only while a button is down, and the cursor could not
    // follow the tool and the Option key during hovering.
    setMouseTracking(true);
    // Qt then skips erasing the background, so paintEvent has to cover the whole exposed area
    // itself, even when there is no pattern.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Divides by the step, drops the fraction and clamps to the pattern. With step 8 and width 16, x =
// 35 gives column 4, x = 200 gives 25 and is held to 15, and x = -3 gives 0. A drag that leaves
// the view therefore keeps working on the edge cells. With no usable pattern the result is (0, 0),
// which then names no real cell.
QPointF QLPatEditView::calculateForPoint(QPointF point) const
{
    const QLPPixelPattern* pattern = m_delegate ? m_delegate->patForEdit() : nullptr;
    if (!pattern || pattern->fWidth == 0 || pattern->fHeight == 0 || modifyStep <= 0)
        return QPointF(0, 0);
    const double s = modifyStep;
    const double column = std::min(double(pattern->fWidth) - 1, std::max(0.0, std::trunc(point.x() / s)));
    const double row = std::min(double(pattern->fHeight) - 1, std::max(0.0, std::trunc(point.y() / s)));
    return QPointF(column, row);
}

QRect QLPatEditView::cellRect(QPointF cell) const
{
    // Cell (3, 2) at step 8 covers x 24 to 31 and y 16 to 23.
    return QRect(int(cell.x()) * modifyStep, int(cell.y()) * modifyStep, modifyStep, modifyStep);
}

void QLPatEditView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor grid = AppKitServices::appearance().namedColor(QStringLiteral("editPatternViewGrid"), this);
    const QRect exposed = event->rect();
    QLPPixelPattern* pattern = m_delegate ? m_delegate->patForEdit() : nullptr;
    const int s = modifyStep;
    // A step below 2 leaves no room for colour beside the one-point gap, and a step of 0 would
    // divide by zero further down.
    if (!pattern || !pattern->pixels() || pattern->fWidth == 0 || pattern->fHeight == 0 || s < 2) {
        painter.fillRect(exposed, grid);
        return;
    }
    const int width = int(pattern->fWidth);
    const int height = int(pattern->fHeight);
    // Only the cells the exposed area touches, drawn as one image: each cell s - 1 points
    // square in its colour, the last row and column of its step in the grid colour.
    const int c0 = std::max(0, exposed.left() / s);
    const int r0 = std::max(0, exposed.top() / s);
    // QRect's right and bottom are inclusive, so they name the last exposed point. At step 8, an
    // exposed x range of 10 to 30 gives columns 1 to 3.
    const int c1 = std::min(width - 1, exposed.right() / s);
    const int r1 = std::min(height - 1, exposed.bottom() / s);
    if (c0 > c1 || r0 > r1) {
        painter.fillRect(exposed, grid);
        return;
    }
    const int columns = c1 - c0 + 1;
    const int rows = r1 - r0 + 1;
    const QRect target(c0 * s, r0 * s, columns * s, rows * s);
    // The target is widened to whole cells; whatever is exposed beyond the pattern's last column
    // or row gets the grid colour here.
    const QRegion outside = QRegion(exposed).subtracted(target);
    for (const QRect& r : outside)
        painter.fillRect(r, grid);

    const QRgb gridRgb = grid.rgb();
    QImage cells(target.size(), QImage::Format_RGB32);
    // One scan line is built per pattern row and copied s - 1 times, then the grid line closes the
    // step. The copies rely on Format_RGB32 using four bytes a pixel, the same as QRgb.
    std::vector<QRgb> line(size_t(target.width()));
    const std::vector<QRgb> gridLine(size_t(target.width()), gridRgb);
    const size_t lineBytes = line.size() * sizeof(QRgb);
    const uint8_t* bytes = pattern->pixels();
    for (int r = 0; r < rows; ++r) {
        // Rows are fRowBytes apart, which need not equal width times 4. The fourth byte of a pixel
        // is skipped, so it has no effect on the grid.
        const uint8_t* source = bytes + int64_t(r0 + r) * pattern->fRowBytes + int64_t(c0) * 4;
        QRgb* out = line.data();
        for (int c = 0; c < columns; ++c, source += 4) {
            std::fill_n(out, s - 1, qRgb(source[0], source[1], source[2]));
            out[s - 1] = gridRgb;
            out += s;
        }
        for (int k = 0; k < s - 1; ++k)
            std::memcpy(cells.scanLine(r * s + k), line.data(), lineBytes);
        std::memcpy(cells.scanLine(r * s + s - 1), gridLine.data(), lineBytes);
    }
    painter.drawImage(target.topLeft(), cells);
}

void QLPatEditView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || modifyStatus <= 0 || !m_delegate)
        return;
    const quint64 flags = modifierFlagsFromQt(event->modifiers());
    m_tracking = true;
    fAxis = 0;
    fClear = false;
    fMouseStartPoint = event->position();
    const QPointF cell = calculateForPoint(fMouseStartPoint);
    // Tools 1 and 3 are the ones that read modifiers on the press: Option reports the cell for its
    // colour instead of painting, Command asks for clearing. The clear flag is fixed here, so
    // letting go of Command during the drag changes nothing.
    if (drawTool == 1 || drawTool == 3) {
        if (flags & ModifierFlag::Option) {
            m_delegate->updateColorButton(this, cell);
            return;
        }
        fClear = (flags & ModifierFlag::Command) != 0;
    }
    m_delegate->updatePat(this, cell, 1, fClear);
}

void QLPatEditView::mouseMoveEvent(QMouseEvent* event)
{
    const quint64 flags = modifierFlagsFromQt(event->modifiers());
    updateCursor(flags);
    if (m_tracking && modifyStatus >= 2 && m_delegate)
        mouseDragged(event->position(), flags);
}

// The caller has checked m_delegate. The first move with Shift down locks the axis by the larger
// distance from the start, a tie going to vertical. The lock then holds until the button is
// released, even if Shift is let go. From (10, 10) to (30, 15), dx 20 beats dy 5, so fAxis is 1
// and y stays at 10.
void QLPatEditView::mouseDragged(QPointF location, quint64 flags)
{
    fMouseCurPoint = location;
    if (fAxis == 0 && (flags & ModifierFlag::Shift)) {
        const double dx = std::abs(fMouseCurPoint.x() - fMouseStartPoint.x());
        const double dy = std::abs(fMouseCurPoint.y() - fMouseStartPoint.y());
        fAxis = dx > dy ? 1 : 2;
    }
    if (fAxis == 2)
        fMouseCurPoint.setX(fMouseStartPoint.x());
    else if (fAxis == 1)
        fMouseCurPoint.setY(fMouseStartPoint.y());
    m_delegate->updatePat(this, calculateForPoint(fMouseCurPoint), 0, fClear);
    update();
}

void QLPatEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tracking)
        return;
    // Cleared before the status check, so the drag ends even if editing was switched off while the
    // button was down.
    m_tracking = false;
    if (modifyStatus <= 0 || !m_delegate)
        return;
    fAxis = 0;
    // The release has no cell to report; (-1, -1) lies outside every pattern, so the delegate must
    // go by the phase and not index with it.
    m_delegate->updatePat(this, QPointF(-1, -1), 2, false);
}

void QLPatEditView::leaveEvent(QEvent* event)
{
    AppKitServices::cursors().setViewCursor(this, Cursor());
    QWidget::leaveEvent(event);
}

void QLPatEditView::updateCursor(quint64 flags)
{
    // Option changes the cursor for the same tools whose press it changes. The flags come from
    // mouse moves, so pressing the key shows its effect at the next move.
    const bool option = (flags & ModifierFlag::Option) != 0;
    Cursor cursor;
    switch (drawTool) {
    case 1:
        cursor = option ? QLCursors::dropperEmpty() : Cursor::arrow();
        break;
    case 2:
        cursor = QLCursors::thumbBucket();
        break;
    case 3:
        cursor = option ? QLCursors::dropperEmpty() : QLCursors::paintBucket();
        break;
    default:
        cursor = Cursor::openHand();
        break;
    }
    CursorService& cursors = AppKitServices::cursors();
    if (cursors.viewCursor(this) != cursor)
        cursors.setViewCursor(this, cursor);
}
