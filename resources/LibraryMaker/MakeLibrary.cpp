// Writes the library that comes with the program, "Drafting Symbols", with the program's own
// writer: plain plan symbols (doors, windows, furniture, sanitary fittings, electrical marks,
// the north arrow, section and level marks), each a named group at true size on a 1:1 layer in
// millimetres. Run by hand (the target quillon_make_library) when the set changes; its output
// is committed to resources/Libraries.
//
//   quillon_make_library <folder>

#include "app/view/DocumentFrame.h"
#include "app/view/PasteboardOperations.h"
#include "app/view/QLCShapesArrayWrapper.h"
#include "engine/actions/GroupCommands.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/ColorInfo.h"
#include "engine/document/DocSettings.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/undo/NewDocumentSetup.h"
#include "platform/foundation/PropertyList.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QUuid>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Model units per millimetre.
constexpr float kMM = 10;
// Pen widths. WriteSymbol scales them relative to kPlain for the picture, so changing kPlain
// changes the thickness of every picture's lines.
constexpr float kThin = 0.25f;
constexpr float kPlain = 0.5f;
constexpr float kBold = 0.7f;

// A point in millimetres: x to the right, y downwards.
struct P {
    float x;
    float y;
};

// CoordPoint takes the vertical coordinate first. The point {40, 800} in millimetres becomes
// CoordPoint(8000, 400).
CoordPoint At(P p)
{
    return CoordPoint(p.y * kMM, p.x * kMM);
}

// Adds shapes to the symbol's layer and keeps them.
class Pen {
public:
    // Looks up black in the layer's colour list for the filled shapes. The index counts from 1, so
    // 0 is left to mean that the list is missing or holds no black.
    explicit Pen(Layer* layer)
        : fLayer(layer)
    {
        const std::vector<ColorInfo>* colours = layer->GetColorList();
        for (size_t i = 0; colours && i < colours->size(); ++i) {
            const ColorInfo& c = (*colours)[i];
            if (c.fRed == 0 && c.fGreen == 0 && c.fBlue == 0) {
                fBlack = int(i + 1);
                break;
            }
        }
    }

    void Line(P a, P b, float width = kPlain)
    {
        PenModel pen = PenOf(width);
        const CoordPoint p = At(a), q = At(b);
        Add(new CQLLineShape(&p, &q, &pen, 0));
    }

    // Expects the corner with the smaller x and y first, as the rectangle is built from top, left,
    // bottom and right.
    void Rect(P topLeft, P bottomRight, float width = kPlain, bool filled = false)
    {
        auto* rect = new CQLRectangle(10);
        const CoordRect r(topLeft.y * kMM, topLeft.x * kMM, bottomRight.y * kMM,
            bottomRight.x * kMM);
        for (int i = 0; i < 4; ++i)
            rect->SetShapePoint(i, GetRectCorner(r, i));
        rect->SetPenModel(PenOf(width));
        rect->SetFillModel(FillOf(filled));
        Add(rect);
        rect->SetExtents(r);
    }

    // The radius reaches the shape only as the distance between the centre and the first point,
    // which lies straight to the right.
    void Circle(P centre, float radius, float width = kPlain, bool filled = false)
    {
        LongCircleInfo info {};
        info.fCenter = At(centre);
        info.fFirstPoint = At({centre.x + radius, centre.y});
        info.fPenModel = PenOf(width);
        info.fFillModel = FillOf(filled);
        Add(new CQLCircle(&info));
    }

    // A circular arc from one bearing to another, clockwise; bearings count clockwise from
    // straight up, in degrees.
    void Arc(P centre, float radius, float from, float to, float width = kThin)
    {
        LongArcSketcherBlock block;
        block.fID = 21;
        block.fCenter = At(centre);
        block.fRadius = radius * kMM;
        block.fRadii = CoordPoint(radius * kMM, radius * kMM);
        // The shape's arc runs from its end angle clockwise to its start angle.
        block.fStartAngle = to;
        block.fEndAngle = from;
        // Adding 360 before the remainder handles arcs that pass straight up: from 270 to 90 gives
        // -180 + 360 = 180. A full turn from 0 to 360 would come out as 0, so whole circles need
        // Circle.
        block.fSweep = std::fmod(to - from + 360.0f, 360.0f);
        // The points follow the swapped angles: the first lies at the start angle, which is the
        // bearing in to, and the second at the one in from.
        block.fFirstPoint = At(OnCircle(centre, radius, to));
        block.fSecondPoint = At(OnCircle(centre, radius, from));
        block.fPenModel = PenOf(width);
        block.fFillModel = FillOf(false);
        Add(new CQLEArcShape(block));
    }

