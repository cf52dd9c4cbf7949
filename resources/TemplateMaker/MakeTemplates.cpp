// Writes the built-in templates with the program's own writer: blank pages and plan sheets,
// each a drawing file with its page, units and scale set and its picture stored. Run by hand
// (the target quillon_make_templates) when the set changes; its output is committed to
// resources/Templates (Templates.plist lists them).
//
//   quillon_make_templates <folder>

#include "app/view/DocumentFrame.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocSettings.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/undo/NewDocumentSetup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QTextStream>

#include <cstdio>

namespace {

struct TemplateKind {
    const char* file;
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    bool metric;
    uint16_t units;
    LongRatio scale;
    bool sheet; // a border and a title block
};

const TemplateKind kTemplates[] = {
    {"Blank Letter (inches)", QPageSize::Letter, QPageLayout::Portrait, false, kUnitDecimalInches,
        {1, 1}, false},
    {"Blank Letter (millimetres)", QPageSize::Letter, QPageLayout::Portrait, true, kUnitMillimetres,
        {1, 1}, false},
    {"Blank A4 (inches)", QPageSize::A4, QPageLayout::Portrait, false, kUnitDecimalInches, {1, 1},
        false},
    {"Blank A4 (millimetres)", QPageSize::A4, QPageLayout::Portrait, true, kUnitMillimetres, {1, 1},
        false},
    {"Plan Sheet A3 1-50", QPageSize::A3, QPageLayout::Landscape, true, kUnitMetres, {1, 50}, true},
    {"Plan Sheet A3 1-100", QPageSize::A3, QPageLayout::Landscape, true, kUnitMetres, {1, 100},
        true},
};

// A locked rectangle of the sheet.
void AddRectangle(Layer* layer, const CoordRect& r, float width)
{
    auto* rect = new CQLRectangle(10);
    for (int i = 0; i < 4; ++i)
        rect->SetShapePoint(i, GetRectCorner(r, i));
    PenModel pen(1, 0, 0.0f, 1.0f);
    pen.fWidth = width;
    rect->SetPenModel(pen);
    rect->SetFillModel(FillModel(0, 0, 1.0f, 1.0f));
    layer->AddShape(rect, nullptr, Layer::kAddInFront, true);
    rect->SetExtents(r);
    rect->SetLocked(true);
}

bool Write(const TemplateKind& kind, const QString& folder)
{
    DocSettings settings;
    InitDocumentSettings(settings, nullptr);
    settings.fPageFormat = FlattenPageLayout(
        QPageLayout(QPageSize(kind.paper), kind.orientation, QMarginsF(18, 18, 18, 18)));
    DrawingSize size {0x00010001, GetUnitResolution(settings.fUnits.fDefUnits, false)};
    CDocument document(settings, size, true, false);
    NewDocumentChoices choices;
    choices.fMetric = kind.metric;
    choices.fUnitCode = kind.units;
    // A plan reads in real metres to the centimetre: 2.5 m shows as 2.50 m.
    choices.fPlaces = kind.metric && !kind.sheet ? 0 : 2;
    choices.fScale = kind.scale;
    ApplyNewDocumentSettings(choices, &document);
    if (kind.sheet) {
        // Rulers at the drawing's scale, shown from the start.
        document.fAttributes.fShowRulers = 1;
        document.fAttributes.fStandardRulers = 0;
        // The frame and title box lie on a layer of their own under the drawing layer,
        // which stays the active one: selecting, deleting or clicking in the drawing leaves
        // the sheet alone.
        Layer* drawing = document.GetActiveLayer();
        Layer* layer = drawing ? document.AddNewLayer("Sheet", false) : nullptr;
        if (layer) {
            document.MoveLayer(layer, nullptr);
            layer->SetActiveMark(false);
            layer->SetScale(drawing->GetScaleRatio());
            // The page in document units; the layer's own units are those over its unit ratio.
            const CRect page = document.GetPageSize();
            const LongRatio ratio = layer->GetUnitRatio();
            const float k = ratio.fN && ratio.fD ? float(ratio.fD) / float(ratio.fN) : 1.0f;
            const auto inLayer = [k](float t, float l, float b, float r) {
                return CoordRect(t * k, l * k, b * k, r * k);
            };
            const float top = float(page.top + 20), left = float(page.left + 20);
            const float bottom = float(page.bottom - 20), right = float(page.right - 20);
            AddRectangle(layer, inLayer(top, left, bottom, right), 2);
            AddRectangle(layer, inLayer(bottom - 70, right - 220, bottom, right), 1);
        }
    }
    QLMemoryStream stream;
    const bool written = WriteNativeDocument(&stream, &document) == 0;
    document.Close();
    if (!written)
        return false;
    QFile file(QDir(folder).filePath(QString::fromLatin1(kind.file) + QStringLiteral(".qp70")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 length = stream.GetLength();
    return file.write(static_cast<const char*>(stream.GetData()), length) == length;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillon_make_templates <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    DocumentFrame::InstallFactory();
    for (const TemplateKind& kind : kTemplates) {
        if (!Write(kind, folder)) {
            std::fprintf(stderr, "could not write %s\n", kind.file);
            return 1;
        }
    }
    return 0;
}
