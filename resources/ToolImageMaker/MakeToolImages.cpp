// Draws the images of the tool buttons, the drop-down lists and the alignment section: black
// line art on a transparent ground (template images, tinted by the buttons), each at 1x and
// @2x. A tool variant's selected image is the same glyph cut out of a filled rounded tile.
// Run by hand (the target quillon_make_tool_images) when a glyph changes; its output is
// committed to resources/Images and listed in resources/tools.qrc.
//
//   quillon_make_tool_images <folder>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using P = QPointF;

// Side of an image whose list entry gives no other. The glyph lambdas use literal coordinates in
// this 24-point space, so changing the constant resizes the canvas and the selected tile but
// rescales no drawing.
constexpr double kSide = 24; // every image is kSide × kSide points
constexpr double kCheckSide = 16;
// Cursor images are 17 points square, that is 17 pixels at 1x and 34 at @2x.
constexpr double kCursorSide = 17;

// Drawing helpers in the image's own 24-point space, y down.
class Glyph {
public:
    // Keeps a reference to the painter without owning it, so the painter must outlive the Glyph.
    // Render makes both and lets them go together.
    explicit Glyph(QPainter& painter)
        : m_p(painter)
    {
    }

    // Gives direct access for shapes that have no helper here. Whatever pen the last helper left
    // is still in force, so callers set one with pen(), roundPen() or dashed() before they draw
    // through it.
    QPainter& painter() { return m_p; }

    void pen(double width)
    {
        // Flat caps end a stroke exactly at its end points and mitred joins keep corners sharp.
        // Clearing the brush makes a rectangle or ellipse drawn next an outline and not a filled
        // shape.
        m_p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        m_p.setBrush(Qt::NoBrush);
    }
    void roundPen(double width)
    {
        // Round caps reach half the pen width past both end points: a 2.6 wide stroke from y 5.5
        // to 11 inks from 4.2 to 12.3.
        m_p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_p.setBrush(Qt::NoBrush);
    }
    void dashed(double width = 1)
    {
        QPen pen(Qt::black, width, Qt::CustomDashLine, Qt::FlatCap);
        // Qt counts dash lengths in pen widths, not points. At width 1 this is 2 on and 2 off; at
        // width 0.8 it is 1.6 on and 1.6 off.
        pen.setDashPattern({2, 2});
        m_p.setPen(pen);
        m_p.setBrush(Qt::NoBrush);
    }
    void dashDot(double width = 1)
    {
        QPen pen(Qt::black, width, Qt::CustomDashLine, Qt::FlatCap);
        // Dash, gap, dot, gap, again in pen widths: at width 1.6 they come to 6.4, 2.4, 1.6 and
        // 2.4 points.
        pen.setDashPattern({4, 1.5, 1, 1.5});
        m_p.setPen(pen);
        m_p.setBrush(Qt::NoBrush);
    }

    void line(P a, P b, double width = 1)
    {
        // Sets its own solid pen, which replaces a dashed or round one chosen earlier. A dashed
        // line therefore has to be drawn through painter().drawLine().
        pen(width);
        m_p.drawLine(a, b);
    }
    void thin(P a, P b) { line(a, b, 1); }
    void bold(P a, P b) { line(a, b, 2); }

    void polyline(const std::vector<P>& points, double width = 1, bool closed = false)
    {
        pen(width);
        // A closed outline goes through drawPolygon so that the last corner is joined to the first
        // with a mitre like the others. It stays unfilled because pen() has cleared the brush.
        if (closed)
            m_p.drawPolygon(points.data(), int(points.size()));
        else
            m_p.drawPolyline(points.data(), int(points.size()));
    }

    void fill(const QPainterPath& path)
    {
        // Leaves the painter with no pen. Code that strokes through painter() after a fill must
        // set a pen again, or nothing is drawn.
        m_p.setPen(Qt::NoPen);
        m_p.fillPath(path, Qt::black);
    }
    void fillPolygon(const std::vector<P>& points)
    {
        QPainterPath path;
        // A polygon added to a path is left open unless its last point repeats the first, so the
        // subpath is closed by hand.
        path.addPolygon(QPolygonF(QList<P>(points.begin(), points.end())));
        path.closeSubpath();
        fill(path);
    }

    void dot(P centre, double radius = 1.5)
    {
        QPainterPath path;
        path.addEllipse(centre, radius, radius);
        fill(path);
    }
    // A small open square, the look of a shape's handle.
    void handle(P centre, bool filled = false)
    {
        // The 3-point box outlined with a 1-point pen covers 4 by 4 points, since half the stroke
        // falls outside. The filled form grows the box by 0.5 on each side to cover the same 4 by
        // 4.
        const QRectF box(centre.x() - 1.5, centre.y() - 1.5, 3, 3);
        if (filled) {
            QPainterPath path;
            path.addRect(box.adjusted(-0.5, -0.5, 0.5, 0.5));
            fill(path);
        } else {
            pen(1);
            m_p.drawRect(box);
        }
    }

    void circle(P centre, double radius, double width = 1)
    {
        pen(width);
        m_p.drawEllipse(centre, radius, radius);
    }
    // An arc through the angles (degrees, counter-clockwise from 3 o'clock) of an ellipse.
    void arc(const QRectF& box, double from, double span, double width = 1)
    {
        // Qt takes arc angles in sixteenths of a degree, so a span of 90 is passed as 1440. The
        // cast drops any finer fraction.
        pen(width);
        m_p.drawArc(box, int(from * 16), int(span * 16));
    }

    // A filled arrowhead with its tip at `tip`, pointing away from `from`.
    void arrowHead(P tip, P from, double length = 4, double halfWidth = 1.8)
    {
        // Only the direction from `tip` to `from` matters, not the distance between them; the size
        // of the head comes from the other two arguments.
        const QLineF axis(tip, from);
        const double len = axis.length();
        // Two equal points give no direction, so nothing is drawn and the division below is not
        // reached.
        if (len <= 0)
            return;
        // u runs back from the tip along the shaft and n is at right angles to it. With the tip at
        // (3.5, 16) and `from` at (20.5, 16), u is (1, 0) and the base lies at (7.5, 16), with
        // corners at y 17.8 and 14.2.
        const P u = (from - tip) / len;
        const P n(-u.y(), u.x());
        const P base = tip + u * length;
        fillPolygon({tip, base + n * halfWidth, base - n * halfWidth});
    }
    // A line with arrowheads at both ends.
    void dimension(P a, P b)
    {
        // The two ends must be different points, because the direction is divided by their
        // distance.
        const P u = (b - a) / QLineF(a, b).length();
        // The line stops 3 points short of each end so that its square ends don't blunt the tips,
        // and the 4-point heads overlap it by 1. Between x 3.5 and 20.5 it runs from 6.5 to 17.5.
        line(a + u * 3, b - u * 3, 1);
        arrowHead(a, b);
        arrowHead(b, a);
    }