    // Joins the points in the order given; an open polygon serves as a polyline, for arrowheads
    // and the like.
    void Polygon(const std::vector<P>& points, bool closed, float width = kPlain,
        bool filled = false)
    {
        auto* polygon = new CQLPolygonShape(CQLPolygonShape::kTypeId, 0);
        polygon->SetNumShapePoints(long(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
            polygon->SetShapePoint(long(i), At(points[i]));
        polygon->SetClosed(closed);
        polygon->SetPenModel(PenOf(width));
        polygon->SetFillModel(FillOf(filled));
        polygon->SetSurfaceManager(fLayer);
        polygon->RecalcExtents();
        // Bypasses Add because the datum flag is needed as well. The polygon therefore has to be
        // put into fShapes here, or WriteSymbol would leave it out of the group.
        fLayer->AddShape(polygon, nullptr, Layer::kAddInFront | Layer::kAddResetDatum, true);
        fShapes.push_back(polygon);
    }

    // An ellipse as a closed polygon of many sides.
    void Oval(P centre, float rx, float ry, float width = kPlain)
    {
        std::vector<P> points;
        constexpr int kSides = 36;
        // One point every 10 degrees, starting at the right. The last is at 350 degrees and
        // closing the polygon joins it to the first, so no point is repeated. rx and ry are half
        // the width and half the height.
        for (int i = 0; i < kSides; ++i) {
            const double t = 2 * std::numbers::pi * i / kSides;
            points.push_back({float(centre.x + rx * std::cos(t)), float(centre.y + ry * std::sin(t))});
        }
        Polygon(points, true, width);
    }

    const std::vector<CQLShape*>& Shapes() const { return fShapes; }

    // Bearings start straight up and y grows downwards, hence the sine for x and the subtracted
    // cosine for y. Bearing 0 gives the point above the centre, 90 the one to its right.
    static P OnCircle(P centre, float radius, float bearing)
    {
        const double t = bearing * std::numbers::pi / 180;
        return {float(centre.x + radius * std::sin(t)), float(centre.y - radius * std::cos(t))};
    }

private:
    PenModel PenOf(float width) const
    {
        // Starts from the program's default pen and changes the width alone.
        PenModel pen;
        InitDefaultPenModel(&pen);
        pen.fWidth = width;
        return pen;
    }
    FillModel FillOf(bool filled) const
    {
        // Without a black in the colour list a filled shape gets the same model as an unfilled
        // one.
        return filled && fBlack ? FillModel(1, fBlack, 0.0f, 1.0f) : FillModel(0, 0, 1.0f, 1.0f);
    }
    void Add(CQLShape* shape)
    {
        // Every shape goes in front of those before it, so the order of calls in a symbol is its
        // stacking order. fShapes keeps that order too, for the selection in WriteSymbol.
        fLayer->AddShape(shape, nullptr, Layer::kAddInFront, true);
        fShapes.push_back(shape);
    }

    Layer* fLayer;
    int fBlack = 0;
    std::vector<CQLShape*> fShapes;
};

// The name is more than a label: it also makes the item's identifier, its name file and the object
// info of the group. Names must therefore be unique, and renaming a symbol gives it a new
// identifier.
struct Symbol {
    const char* name;
    std::function<void(Pen&)> draw;
};

// A single-leaf door of width w in a wall opening, hinged on the left, opening downwards.
void Door(Pen& pen, float w)
{
    // The leaf is drawn open, 40 thick and hanging down from the hinge. For a width of 800 the arc
    // runs from {800, 0}, where the closed leaf would end, to {0, 800}, the tip of the open one.
    pen.Rect({0, 0}, {40, w}, kPlain);
    pen.Arc({0, 0}, w, 90, 180);
    pen.Line({0, 0}, {w, 0}, kThin);
}

void Window(Pen& pen, float w, float wall)
{
    pen.Rect({0, 0}, {w, wall}, kPlain);
    // The two lines lie 20 apart about the middle of the wall: for a wall of 100 they are at 40
    // and 60.
    pen.Line({0, wall / 2 - 10}, {w, wall / 2 - 10}, kThin);
    pen.Line({0, wall / 2 + 10}, {w, wall / 2 + 10}, kThin);
}

// The symbols in the order they are written, built once on first use. Coordinates are millimetres
// from an origin each symbol chooses; negative ones are fine, since the picture is framed by the
// group's extents and not by the origin.
const std::vector<Symbol>& Symbols()
{
    static const std::vector<Symbol> symbols = {
        // Doors and windows in plan.
        {"Door 800", [](Pen& p) { Door(p, 800); }},
        {"Door 900", [](Pen& p) { Door(p, 900); }},
        {"Double Door 1600",
            [](Pen& p) {
                p.Rect({0, 0}, {40, 800}, kPlain);
                p.Rect({1560, 0}, {1600, 800}, kPlain);
                // The leaves hinge at the outer ends, so both arcs meet at {800, 0}, the middle of
                // the opening.
                p.Arc({0, 0}, 800, 90, 180);
                p.Arc({1600, 0}, 800, 180, 270);
                p.Line({0, 0}, {1600, 0}, kThin);
            }},
        {"Sliding Door 1800",
            [](Pen& p) {
                // Two leaves of 950 on neighbouring tracks, overlapping by 100 between 850 and 950
                // to make up 1800.
                p.Rect({0, 0}, {950, 40}, kPlain);
                p.Rect({850, 40}, {1800, 80}, kPlain);
                p.Polygon({{300, 120}, {700, 120}}, false, kThin);
                p.Polygon({{640, 100}, {700, 120}, {640, 140}}, false, kThin);
            }},
        {"Window 900", [](Pen& p) { Window(p, 900, 100); }},
        {"Window 1200", [](Pen& p) { Window(p, 1200, 100); }},
        {"Window 1800", [](Pen& p) { Window(p, 1800, 100); }},
        // Furniture.
        {"Single Bed 900 x 2000",
            [](Pen& p) {
                p.Rect({0, 0}, {900, 2000});
                p.Rect({100, 60}, {800, 400}, kThin);
                p.Line({0, 550}, {900, 550}, kThin);
            }},
        {"Double Bed 1600 x 2000",
            [](Pen& p) {
                p.Rect({0, 0}, {1600, 2000});
                p.Rect({100, 60}, {750, 400}, kThin);
                p.Rect({850, 60}, {1500, 400}, kThin);
                p.Line({0, 550}, {1600, 550}, kThin);
            }},
        {"Sofa 2000 x 900",
            [](Pen& p) {
                p.Rect({0, 0}, {2000, 900});
                p.Rect({0, 0}, {2000, 200}, kThin);
                p.Rect({0, 200}, {200, 900}, kThin);
                p.Rect({1800, 200}, {2000, 900}, kThin);
                // Divides the 1600 between the arms into two seats of 800.
                p.Line({1000, 200}, {1000, 900}, kThin);
            }},
        {"Armchair 850 x 850",
            [](Pen& p) {
                p.Rect({0, 0}, {850, 850});
                p.Rect({0, 0}, {850, 200}, kThin);
                p.Rect({0, 200}, {150, 850}, kThin);
                p.Rect({700, 200}, {850, 850}, kThin);
            }},
        {"Chair 450 x 450",
            [](Pen& p) {
                p.Rect({0, 0}, {450, 450});
                p.Line({0, 60}, {450, 60}, kThin);
            }},
        {"Dining Table 1600 x 900", [](Pen& p) { p.Rect({0, 0}, {1600, 900}); }},
        {"Round Table 1000", [](Pen& p) { p.Circle({500, 500}, 500); }},
        {"Desk 1400 x 700",
            [](Pen& p) {
                p.Rect({0, 0}, {1400, 700});
                p.Rect({1000, 0}, {1400, 700}, kThin);
            }},
        {"Wardrobe 1000 x 600",
            [](Pen& p) {
                p.Rect({0, 0}, {1000, 600});
                p.Line({0, 0}, {1000, 600}, kThin);
                p.Line({1000, 0}, {0, 600}, kThin);
            }},
        // Kitchen and sanitary fittings.
        {"WC",
            [](Pen& p) {
                p.Rect({0, 0}, {400, 180});
                // The top of the oval is at 430 - 250 = 180, so it just touches the rectangle's
                // lower edge.
                p.Oval({200, 430}, 180, 250);
            }},
        {"Washbasin 550",
            [](Pen& p) {
                p.Rect({0, 0}, {550, 450});
                // The bowl spans 100 to 400 downwards, leaving room above it for the small circle,
                // which ends at 80.
                p.Oval({275, 250}, 200, 150, kThin);
                p.Circle({275, 60}, 20, kThin);
            }},
        {"Bath 1700 x 700",
            [](Pen& p) {
                p.Rect({0, 0}, {1700, 700});
                // The radii leave an even rim of 70 on all four sides: 850 - 780 and 350 - 280.
                p.Oval({850, 350}, 780, 280, kThin);
                p.Circle({200, 350}, 30, kThin);
            }},
        {"Shower Tray 900 x 900",
            [](Pen& p) {
                p.Rect({0, 0}, {900, 900});
                p.Line({0, 0}, {900, 900}, kThin);
                p.Line({900, 0}, {0, 900}, kThin);
                p.Circle({450, 450}, 50, kThin);
            }},
        {"Kitchen Sink 1000 x 500",
            [](Pen& p) {
                p.Rect({0, 0}, {1000, 500});
                p.Rect({50, 50}, {480, 450}, kThin);
                p.Rect({520, 50}, {950, 450}, kThin);
                // The small circles sit at the middle of each bowl: (50 + 480) / 2 = 265 and (520
                // + 950) / 2 = 735.
                p.Circle({265, 250}, 25, kThin);
                p.Circle({735, 250}, 25, kThin);
            }},
        {"Cooker 600 x 600",
            [](Pen& p) {
                p.Rect({0, 0}, {600, 600});
                // With a radius of 100 these centres leave 60 to the edges and 80 between
                // neighbouring rings.
                for (P c : {P {160, 160}, P {440, 160}, P {160, 440}, P {440, 440}})
                    p.Circle(c, 100, kThin);
            }},
        {"Floor Drain 150",
            [](Pen& p) {
                p.Rect({0, 0}, {150, 150});
                p.Circle({75, 75}, 50, kThin);
                p.Line({25, 75}, {125, 75}, kThin);
                p.Line({75, 25}, {75, 125}, kThin);
            }},
        // Electrical marks, drawn to be read at 1:50 and 1:100.
        {"Socket Outlet",
            [](Pen& p) {
                // From 270 over 0 to 90 is the upper half of the circle; the line below it is its
                // diameter.
                p.Arc({100, 100}, 100, 270, 90);
                p.Line({0, 100}, {200, 100});
                p.Line({100, 0}, {100, -100});
            }},
        {"Double Socket Outlet",
            [](Pen& p) {
                p.Arc({100, 100}, 100, 270, 90);
                p.Line({0, 100}, {200, 100});
                // Starts a little inside the arc, which passes x = 60 at about y = 8, so the line
                // crosses the arc without a gap.
                p.Line({60, 20}, {60, -100});
                p.Line({140, 20}, {140, -100});
            }},
        {"Light Point",
            [](Pen& p) {
                p.Circle({100, 100}, 100);
                // The ends lie on the circle at 45 degrees: 100 / sqrt(2) is about 71, giving 29
                // and 171.
                p.Line({29, 29}, {171, 171});
                p.Line({171, 29}, {29, 171});
            }},
        {"Switch",
            [](Pen& p) {
                p.Circle({50, 150}, 50, kPlain, true);
                // Starts on the edge of the dot at 45 degrees, where 50 / sqrt(2) is about 35: {50
                // + 35, 150 - 35}.
                p.Line({85, 115}, {200, 0});
                p.Line({200, 0}, {250, 50});
            }},
        {"Distribution Board",
            [](Pen& p) {
                p.Rect({0, 0}, {400, 200});
                // Fills the upper right half of the box, cut along its diagonal.
                p.Polygon({{0, 0}, {400, 0}, {400, 200}}, true, kPlain, true);
            }},
        {"Smoke Detector",
            [](Pen& p) {
                p.Circle({100, 100}, 100);
                p.Circle({100, 100}, 40, kThin, true);
            }},
        // Marks of the drawing.
        {"North Arrow",
            [](Pen& p) {
                p.Circle({500, 500}, 400, kThin);
                // The right half of the arrow is filled and the left half outlined. They share the
                // edge at x = 500, so the tip and the notch at 680 must be changed in both.
                p.Polygon({{500, 0}, {650, 800}, {500, 680}}, true, kPlain, true);
                p.Polygon({{500, 0}, {350, 800}, {500, 680}}, true, kPlain);
                // The letter N above the arrow.
                p.Polygon({{440, -80}, {440, -240}, {560, -80}, {560, -240}}, false, kBold);
            }},
        {"Section Mark",
            [](Pen& p) {
                p.Circle({300, 300}, 300);
                p.Line({0, 300}, {600, 300});
                // The triangle stands on the circle's vertical diameter and its apex reaches 100
                // past the rim, where the section line begins.
                p.Polygon({{300, 0}, {300, 600}, {700, 300}}, true, kPlain, true);
                p.Line({700, 300}, {1500, 300}, kBold);
            }},
        {"Level Mark",
            [](Pen& p) {
                p.Polygon({{0, 0}, {300, 0}, {150, 260}}, true, kPlain);
                // Covers the right half of the outlined triangle, from the middle of its top edge
                // to the same tip.
                p.Polygon({{150, 0}, {300, 0}, {150, 260}}, true, kPlain, true);
                // Runs through the tip of the triangle at 260, the height the mark points to.
                p.Line({-200, 260}, {1200, 260});
                p.Line({150, 0}, {1200, 0}, kThin);
            }},
        {"Grid Bubble",
            [](Pen& p) {
                p.Circle({400, 400}, 400);
                p.Line({400, 800}, {400, 2000}, kThin);
            }},
        {"Scale Bar 5 m",
            [](Pen& p) {
                // Five boxes of one metre each; the first, third and fifth are filled.
                for (int i = 0; i < 5; ++i)
                    p.Rect({i * 1000.0f, 0}, {(i + 1) * 1000.0f, 100}, kThin, i % 2 == 0);
            }},
        {"Column 300 x 300", [](Pen& p) { p.Rect({0, 0}, {300, 300}, kPlain, true); }},
        {"Stair 1000 x 3000",
            [](Pen& p) {
                p.Rect({0, 0}, {1000, 3000});
                for (int i = 1; i < 12; ++i)
                    p.Line({0, i * 250.0f}, {1000, i * 250.0f}, kThin);
                // The walking line starts in the middle of the lowest tread, between 2750 and
                // 3000, and ends at the tip of the arrowhead.
                p.Line({500, 2875}, {500, 200}, kThin);
                p.Polygon({{420, 350}, {500, 200}, {580, 350}}, false, kThin);
            }},
    };
    return symbols;
}

// Has to run before anything is drawn: the scale of 1:1 is what lets At turn millimetres straight
// into true size.
void ApplyChoices(CDocument& document)
{
    NewDocumentChoices choices;
    choices.fMetric = true;
    choices.fUnitCode = kUnitMillimetres;
    choices.fPlaces = 0;
    choices.fScale = {1, 1};
    ApplyNewDocumentSettings(choices, &document);
}

// Replaces an existing file and returns false if it cannot be opened or takes fewer bytes than
// given. The folder must exist already, as QFile does not create it.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// The item's identifier, the same on every run: made from its name.
QString ItemID(const char* name)
{
    // A version 5 UUID depends only on this namespace and the name's bytes. Changing the namespace
    // would give every item a new identifier and folder.
    static const QUuid space(QStringLiteral("{6f1d2c8e-4b7a-4e55-9a63-0c1f5e2d7b91}"));
    return QUuid::createUuidV5(space, QByteArray(name)).toString(QUuid::WithoutBraces).toUpper();
}

// Draws one symbol in a document of its own and writes its three files. The group is encoded
// before its lines are thickened and the frame is added, so those changes show in the picture and
// not in the stored shapes; this order must stay.
bool WriteSymbol(const Symbol& symbol, const QString& items)
{
    DocSettings settings;
    InitDocumentSettings(settings, nullptr);
    settings.fPageFormat = FlattenPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18)));
    DrawingSize size {0x00010001, GetUnitResolution(settings.fUnits.fDefUnits, false)};
    CDocument document(settings, size, true, false);
    ApplyChoices(document);
    Layer* layer = document.GetActiveLayer();
    if (!layer)
        return false;
    Pen pen(layer);
    symbol.draw(pen);
    // Grouping works on the selection, so it is emptied first and then holds exactly the shapes
    // the pen drew.
    layer->DeselectAll();
    for (CQLShape* shape : pen.Shapes())
        layer->SelectShape(shape, false);
    int cannot = 0;
    CQLShape* group = GroupSelectedShapes(layer, false, &cannot);
    if (!group)
        return false;
    const std::string name = symbol.name;
    // The name goes into the group before encoding, so that the encoded data is taken from a named
    // group.
    group->StoreObjectInfoField(0, name);
    group->SetObjectInfoPresent(true);
    layer->DeselectAll();
    // The group must be the only thing selected, as the encoder takes whatever is.
    layer->SelectShape(group, false);
    const QByteArray data = QLCShapesArrayWrapper::encodedDataFromSelectedShapesOnLayer(layer);

    // The picture: the symbol inside an empty frame a little larger, so that no line lies on
    // the picture's edge.
    const CoordRect e = group->GetExtents();
    // Lines as thin as the drawing's would vanish in a picture of 512 pixels: the picture
    // draws them about two and a half pixels wide, the thin ones less.
    const float side = std::max(e.Width(), e.Height());
    // Model units covered by one pixel, turned into points, the unit of the pen widths.
    const float pixel = side / 512 / (float(kModelUnitsPerInch) / 72);
    for (long i = 0; i < group->GetShapeCount(); ++i) {
        CQLShape* member = group->GetShape(i);
        // This is a copy, so the new width takes effect only through SetPenModel.
        PenModel wide = member->GetPenModel();
        // Relative to kPlain: a plain line becomes 2.5 pixels wide, a thin one 1.25 and a bold one
        // 3.5.
        wide.fWidth = float(wide.fWidth) / kPlain * 2.5f * pixel;
        member->SetPenModel(wide);
    }
    // The same margin on all sides, taken from the longer one: extents of 1000 by 500 mm get 60 mm
    // all round, a frame of 1120 by 620.
    const float margin = std::max(e.Width(), e.Height()) * 0.06f;
    auto* frame = new CQLRectangle(10);
    const CoordRect r(e.top - margin, e.left - margin, e.bottom + margin, e.right + margin);
    for (int i = 0; i < 4; ++i)
        frame->SetShapePoint(i, GetRectCorner(r, i));
    frame->SetPenModel(PenModel(0, 0, 1.0f, 0.0f));
    frame->SetFillModel(FillModel(0, 0, 1.0f, 1.0f));
    // Behind the symbol, so the frame cannot cover it.
    layer->AddShape(frame, nullptr, Layer::kAddAtBack, true);
    frame->SetExtents(r);
    layer->DeselectAll();
    // The thumbnail is made from the selection; with the frame in it, the picture reaches out to
    // the margin.
    layer->SelectShape(frame, false);
    layer->SelectShape(group, false);
    const QImage picture = CreateSelectionThumbnail(layer, 512, true);
    // The encoded shapes and the picture are held outside the document by now. Checking them after
    // closing means the document is closed whether or not they turned out usable.
    document.Close();
    if (data.isEmpty() || picture.isNull())
        return false;
    QByteArray png;
    // The PNG is made in memory first, so a failure to encode it leaves no files for this symbol.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return false;

    const QString folder = QDir(items).filePath(ItemID(symbol.name));
    // The result is not needed: if the folder is missing, the first WriteFile fails and the symbol
    // is reported.
    QDir().mkpath(folder);
    // Stops at the first file that fails, which can leave the item's folder with only some of its
    // files.
    return WriteFile(folder + QStringLiteral("/BrookLibraryItem.qll70"), data)
        && WriteFile(folder + QStringLiteral("/BrookLibraryItem_Name.txt"), QByteArray(symbol.name))
        && WriteFile(folder + QStringLiteral("/BrookLibraryItem_Thumbnail.png"), png);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication takes the options it knows, such as -platform, out of argc and argv, so only
    // the program's own arguments are counted here.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillon_make_library <folder>\n");
        // Wrong usage returns 2, a failure to write 1.
        return 2;
    }
    const QString package
        = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Drafting Symbols.brooklibrary"));
    // Starts from nothing, so an item whose symbol was renamed or dropped does not stay behind. It
    // also means that a failed run leaves an incomplete package in place of the earlier one.
    QDir(package).removeRecursively();
    const QString items = package + QStringLiteral("/BrookLibrary_Items");
    QDir().mkpath(items);
    // Done once, before WriteSymbol makes the first document.
    DocumentFrame::InstallFactory();
    // The program's own library is never changed by the user.
    const QVariantMap properties {{QStringLiteral("PersistantProperty_AlwaysImmutable"), 1}};
    if (!WriteFile(package + QStringLiteral("/BrookLibrary_PersistantProperties"),
            PropertyList::toXml(properties))) {
        std::fprintf(stderr, "could not write the library's properties\n");
        return 1;
    }
    // Ends at the first symbol that fails and names it, so a return of 0 means that every symbol
    // was written.
    for (const Symbol& symbol : Symbols()) {
        if (!WriteSymbol(symbol, items)) {
            std::fprintf(stderr, "could not write %s\n", symbol.name);
            return 1;
        }
    }
    return 0;
}