    void text(const QRectF& box, const QString& text, double pixelSize, bool bold = false,
        int flags = Qt::AlignCenter)
    {
        // The label images depend on the fonts of the machine that runs the tool: if this family
        // is not installed, Qt picks another and the letter shapes change.
        QFont font(QStringLiteral("DejaVu Sans"));
        // The size is in the glyph's own points because the painter is already scaled: 8 gives
        // letters of 8 pixels at 1x and 16 at @2x. Hinting is turned off below so that the
        // outlines are not fitted to the pixel grid differently at the two scales.
        font.setPixelSize(int(pixelSize));
        font.setBold(bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        m_p.setFont(font);
        m_p.setPen(Qt::black);
        m_p.drawText(box, flags, text);
    }

private:
    QPainter& m_p;
};

using Draw = std::function<void(Glyph&)>;

// The list fills this struct by position in braces, so the order of the fields must not change
// without changing the entries too.
struct ToolImage {
    // The pointer is stored without copying the text, so it must outlast the list; the entries
    // pass string literals. It also becomes the file name, read as Latin-1.
    const char* name;
    Draw draw;
    // Fits only images of the default side, since Selected() draws its tile kSide wide.
    bool selected = false; // also write "<name>-selected"
    double side = kSide;
    bool halo = false; // a cursor: black on a white outline, not a template
};

// The pointer of the selection tool.
void Pointer(Glyph& g, P tip, double scale)
{
    // The corners are measured from the pointer's tip at (0, 0), so scaling leaves the tip exactly
    // at `tip`. At (7, 3) and scale 1.1 the lowest corner (6, 16.2) lands at (13.6, 20.82).
    std::vector<P> outline {
        {0, 0}, {0, 14}, {3.5, 10.8}, {6, 16.2}, {8.2, 15.2}, {5.8, 10}, {10.4, 10}};
    for (P& p : outline)
        p = tip + p * scale;
    g.fillPolygon(outline);
}

// A datum marker: a circle with a cross through it.
void Datum(Glyph& g, P c, double r)
{
    // The arms of the cross reach 2.5 points beyond the circle, so the whole mark is 2r + 5
    // across: a radius of 5 needs 15 points.
    g.circle(c, r);
    g.thin(P(c.x() - r - 2.5, c.y()), P(c.x() + r + 2.5, c.y()));
    g.thin(P(c.x(), c.y() - r - 2.5), P(c.x(), c.y() + r + 2.5));
}

// An angled line from a pivot on a base line, with its angle written beside it.
void AngleLine(Glyph& g, double degrees, const QString& label)
{
    const P pivot(3, 20.5);
    g.thin(pivot, P(21, 20.5));
    // Angles count counter-clockwise as in drawArc, but y grows downward, so the sine is
    // subtracted here and in the other glyphs that place points by angle.
    const double a = qDegreesToRadians(degrees);
    // A steep line is cut to 17 so that it leaves room at the top: at 90° it ends at y 20.5 − 17 =
    // 3.5.
    const double length = degrees >= 60 ? 17 : 18;
    g.bold(pivot, pivot + P(std::cos(a), -std::sin(a)) * length);
    // Shallow angles get an arc of radius 9 around the pivot. From 60° on, a square corner mark is
    // drawn instead, which is right for the one such angle in use, 90°.
    if (degrees < 60)
        g.arc(QRectF(pivot.x() - 9, pivot.y() - 9, 18, 18), 0, degrees);
    else
        g.polyline({P(pivot.x() + 3.5, 20.5), P(pivot.x() + 3.5, 17), P(pivot.x(), 17)}, 1);
    // The box ends at x 24 and the text is aligned to its right, so labels of different length
    // share a right edge clear of the pivot.
    g.text(QRectF(9, 1, 15, 10), label, 8, false, Qt::AlignRight | Qt::AlignTop);
}

// The bars of an alignment glyph along a guide; `vertical` guides run top to bottom.
void AlignBars(Glyph& g, bool vertical, double guide,
    const std::vector<std::pair<double, double>>& bars, double across)
{
    // each bar: where it starts and how long it runs across the guide; `across` is its thickness
    for (size_t i = 0; i < bars.size(); ++i) {
        QPainterPath path;
        // Bars are stacked along the guide with 3 points between them. At a thickness of 3.5 they
        // start at 5, 11.5 and 18, and the third ends at 21.5; a fourth would fall off the image.
        const double offset = 5 + double(i) * (across + 3);
        if (vertical)
            path.addRect(QRectF(bars[i].first, offset, bars[i].second, across));
        else
            path.addRect(QRectF(offset, bars[i].first, across, bars[i].second));
        g.fill(path);
    }
    if (vertical)
        g.line(P(guide, 2), P(guide, 22), 1);
    else
        g.line(P(2, guide), P(22, guide), 1);
}

// A double line along a path, the look of the parallel-line tools.
void DoubleLine(Glyph& g, const QPainterPath& centre, double gap, bool hatch)
{
    // The stroke of the centre path becomes a band `gap` wide, and the two lines are its edges. A
    // gap of 5 puts them 2.5 points to either side of the path.
    QPainterPathStroker stroker;
    stroker.setWidth(gap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setCapStyle(Qt::FlatCap);
    // simplified() merges the overlapping pieces of the stroke at corners; without it, inner edges
    // would show when the band is outlined.
    const QPainterPath band = stroker.createStroke(centre).simplified();
    if (hatch) {
        QPainter& p = g.painter();
        // The clip must be dropped before the outline is drawn. The outline is centred on the
        // band's edge, so a clip still in force would cut away its outer half.
        p.save();
        p.setClipPath(band);
        g.pen(0.8);
        // Each hatch line climbs 24 points while moving 24 to the right, so lines must start well
        // left of the image to reach its upper left corner. A step of 2.5 in x leaves about 1.8
        // points between neighbours, measured across them.
        for (double x = -24; x < 48; x += 2.5)
            p.drawLine(P(x, 24), P(x + 24, 0));
        p.restore();
    }
    g.pen(1);
    g.painter().drawPath(band);
}

// Corners run counter-clockwise from `startDegrees`. Six sides from 0° put a corner at 3 o'clock;
// five sides from 90° around (12, 12.5) at radius 8 put one at the top, at (12, 4.5).
QPainterPath RegularPolygon(P centre, double radius, int sides, double startDegrees)
{
    QPainterPath path;
    for (int i = 0; i < sides; ++i) {
        const double a = qDegreesToRadians(startDegrees + 360.0 * i / sides);
        const P corner = centre + P(std::cos(a), -std::sin(a)) * radius;
        // The first corner has to be a move: a line there would start from the path's default
        // origin at (0, 0).
        if (i == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    // Closing the path gives a mitre at the first corner too, and lets DoubleLine turn it into a
    // ring instead of a band with two cut ends.
    path.closeSubpath();
    return path;
}

// Builds the list but draws nothing yet: each entry holds a lambda that Render calls once per
// scale, so a glyph must draw the same thing at each call.
std::vector<ToolImage> Images()
{
    std::vector<ToolImage> images;
    // Leaves `side` and `halo` at their defaults. An entry that needs another side or a halo is
    // pushed onto the list directly, as the last two are.
    auto add = [&](const char* name, Draw draw, bool selected = false) {
        images.push_back({name, std::move(draw), selected});
    };
    // Marks the entry as selectable, so main writes four files for it instead of two.
    auto variant = [&](const char* name, Draw draw) { add(name, std::move(draw), true); };

    // The drafting palette's own buttons.
    add("arrow", [](Glyph& g) { Pointer(g, P(7, 3), 1.1); });
    add("rotate", [](Glyph& g) {
        // The arc starts at 120° and spans 270°, so it ends at 390°, which is 30°. The arrowhead
        // below is placed at that angle and has to follow if the arc changes.
        g.arc(QRectF(4, 4, 16, 16), 120, 270, 1.6);
        const double a = qDegreesToRadians(30.0);
        const P end = P(12, 12) + P(std::cos(a), -std::sin(a)) * 8;
        // Both points are offsets from the arc's end, chosen to lie along its tangent there, so
        // that the head continues the direction of the turn.
        g.arrowHead(end + P(-1.8, -3.2), end + P(1.5, 2.6), 5, 2.4);
        g.thin(P(10, 12), P(14, 12));
        g.thin(P(12, 10), P(12, 14));
    });
    add("hand", [](Glyph& g) {
        g.roundPen(2.6);
        QPainter& p = g.painter();
        p.drawLine(P(8, 11), P(8, 5.5));
        p.drawLine(P(11, 10), P(11, 3.5));
        p.drawLine(P(14, 10), P(14, 4.5));
        p.drawLine(P(17, 11), P(17, 7));
        p.drawLine(P(6.8, 15.5), P(4.2, 12));
        QPainterPath palm;
        palm.moveTo(6.8, 10);
        palm.lineTo(18.3, 10);
        palm.lineTo(18.3, 15.5);
        palm.quadTo(18.3, 21, 13.5, 21);
        palm.lineTo(11.5, 21);
        palm.quadTo(7.5, 21, 6.2, 17);
        palm.closeSubpath();
        // The palm comes after the fingers because fill() takes the pen away. Its top edge at y 10
        // overlaps the lower ends of the four upright strokes, so they join up into one shape.
        g.fill(palm);
    });
    add("rectangle", [](Glyph& g) {
        g.pen(1.5);
        g.painter().drawRect(QRectF(3.75, 6.75, 16.5, 10.5));
    });
    add("text", [](Glyph& g) {
        g.polyline({P(5, 20), P(12, 3.5), P(19, 20)}, 2);
        g.line(P(7.6, 14), P(16.4, 14), 1.6);
        g.line(P(3, 20.5), P(8, 20.5), 1);
        g.line(P(16, 20.5), P(21, 20.5), 1);
    });
    add("ellipse", [](Glyph& g) {
        g.pen(1.5);
        g.painter().drawEllipse(QRectF(2.75, 6.25, 18.5, 11.5));
    });
    add("polygon", [](Glyph& g) {
        const std::vector<P> corners {P(4, 18), P(6, 6), P(14, 3.5), P(20, 10), P(15, 20)};
        g.polyline(corners, 1.5, true);
        for (P c : corners)
            g.handle(c, true);
    });
    add("polyline", [](Glyph& g) {
        const std::vector<P> corners {P(3, 19), P(8, 6), P(14, 15), P(21, 4)};
        g.polyline(corners, 1.5);
        for (P c : corners)
            g.handle(c, true);
    });
    add("bezier", [](Glyph& g) {
        QPainterPath curve(P(3, 19));
        curve.cubicTo(P(6, 3), P(18, 21), P(21, 5));
        g.pen(1.6);
        g.painter().drawPath(curve);
        g.thin(P(3, 19), P(6, 5));
        g.thin(P(21, 5), P(18, 19));
        g.handle(P(6, 5));
        g.handle(P(18, 19));
        g.dot(P(3, 19));
        g.dot(P(21, 5));
    });
    add("spline", [](Glyph& g) {
        QPainterPath curve(P(2.5, 16));
        curve.cubicTo(P(5, 5), P(9, 5), P(12, 12));
        // The control points on either side of the joint at (12, 12) mirror each other, (9, 5) and
        // (15, 19), so the curve passes through it without a kink.
        curve.cubicTo(P(15, 19), P(19, 19), P(21.5, 8));
        g.pen(1.6);
        g.painter().drawPath(curve);
        // The second and fourth handles are placed by hand near the middle of their segments; the
        // first segment's middle works out at about (7.1, 7.3). If the curve is changed, these
        // must be moved with it.
        for (P c : {P(2.5, 16), P(7.5, 7.2), P(12, 12), P(16.5, 16.8), P(21.5, 8)})
            g.handle(c, true);
    });
    add("freehand-shape", [](Glyph& g) {
        QPainterPath blob(P(5, 12));
        blob.cubicTo(P(3, 4), P(11, 2), P(14, 5));
        blob.cubicTo(P(17, 8), P(22, 6), P(21, 13));
        blob.cubicTo(P(20, 20), P(13, 17), P(10, 20));
        blob.cubicTo(P(7, 22), P(6, 16), P(5, 12));
        g.pen(1.5);
        g.painter().drawPath(blob);
    });
    add("star", [](Glyph& g) {
        QPainterPath star;
        // Ten corners 36° apart, starting at the top, alternate between radius 10 and 4.2. The
        // centre lies at 12.8 because the lower tips reach only 8.1 below it, against 10 above,
        // which evens out the margins.
        for (int i = 0; i < 10; ++i) {
            const double a = qDegreesToRadians(90.0 + 36.0 * i);
            const double r = i % 2 ? 4.2 : 10;
            const P corner = P(12, 12.8) + P(std::cos(a), -std::sin(a)) * r;
            i ? star.lineTo(corner) : star.moveTo(corner);
        }
        star.closeSubpath();
        g.pen(1.4);
        g.painter().drawPath(star);
    });
    add("marker", [](Glyph& g) {
        Datum(g, P(12, 12), 5);
        g.dot(P(12, 12), 1.6);
    });
    add("repeated-paste", [](Glyph& g) {
        for (int i = 0; i < 3; ++i) {
            // The boxes are 8 wide and start at 3, 8 and 13, so each overlaps the one before by 3
            // points in both directions.
            const QRectF box(3 + 5 * i, 3 + 5 * i, 8, 8);
            QPainterPath path;
            path.addRect(box);
            // each copy hides the one behind it
            g.painter().setCompositionMode(QPainter::CompositionMode_Clear);
            // In Clear mode the fill's black is ignored and the pixels turn transparent. Filling
            // with white instead would leave opaque pixels, which a template image would show as
            // ink.
            g.fill(path);
            // Normal drawing must come back before the outline, which would otherwise be erased as
            // well, as would the strokes that follow.
            g.painter().setCompositionMode(QPainter::CompositionMode_SourceOver);
            g.pen(i == 2 ? 1.6 : 1);
            g.painter().drawRect(box);
        }
    });
    add("edit-datum", [](Glyph& g) {
        Datum(g, P(9, 9), 4);
        Pointer(g, P(13, 11), 0.72);
    });
    add("dropper", [](Glyph& g) {
        g.roundPen(4.5);
        g.painter().drawLine(P(16.5, 7.5), P(18.5, 5.5));
        g.roundPen(2.2);
        g.painter().drawLine(P(13, 8), P(16, 11));
        g.roundPen(1.4);
        g.painter().drawLine(P(14.5, 9.5), P(5.5, 18.5));
        g.painter().drawLine(P(5.5, 18.5), P(4, 20));
    });
    add("zoom", [](Glyph& g) {
        g.circle(P(10, 10), 6.5, 1.6);
        g.roundPen(3);
        g.painter().drawLine(P(15, 15), P(20.5, 20.5));
        g.thin(P(7, 10), P(13, 10));
        g.thin(P(10, 7), P(10, 13));
    });
    add("view-1to1", [](Glyph& g) {
        // "1:1" in strokes: two ones with their flags and bases, and a colon.
        for (double x : {6.5, 17.5}) {
            g.line(P(x, 5), P(x, 19), 1.8);
            g.line(P(x - 2.8, 7.5), P(x + 0.5, 5), 1.5);
            g.line(P(x - 2.5, 19.2), P(x + 2.5, 19.2), 1.2);
        }
        g.dot(P(12, 9.5), 1.3);
        g.dot(P(12, 16.5), 1.3);
    });

    // Frame selection.
    variant("marquee-inside", [](Glyph& g) {
        g.dashed(1);
        g.painter().drawRect(QRectF(2.5, 4.5, 19, 15));
        QPainterPath inside;
        inside.addRect(QRectF(7, 9, 8, 6));
        g.fill(inside);
    });
    variant("marquee-touching", [](Glyph& g) {
        g.dashed(1);
        g.painter().drawRect(QRectF(2.5, 4.5, 14, 12));
        QPainterPath across;
        // The block runs from 11 to 21 across and from 11 to 20 down, so it crosses the frame's
        // right and bottom edges, both at 16.5.
        across.addRect(QRectF(11, 11, 10, 9));
        g.fill(across);
    });

    // Lines.
    variant("line", [](Glyph& g) {
        g.bold(P(4, 20), P(20, 4));
        g.handle(P(4, 20), true);
        g.handle(P(20, 4), true);
    });
    variant("line-5", [](Glyph& g) { AngleLine(g, 5, QStringLiteral("5°")); });
    variant("line-15", [](Glyph& g) { AngleLine(g, 15, QStringLiteral("15°")); });
    variant("line-30", [](Glyph& g) { AngleLine(g, 30, QStringLiteral("30°")); });
    variant("line-45", [](Glyph& g) { AngleLine(g, 45, QStringLiteral("45°")); });
    variant("line-90", [](Glyph& g) { AngleLine(g, 90, QStringLiteral("90°")); });

    // Lines drawn from other shapes: the given shape thin, the new line bold.
    variant("parallel-line", [](Glyph& g) {
        g.thin(P(3, 15), P(15, 3));
        g.bold(P(9, 21), P(21, 9));
        g.line(P(10, 9), P(14, 13), 0.8);
        g.arrowHead(P(8.6, 7.6), P(14, 13), 2.6, 1.4);
        g.arrowHead(P(15.4, 14.4), P(10, 9), 2.6, 1.4);
    });
    variant("tangent-circles", [](Glyph& g) {
        g.circle(P(6.5, 14), 4);
        g.circle(P(16.5, 12), 5.5);
        // the outer tangent above both circles: unit normal n with n · (c2 − c1) = r1 − r2
        const P c1(6.5, 14), c2(16.5, 12);
        // For these circles d is about 10.2, so c is −0.147 and s 0.989. The line touches them at
        // about (5.1, 10.2) and (14.6, 6.8). The square root needs the radii to differ by less
        // than d.
        const double r1 = 4, r2 = 5.5;
        const double d = QLineF(c1, c2).length();
        const P v = (c2 - c1) / d;
        // With y down this perpendicular points up the image; the opposite sign would give the
        // tangent below the circles.
        const P perp(v.y(), -v.x());
        const double c = (r1 - r2) / d, s = std::sqrt(1 - c * c);
        const P n = v * c + perp * s;
        const P a = c1 + n * r1;
        const P b = c2 + n * r2;
        const P u = (b - a) / QLineF(a, b).length();
        g.bold(a - u * 3, b + u * 3);
    });
    variant("tangent-line", [](Glyph& g) {
        g.circle(P(14, 14), 6);
        // tangent from (2, 4) touching the circle's upper left
        const P c(14, 14), from(2, 5);
        // The point, the centre and the contact form a right-angled triangle with its right angle
        // at the contact. Here d is 15, so the line turns asin(6/15), about 23.6°, from the
        // direction to the centre, and its length to the contact is √(225 − 36), about 13.7.
        const double d = QLineF(from, c).length(), r = 6;
        const double base = std::atan2(c.y() - from.y(), c.x() - from.x());
        const double off = std::asin(r / d);
        const double a = base + off;
        const double t = std::sqrt(d * d - r * r);
        const P touch = from + P(std::cos(a), std::sin(a)) * t;
        const P u = (touch - from) / t;
        g.bold(from, touch + u * 7);
        g.dot(touch, 1.4);
    });
    variant("center-line", [](Glyph& g) {
        g.thin(P(3, 4.5), P(21, 4.5));
        g.thin(P(3, 19.5), P(21, 19.5));
        // The line is drawn through the painter because thin() or line() would put a solid pen
        // back in place of this one.
        g.dashDot(1.6);
        g.painter().drawLine(P(2, 12), P(22, 12));
    });
    variant("midpoint-line", [](Glyph& g) {
        // the segment's ends ticked, the new line from its middle
        g.thin(P(2.5, 19.5), P(21.5, 19.5));
        g.thin(P(2.5, 16.5), P(2.5, 22.5));
        g.thin(P(21.5, 16.5), P(21.5, 22.5));
        g.bold(P(12, 19.5), P(18.5, 3.5));
        g.dot(P(12, 19.5), 2);
    });
    variant("endpoint-line", [](Glyph& g) {
        g.thin(P(2, 19.5), P(11, 19.5));
        g.thin(P(2, 16.5), P(2, 22.5));
        g.bold(P(11, 19.5), P(20, 4));
        g.dot(P(11, 19.5), 2);
    });
    variant("perpendicular-line", [](Glyph& g) {
        g.thin(P(2, 19.5), P(22, 19.5));
        g.bold(P(11, 19.5), P(11, 3));
        g.polyline({P(11, 14.5), P(16, 14.5), P(16, 19.5)}, 1);
    });

    // Rounded rectangles: circular corners, corners in proportion to the sides, elliptical
    // corners; a dotted construction shows the corner kind.
    variant("rounded-rect-circular", [](Glyph& g) {
        g.pen(1.5);
        g.painter().drawRoundedRect(QRectF(2.75, 5.75, 18.5, 12.5), 4, 4);
        g.dashed(0.8);
        // The dashed circle has the corner's radius and its centre 4 points in from the
        // rectangle's corner at (2.75, 5.75), so it lies exactly in the curve. The elliptical
        // variant does the same with 7 and 3.5.
        g.painter().drawEllipse(P(6.75, 9.75), 4, 4);
    });
    variant("rounded-rect-proportional", [](Glyph& g) {
        g.pen(1.5);
        // With RelativeSize the radii are percentages of half the width and half the height, so
        // the corners curve about 2.3 points across and 1.6 down.
        g.painter().drawRoundedRect(QRectF(2.75, 5.75, 18.5, 12.5), 25, 25, Qt::RelativeSize);
        g.line(P(2.5, 3), P(7.2, 3), 0.8);
        g.line(P(2.5, 2), P(2.5, 4), 0.8);
        g.line(P(7.2, 2), P(7.2, 4), 0.8);
        g.line(P(16.8, 21), P(21.5, 21), 0.8);
        g.line(P(16.8, 20), P(16.8, 22), 0.8);
        g.line(P(21.5, 20), P(21.5, 22), 0.8);
    });
    variant("rounded-rect-elliptical", [](Glyph& g) {
        g.pen(1.5);
        g.painter().drawRoundedRect(QRectF(2.75, 5.75, 18.5, 12.5), 7, 3.5);
        g.dashed(0.8);
        g.painter().drawEllipse(P(9.75, 9.25), 7, 3.5);
    });

    // Circles.
    variant("circle-radius", [](Glyph& g) {
        g.circle(P(12, 12), 9, 1.5);
        // The offset 6.4 is 9 × cos 45° rounded, which puts the end on the rim. The diameter
        // glyphs use the same points.
        g.thin(P(12, 12), P(18.4, 5.6));
        g.dot(P(12, 12));
    });
    variant("circle-diameter", [](Glyph& g) {
        g.circle(P(12, 12), 9, 1.5);
        g.thin(P(5.6, 18.4), P(18.4, 5.6));
        g.dot(P(5.6, 18.4));
        g.dot(P(18.4, 5.6));
    });
    variant("circle-3-points", [](Glyph& g) {
        g.circle(P(12, 12), 9, 1.5);
        for (double degrees : {100.0, 215.0, 335.0}) {
            const double a = qDegreesToRadians(degrees);
            g.handle(P(12, 12) + P(std::cos(a), -std::sin(a)) * 9, true);
        }
    });
    variant("circle-concentric", [](Glyph& g) {
        g.circle(P(12, 12), 9.5, 1);
        g.circle(P(12, 12), 5.5, 1.8);
        g.thin(P(10, 12), P(14, 12));
        g.thin(P(12, 10), P(12, 14));
    });

    // Arcs.
    variant("arc-radius", [](Glyph& g) {
        // The box has its centre at (6, 18) and a radius of 16, and reaches outside the image.
        // Only the quarter from (22, 18) up to (6, 2) is drawn, and the dashed radii end at those
        // two points.
        g.arc(QRectF(-10, 2, 32, 32), 0, 90, 1.6);
        g.dashed(0.8);
        g.painter().drawLine(P(6, 18), P(22, 18));
        g.painter().drawLine(P(6, 18), P(6, 2));
        g.dot(P(6, 18));
    });
    variant("arc-3-points", [](Glyph& g) {
        // From 10° over 160° the arc ends at 170°. Its centre is (12, 15) and its radius 10, the
        // values the handles below are worked out from.
        g.arc(QRectF(2, 5, 20, 20), 10, 160, 1.6);
        for (double degrees : {10.0, 90.0, 170.0}) {
            const double a = qDegreesToRadians(degrees);
            g.handle(P(12, 15) + P(std::cos(a), -std::sin(a)) * 10, true);
        }
    });
    variant("arc-elliptical", [](Glyph& g) {
        g.dashed(0.8);
        g.painter().drawEllipse(QRectF(2, 6, 20, 12));
        g.arc(QRectF(2, 6, 20, 12), 0, 180, 1.8);
    });
    variant("arc-concentric", [](Glyph& g) {
        g.arc(QRectF(2, 6, 20, 20), 0, 180, 1);
        // Both boxes have their centre at (12, 16), where the small cross is drawn; resizing one
        // means moving its corner as well.
        g.arc(QRectF(6.5, 10.5, 11, 11), 0, 180, 1.8);
        g.thin(P(10.5, 16), P(13.5, 16));
        g.thin(P(12, 14.5), P(12, 17.5));
    });

    // Freehand lines: the fitted one smooth with its points, the plain one as drawn.
    variant("freehand-fitted", [](Glyph& g) {
        QPainterPath curve(P(2.5, 17));
        curve.cubicTo(P(5, 6), P(9, 5), P(11, 11));
        curve.cubicTo(P(13, 17), P(17, 19), P(21.5, 6));
        g.pen(1.6);
        g.painter().drawPath(curve);
        g.handle(P(2.5, 17));
        g.handle(P(11, 11));
        g.handle(P(21.5, 6));
    });
    variant("freehand-plain", [](Glyph& g) {
        g.roundPen(1.5);
        const std::vector<P> points {P(2.5, 17), P(3.5, 13), P(4.2, 11.5), P(5.5, 8.5), P(6.6, 7.8),
            P(8, 8.6), P(9, 10.5), P(10.4, 12.2), P(11, 14.5), P(12.6, 16), P(14.5, 17.2),
            P(16, 16.4), P(17.6, 14.5), P(18.4, 12), P(19.8, 9.6), P(20.6, 7.2), P(21.5, 6)};
        g.painter().drawPolyline(points.data(), int(points.size()));
    });

    // Parallel lines and walls.
    variant("parallel-lines", [](Glyph& g) {
        QPainterPath path(P(3, 19));
        path.lineTo(P(11, 6));
        path.lineTo(P(21, 15));
        DoubleLine(g, path, 4.5, false);
    });
    variant("parallel-polygon", [](Glyph& g) {
        QPainterPath path = RegularPolygon(P(12, 12.5), 8, 5, 90);
        DoubleLine(g, path, 3.5, false);
    });
    variant("wall", [](Glyph& g) {
        QPainterPath path(P(2, 17));
        path.lineTo(P(14, 17));
        path.lineTo(P(14, 4));
        DoubleLine(g, path, 5, true);
    });
    variant("wall-polygon", [](Glyph& g) {
        QPainterPath path;
        path.addRect(QRectF(5, 5.5, 14, 13));
        DoubleLine(g, path, 4, true);
    });
    variant("wall-segment", [](Glyph& g) {
        QPainterPath path(P(3, 19));
        path.lineTo(P(21, 5));
        DoubleLine(g, path, 5, true);
    });
    variant("extrude-polyline", [](Glyph& g) {
        // an edge of a shape, thin, with a wall drawn out of it in two segments
        g.thin(P(3, 21), P(3, 5));
        QPainterPath path(P(3, 13));
        path.lineTo(P(13, 13));
        path.lineTo(P(13, 3));
        DoubleLine(g, path, 4, true);
    });
    variant("extrude", [](Glyph& g) {
        // a prism in oblique projection: front face, back edges and the receding lines
        const QRectF front(3, 9, 12, 12);
        const P depth(6, -6);
        g.pen(1);
        g.painter().drawLine(front.topLeft(), front.topLeft() + depth);
        g.painter().drawLine(front.topRight(), front.topRight() + depth);
        g.painter().drawLine(front.bottomRight(), front.bottomRight() + depth);
        g.painter().drawLine(front.topLeft() + depth, front.topRight() + depth);
        g.painter().drawLine(front.topRight() + depth, front.bottomRight() + depth);
        // The three edges that meet at the back lower left corner, (9, 15), are hidden behind the
        // front face, so they are dashed.
        g.dashed(0.8);
        g.painter().drawLine(front.bottomLeft(), front.bottomLeft() + depth);
        g.painter().drawLine(front.bottomLeft() + depth, front.topLeft() + depth);
        g.painter().drawLine(front.bottomLeft() + depth, front.bottomRight() + depth);
        // The front face comes last, with a wider pen, so that it covers the ends of the edges
        // that meet it.
        g.pen(1.6);
        g.painter().drawRect(front);
    });

    // Regular polygons, from the centre or from one side.
    variant("regular-polygon-center", [](Glyph& g) {
        g.pen(1.5);
        g.painter().drawPath(RegularPolygon(P(12, 12), 9.5, 6, 0));
        g.dot(P(12, 12));
        g.thin(P(12, 12), P(21.5, 12));
    });
    variant("regular-polygon-side", [](Glyph& g) {
        g.pen(1);
        g.painter().drawPath(RegularPolygon(P(12, 11), 9.5, 6, 0));
        // 240° and 300° are the two lower corners of this hexagon, so the bold line lies exactly
        // on its bottom side, from about (7.25, 19.2) to (16.75, 19.2).
        const P a = P(12, 11)
            + P(std::cos(qDegreesToRadians(240.0)), -std::sin(qDegreesToRadians(240.0))) * 9.5;
        const P b = P(12, 11)
            + P(std::cos(qDegreesToRadians(300.0)), -std::sin(qDegreesToRadians(300.0))) * 9.5;
        g.bold(a, b);
        g.handle(a, true);
        g.handle(b, true);
    });

    // Dimensions: extension lines thin, dimension lines with arrowheads, the figure a bar.
    add("dimension-horizontal", [](Glyph& g) {
        g.thin(P(3.5, 4), P(3.5, 21));
        g.thin(P(20.5, 4), P(20.5, 21));
        g.dimension(P(3.5, 16), P(20.5, 16));
        g.line(P(8.5, 11.5), P(15.5, 11.5), 2);
    });
    add("dimension-vertical", [](Glyph& g) {
        g.thin(P(3, 3.5), P(20, 3.5));
        g.thin(P(3, 20.5), P(20, 20.5));
        g.dimension(P(8, 3.5), P(8, 20.5));
        g.line(P(12.5, 8.5), P(12.5, 15.5), 2);
    });
    add("dimension-aligned", [](Glyph& g) {
        // the measured edge runs from (4, 20) to (20, 4); the dimension sits above it
        g.thin(P(4, 20), P(20, 4));
        g.thin(P(4, 20), P(0.5, 16.5));
        g.thin(P(20, 4), P(16.5, 0.5));
        g.dimension(P(1.8, 17.8), P(17.8, 1.8));
        g.line(P(15, 12), P(19, 8), 2);
    });
    add("dimension-perpendicular", [](Glyph& g) {
        g.thin(P(2, 21), P(22, 11)); // the reference line
        g.dot(P(7, 4), 1.5); // the point
        // foot of the perpendicular from the point to the line
        const P a(2, 21), d(20, -10), pt(7, 4);
        // Projects the point onto the line: t is (5 × 20 + 17 × 10) / 500 = 0.54, so the foot is
        // at (12.8, 15.6), a little past the middle of the line.
        const double t = ((pt.x() - a.x()) * d.x() + (pt.y() - a.y()) * d.y())
            / (d.x() * d.x() + d.y() * d.y());
        const P foot = a + d * t;
        g.dimension(pt, foot);
        const P u = d / std::hypot(d.x(), d.y());
        const P n = (pt - foot) / QLineF(pt, foot).length();
        // The right-angle mark is built from the directions along and across the line, so it stays
        // square to the slanted line.
        g.polyline({foot + u * 3, foot + u * 3 + n * 3, foot + n * 3}, 0.8);
    });
    add("dimension-diameter", [](Glyph& g) {
        g.circle(P(12, 12), 9, 1.2);
        g.dimension(P(5.6, 18.4), P(18.4, 5.6));
        g.circle(P(20, 20), 2.5, 1);
        g.thin(P(17.8, 22.5), P(22.2, 17.5));
    });
    add("dimension-radius", [](Glyph& g) {
        g.circle(P(10, 14), 8, 1.2);
        g.dot(P(10, 14), 1.3);
        // (1, −1) is √2 long, so dividing the radius by √2 puts the point on the rim, at about
        // (15.7, 8.3). The leader goes on from there at the same 45°.
        const P rim = P(10, 14) + P(1, -1) * (8 / std::sqrt(2.0));
        g.thin(P(10, 14), rim);
        g.arrowHead(rim, P(10, 14));
        g.thin(rim, P(21, 3));
        g.text(QRectF(15, 8, 9, 9), QStringLiteral("R"), 8, true);
    });
    add("dimension-center-mark", [](Glyph& g) {
        g.circle(P(12, 12), 7, 1.2);
        g.line(P(9, 12), P(15, 12), 1.2);
        g.line(P(12, 9), P(12, 15), 1.2);
        g.thin(P(1.5, 12), P(3.5, 12));
        g.thin(P(20.5, 12), P(22.5, 12));
        g.thin(P(12, 1.5), P(12, 3.5));
        g.thin(P(12, 20.5), P(12, 22.5));
    });
    add("dimension-angular", [](Glyph& g) {
        const P vertex(3, 20);
        g.thin(vertex, P(22, 20));
        const double a = qDegreesToRadians(50.0);
        g.thin(vertex, vertex + P(std::cos(a), -std::sin(a)) * 20);
        const double r = 14;
        // The arc runs from 8° to 42° and leaves 8° free at both ends of the 50° angle for the
        // arrowheads.
        g.arc(QRectF(vertex.x() - r, vertex.y() - r, 2 * r, 2 * r), 8, 34, 1);
        const P end1 = vertex + P(r, 0);
        const P end2 = vertex + P(std::cos(a), -std::sin(a)) * r;
        g.arrowHead(end1, end1 + P(-0.4, -4));
        g.arrowHead(end2, end2 + P(3.2, 2.4));
    });
    add("measure", [](Glyph& g) {
        // a ruler laid on the slant, with its graduations
        QPainter& p = g.painter();
        // The saved state is restored at the end because the ruler is drawn in turned coordinates
        // with its middle at (0, 0).
        p.save();
        p.translate(12, 12);
        p.rotate(-35);
        g.pen(1.3);
        p.drawRect(QRectF(-10.5, -3.5, 21, 7));
        for (int i = 0; i < 9; ++i) {
            const double x = -8 + 2 * i;
            // Even marks run from the edge to the ruler's middle line, 3.5 points, and odd ones 2
            // points, so long and short graduations alternate.
            g.line(P(x, -3.5), P(x, i % 2 ? -1.5 : 0), 0.9);
        }
        p.restore();
    });

    // The alignment section's tools.
    add("align-left", [](Glyph& g) {
        AlignBars(g, true, 3.5, {{3.5, 14}, {3.5, 9}, {3.5, 17}}, 3.5);
    });
    add("align-right", [](Glyph& g) {
        // Start and length of each bar must add up to the guide: 6.5 + 14, 11.5 + 9 and 3.5 + 17
        // all give 20.5. For the centred glyphs, start plus half the length gives 12.
        AlignBars(g, true, 20.5, {{6.5, 14}, {11.5, 9}, {3.5, 17}}, 3.5);
    });
    add("align-top", [](Glyph& g) {
        AlignBars(g, false, 3.5, {{3.5, 14}, {3.5, 9}, {3.5, 17}}, 3.5);
    });
    add("align-bottom", [](Glyph& g) {
        AlignBars(g, false, 20.5, {{6.5, 14}, {11.5, 9}, {3.5, 17}}, 3.5);
    });
    add("align-vertical-centers", [](Glyph& g) {
        // the shapes' vertical centres on one horizontal line
        AlignBars(g, false, 12, {{5, 14}, {7.5, 9}, {3.5, 17}}, 3.5);
    });
    add("align-horizontal-centers", [](Glyph& g) {
        // the shapes' horizontal centres on one vertical line
        AlignBars(g, true, 12, {{5, 14}, {7.5, 9}, {3.5, 17}}, 3.5);
    });
    add("distribute-on-line", [](Glyph& g) {
        g.thin(P(2, 21), P(22, 3));
        for (int i = 0; i < 3; ++i) {
            QPainterPath box;
            // The step (7, −6.3) has the slope of the line from (2, 21) to (22, 3), so the centres
            // (5, 18.3), (12, 12) and (19, 5.7) all lie on it.
            const P c = P(5, 18.3) + P(7, -6.3) * i;
            box.addRect(QRectF(c.x() - 2.5, c.y() - 2.5, 5, 5));
            g.fill(box);
        }
    });
    add("rotation-reference", [](Glyph& g) {
        Datum(g, P(12, 12), 3.5);
        g.arc(QRectF(3, 3, 18, 18), 20, 140, 1.2);
        const double a = qDegreesToRadians(160.0);
        const P end = P(12, 12) + P(std::cos(a), -std::sin(a)) * 9;
        g.arrowHead(end + P(-0.8, 3.2), end + P(1.5, -2.2), 4, 2);
    });
    add("select-resize-point", [](Glyph& g) {
        g.pen(1);
        g.painter().drawRect(QRectF(4.5, 4.5, 15, 15));
        // The bottom right corner is left out of the handles, since the larger filled block is
        // drawn there, centred on (19.5, 19.5).
        for (P c : {P(4.5, 4.5), P(12, 4.5), P(19.5, 4.5), P(4.5, 12), P(19.5, 12), P(4.5, 19.5),
                 P(12, 19.5)})
            g.handle(c);
        QPainterPath chosen;
        chosen.addRect(QRectF(17, 17, 5, 5));
        g.fill(chosen);
    });
    add("select-point", [](Glyph& g) {
        g.thin(P(2, 6.5), P(11, 6.5));
        g.thin(P(6.5, 2), P(6.5, 11));
        g.dot(P(6.5, 6.5), 1.6);
        Pointer(g, P(10, 9), 0.8);
    });
    add("align-to-drawing", [](Glyph& g) {
        // the drawing's sheet with a shape moved into its top right corner
        g.pen(1);
        g.painter().drawRect(QRectF(2.5, 2.5, 19, 19));
        QPainterPath shape;
        // The frame's 1-point line has its inner edges at 3 and 21, so the block's top at 3 and
        // right side at 21 just meet them.
        shape.addRect(QRectF(13, 3, 8, 6));
        g.fill(shape);
        g.dashed(0.8);
        g.painter().drawRect(QRectF(6.5, 11.5, 7, 5));
        g.arrowHead(P(13.5, 9.8), P(10, 12.5), 3, 1.5);
    });

    // The drop-down list's mark of the current row.
    images.push_back({"checkmark",
        [](Glyph& g) {
            g.roundPen(2);
            const P points[] = {P(3, 8.5), P(6.5, 12), P(13, 4)};
            g.painter().drawPolyline(points, 3);
        },
        false, kCheckSide});

    // The measure tool's stand-in cursor: its top left corner lies under the mouse.
    images.push_back({"Measure",
        [](Glyph& g) {
            // The tip is set 1 point in from the corner to leave room for the white ring that
            // Render adds on all sides.
            Pointer(g, P(1, 1), 0.62);
            QPainter& p = g.painter();
            p.save();
            p.translate(12, 12.5);
            p.rotate(-45);
            g.pen(1);
            p.drawRect(QRectF(-5.5, -2, 11, 4));
            for (int i = 0; i < 4; ++i)
                g.line(P(-3 + 2 * i, -2), P(-3 + 2 * i, i % 2 ? -0.8 : 0), 0.8);
            p.restore();
        },
        false, kCursorSide, true});
    return images;
}

QImage Render(const ToolImage& image, int scale)
{
    // The image is sized in pixels and the painter scaled to match, so a glyph is drawn afresh as
    // vectors at each scale: 24 points become 24 or 48 pixels.
    const int pixels = int(image.side * scale);
    QImage canvas(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before anything is drawn on it.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    Glyph glyph(painter);
    image.draw(glyph);
    // Drawing has to be finished before the canvas is returned or copied for the halo.
    painter.end();
    if (!image.halo)
        return canvas;
    // A white ring of one point around the ink keeps the cursor seen on dark shapes.
    QImage white = canvas;
    // `white` shares its pixels with `canvas` until it is painted on. Opening the painter detaches
    // it, so the black original is kept for the last step.
    QPainter tint(&white);
    // SourceIn paints white only as far as the ink is opaque, so transparent pixels stay clear and
    // smoothed edges stay soft.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(white.rect(), Qt::white);
    tint.end();
    QImage haloed(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    haloed.fill(Qt::transparent);
    QPainter out(&haloed);
    // The white copy is stamped at nine offsets of one point, which is one pixel at 1x and two at
    // @2x. The ring is thus equally thick on screen at both scales.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            out.drawImage(dx * scale, dy * scale, white);
    // The black ink goes on last, over the white copies, which also cover the middle of the
    // figure.
    out.drawImage(0, 0, canvas);
    out.end();
    return haloed;
}

// The glyph cut out of a filled rounded tile.
QImage Selected(const QImage& glyph, int scale)
{
    QImage tile(glyph.size(), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QPainterPath rounded;
    // The tile is laid out in points on a canvas that takes its size from the glyph, so it fills
    // the image only when the glyph is kSide wide.
    rounded.addRoundedRect(QRectF(0, 0, kSide, kSide), 4, 4);
    painter.fillPath(rounded, Qt::black);
    // The glyph is already in pixels. With the scale still set, an @2x glyph would be drawn at
    // twice its size and cut off.
    painter.resetTransform();
    // DestinationOut reduces the tile's opacity by the glyph's: full ink leaves a clear hole, and
    // an edge pixel half covered by ink leaves the tile half opaque there.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.drawImage(0, 0, glyph);
    painter.end();
    return tile;
}

bool Write(const QImage& image, const QString& path)
{
    // The drawing code works with colours premultiplied by alpha, while PNG stores them
    // unmultiplied, so the image is converted before saving. A file of the same name is replaced.
    if (image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before fonts can be used, so it is made before any glyph
    // with text is drawn.
    QGuiApplication app(argc, argv);
    // The count is checked after Qt has removed the options it knows, such as -platform with its
    // value, from the arguments. Wrong usage returns 2, a failure to make the folder or write a
    // file 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillon_make_tool_images <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    int written = 0;
    for (const ToolImage& image : Images()) {
        for (int scale : {1, 2}) {
            const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
            const QImage glyph = Render(image, scale);
            const QString name = QString::fromLatin1(image.name);
            // The first failure ends the run; Write has already reported it, and files written
            // until then stay in the folder.
            if (!Write(glyph, folder.filePath(name + suffix + QStringLiteral(".png"))))
                return 1;
            ++written;
            if (image.selected) {
                if (!Write(Selected(glyph, scale),
                        folder.filePath(
                            name + QStringLiteral("-selected") + suffix + QStringLiteral(".png"))))
                    return 1;
                ++written;
            }
        }
    }
    // Counts files, not list entries: a plain image adds 2 and a variant 4.
    std::printf("%d images written to %s\n", written, qPrintable(folder.path()));
    return 0;
}
