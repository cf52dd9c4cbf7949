/*
 * Drawings are saved, closed and opened again through the shell's document list, and what comes
 * back is compared with what was there before: shape, pen, page, window place, or the error for a
 * damaged file. The open helper returns the document its callback delivered, and the save helper
 * first draws a rectangle so that there is a change to save. Opening a file that is already open
 * gives back the same document, so a test that wants the file read again has to close the document
 * and drop its own reference first. The window tests work the same way but compare geometry, which
 * the window system may settle only after a delay.
 */
#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>

#include <memory>

using namespace shell_test;

namespace {

class ReopenJourneyTest : public JourneyTest {
protected:
    void TearDown() override
    {
        // The query is set outside the fixture and would outlive it, so it is cleared here, or a
        // later test would start with metric units.
        SetMeasurementSystemQuery(nullptr);
        JourneyTest::TearDown();
    }

    // The callback writes to locals by reference, so it has to run before the call returns. The
    // result is null when opening fails, and wasOpen is written only when the callback runs.
    std::shared_ptr<PlatformDocument> Open(const QString& path, bool* wasOpen = nullptr)
    {
        std::shared_ptr<PlatformDocument> opened;
        Shell().documents()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), true,
            [&](std::shared_ptr<PlatformDocument> document, bool already,
                const PlatformDocumentError& error) {
                // Any error counts as a test failure here, so a test that expects one must call
                // the document list itself.
                EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
                opened = document;
                if (wasOpen)
                    *wasOpen = already;
            });
        return opened;
    }

    // A rectangle drawn in the window, then File > Save.
    void Save(QMainWindow* window, int round)
    {
        // The assertions in this helper only leave the helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        QLDocumentScreenView* view = window->findChild<QLDocumentScreenView*>();
        ASSERT_NE(view, nullptr);
        std::shared_ptr<PlatformDocument> document = Shell().documents()->documentForWindow(window);
        ASSERT_TRUE(document);
        // Each round starts 20 pixels further right: x is 120 in round 0 and 140 in round 1.
        const QPoint from(120 + 20 * round, 120);
        // The drawing starts with a tool's letter key, which reaches the view only when its window
        // is active and it has the focus.
        Play({[window] { window->activateWindow(); }, [view] { view->setFocus(); }});
        ASSERT_TRUE(WaitForFocus(view)) << "the drawing view never had the keyboard";
        Play(DrawRectangle(view, from, from + QPoint(60, 40)));
        // Without a change the wait below would succeed at once, with nothing saved.
        ASSERT_TRUE(document->isDocumentEdited());
        QAction* save = MenuAction(window, QStringLiteral("saveDocument:"));
        ASSERT_TRUE(save && save->isEnabled());
        Play({[save] { save->trigger(); }});
        ASSERT_TRUE(WaitFor([document] { return !document->isDocumentEdited(); }))
            << "the save never finished";
    }

    // Null when the document is of another type or has no engine document yet.
    static CDocument* EngineDocument(PlatformDocument* document)
    {
        auto* ql = dynamic_cast<QLDocument*>(document);
        return ql && ql->cDocument() ? ql->cDocument()->document() : nullptr;
    }
};

// What the user sees of a drawing: the rectangle's corners and pen, the layer's ratio, the
// page, and the pen's width on screen.
struct Seen {
    CoordPoint corners[4];
    PenModel pen;
    LongRatio unitRatio {0, 1};
    float drawingScale = 0;
    int16_t resolution = 0;
    CRect page;
    double screenPen = 0;
    uint16_t units = 0;
};

// Looks at the last shape of the active layer, which is the one just drawn. With no layer or no
// shape it returns the defaults, so a caller has to make sure that a shape was found.
Seen Look(CDocument* doc)
{
    Seen seen;
    Layer* layer = doc->GetActiveLayer();
    if (!layer || !layer->GetLastShape())
        return seen;
    CQLShape* shape = layer->GetLastShape();
    // A shape with fewer than four points leaves the other corners at their defaults.
    for (long i = 0; i < 4 && i < shape->GetNumShapePoints(); ++i)
        seen.corners[i] = shape->GetShapePoint(i);
    seen.pen = shape->GetPenModel();
    seen.unitRatio = layer->GetUnitRatio();
    seen.drawingScale = layer->GetDrawingScale();
    seen.resolution = doc->GetFrame()->GetUnitResolution();
    seen.page = doc->GetFrame()->GetPageRect(0, false);
    // Pen width times the layer's conversion: a width of 2 at 3 pixels a unit gives 6. Dividing by
    // the width gives the conversion back, which the metric test uses at its end.
    seen.screenPen = seen.pen.GetWidth() * layer->GetUnitConversion(0);
    seen.units = doc->GetUnits();
    return seen;
}

// A millimetre drawing with a rectangle drawn by hand, saved, closed and opened again: the
// same rectangle at the same size on the same page, its pen as wide on screen as before.
TEST_F(ReopenJourneyTest, AMetricDrawingSavedAndReopenedIsTheSame)
{
    // Has to come before the launch, since the new drawing takes its units when it is made.
    SetMeasurementSystemQuery([] { return true; });
    QLDocument* document = LaunchWithDrawing();
    ASSERT_NE(document, nullptr);
    CDocument* drawn = EngineDocument(document);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->GetUnits(), kUnitMillimetres);
    QLDocumentScreenView* view = DrawingViewOf(document);
    ASSERT_NE(view, nullptr);
    QMainWindow* window = WindowOf(document);
    // Carries out deletions queued with deleteLater during the launch, so no widget that is on its
    // way out is still there when the mouse steps begin.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 20000));
    view->setFocus();
    Layer* layer = drawn->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    const uint64_t shapes = Layer::CountShapes(layer);
    // The rectangle tool's letter, then a drag.
    std::vector<Step> steps = DrawRectangle(view, QPoint(120, 120), QPoint(260, 200));
    Play(std::move(steps));
    ASSERT_EQ(Layer::CountShapes(layer), shapes + 1);
    const Seen before = Look(drawn);
    // Points 0 and 2 are opposite corners, so this is the width. It proves that a real rectangle
    // was read, as two empty results would also compare equal.
    ASSERT_GT(before.corners[2].h - before.corners[0].h, 0);

    const QString path = Temp(QStringLiteral("plan.ql70"));
    bool saved = false;
    document->saveToURL(QUrl::fromLocalFile(path), QStringLiteral("Quillon Document"),
        SaveAsOperation, [&saved](const PlatformDocumentError& error) {
            EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
            saved = error.isNull();
        });
    // Checked straight after the call with no waiting, so the save has to finish inside it.
    ASSERT_TRUE(saved);
    // Kept while it closes: the list lets it go inside the call.
    const std::shared_ptr<PlatformDocument> closing = Shell().documents()->documents().front();
    ASSERT_EQ(closing.get(), document);
    closing->close();
    Settle();
    // Were the document still listed, the next open could hand it back and the file would never be
    // read.
    ASSERT_TRUE(Shell().documents()->documents().empty());

    std::shared_ptr<PlatformDocument> reopened = Open(path);
    ASSERT_TRUE(reopened);
    ASSERT_NE(WindowOf(reopened.get()), nullptr);
    CDocument* read = EngineDocument(reopened.get());
    ASSERT_NE(read, nullptr);
    const Seen after = Look(read);
    EXPECT_EQ(after.units, kUnitMillimetres);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after.corners[i], before.corners[i]) << i;
    EXPECT_TRUE(after.pen == before.pen);
    EXPECT_EQ(after.unitRatio.fN, before.unitRatio.fN);
    EXPECT_EQ(after.unitRatio.fD, before.unitRatio.fD);
    EXPECT_FLOAT_EQ(after.drawingScale, before.drawingScale);
    EXPECT_EQ(after.resolution, before.resolution);
    EXPECT_EQ(after.page, before.page);
    EXPECT_DOUBLE_EQ(after.screenPen, before.screenPen);
    // A point of pen is as many pixels as a point is on this screen.
    EXPECT_NEAR(after.screenPen / before.pen.GetWidth(),
        ComputeUnitConversion(kUnitMillimetres, {1, 1}, false, true, false), 1e-6);
}

// A drawing that is open, opened again through a symbolic link to its file: its own window
// comes up, and no second document is made.
TEST_F(ReopenJourneyTest, OpeningAnOpenDrawingThroughALinkShowsItsWindow)
{
    ASSERT_NE(LaunchWithDrawing(), nullptr);
    const QString path = WriteDrawing(Temp(QStringLiteral("site.ql70")));
    const QString link = Temp(QStringLiteral("site link.ql70"));
    ASSERT_TRUE(QFile::link(path, link));
    // Counts the launched drawing too, so opening the file must add exactly one and opening the
    // link none.
    const size_t before = Shell().documents()->documents().size();

    std::shared_ptr<PlatformDocument> site = Open(path);
    ASSERT_TRUE(site);
    ASSERT_EQ(Shell().documents()->documents().size(), before + 1);
    QMainWindow* window = WindowOf(site.get());
    ASSERT_NE(window, nullptr);
    // Hidden on purpose: if the window is visible later, the second open has shown it.
    window->hide();

    bool wasOpen = false;
    std::shared_ptr<PlatformDocument> again = Open(link, &wasOpen);
    EXPECT_EQ(again, site);
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(Shell().documents()->documents().size(), before + 1);
    EXPECT_TRUE(window->isVisible());
    // Looking a document up by the link's path has to find it as well, not only opening it.
    EXPECT_EQ(Shell().documents()->documentForURL(QUrl::fromLocalFile(link)), site);
}

// A drawing whose file was cut inside its layer list, zeros after the cut, does not open as
// a drawing without layers: the read error, and the drawing already open stays as it was.
TEST_F(ReopenJourneyTest, ADrawingCutInItsLayerListFailsAndLeavesTheOpenOneAlone)
{
    const QString path = WriteDrawing(Temp(QStringLiteral("whole.ql70")));
    std::shared_ptr<PlatformDocument> whole = Open(path);
    ASSERT_TRUE(whole);
    CDocument* open = EngineDocument(whole.get());
    ASSERT_NE(open, nullptr);
    const int layers = open->GetLayerCount();
    ASSERT_GT(layers, 0);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Makes sure that the four bytes from 968 to 971, read below, are there.
    ASSERT_GT(bytes.size(), 976);
    // Reads four bytes with the highest first: 00 00 04 00 gives 1024. The casts to uint8_t stop a
    // byte of 0x80 or more from spreading its sign over the higher bits.
    const auto word = [&bytes](int at) {
        return int(uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16
            | uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3])));
    };
    const int layerList = word(968);
    // A word with its top bit set comes out negative and stops here; the next check keeps the
    // start inside the file.
    ASSERT_GT(layerList, 0);
    ASSERT_LT(layerList, bytes.size());
    // The length stays the same: in a file of 5000 bytes with the list at 4000, the last 1000
    // become zero. The open must therefore fail on the contents, not on a short file.
    bytes.replace(layerList, bytes.size() - layerList, QByteArray(bytes.size() - layerList, 0));
    const QString cut = Temp(QStringLiteral("cut.ql70"));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    const size_t documents = Shell().documents()->documents().size();
    PlatformDocumentError error;
    bool answered = false;
    // Called directly because Open() treats an error as a failure. The answered flag tells a
    // refused drawing from a callback that never ran.
    Shell().documents()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(cut), true,
        [&](std::shared_ptr<PlatformDocument> document, bool, const PlatformDocumentError& e) {
            EXPECT_FALSE(document);
            error = e;
            answered = true;
        });
    ASSERT_TRUE(answered);
    EXPECT_FALSE(error.isNull());
    // The expected code and reason are built from the same engine error, so a change of wording
    // does not break the test.
    EXPECT_EQ(error.code(), QLCDocument::errorWithOSError(kErrReadError).code());
    EXPECT_EQ(error.localizedFailureReason(),
        QLCDocument::errorWithOSError(kErrReadError).localizedFailureReason());
    EXPECT_EQ(Shell().documents()->documents().size(), documents);
    // The failed open must not have replaced the engine document behind the open drawing.
    EXPECT_EQ(EngineDocument(whole.get()), open);
    EXPECT_EQ(open->GetLayerCount(), layers);
}

// A window resized and moved, saved, and opened again twice: the same size in the same place
// each time, not a frame larger at each round.
TEST_F(ReopenJourneyTest, AWindowOpensAgainAtTheSizeAndPlaceItWasSaved)
{
    const QString path = WriteDrawing(Temp(QStringLiteral("placed.ql70")));
    std::shared_ptr<PlatformDocument> drawing = Open(path);
    ASSERT_TRUE(drawing);
    // Becomes null when closing destroys the window, so it is set again after each reopening.
    QPointer<QMainWindow> window = WindowOf(drawing.get());
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWaitMs));
    const QRect available = window->screen()->availableGeometry();
    // Multiplying before dividing matters with whole numbers: 1920 * 2 / 3 is 1280, while 2 / 3 on
    // its own would be 0.
    const QRect placed(available.left() + 30, available.top() + 40, available.width() * 2 / 3,
        available.height() * 2 / 3);
    window->setGeometry(placed);
    ASSERT_SOON_EQ(window->geometry(), placed);
    // geometry() leaves the frame out and frameGeometry() includes it. If they were equal, saving
    // one and restoring the other would go unnoticed.
    ASSERT_NE(window->frameGeometry(), window->geometry())
        << "a window with no frame shows nothing";
    // Both rounds compare with the first placement and not with the round before, so a small drift
    // cannot pass by building up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(Save(window, round));
        drawing->close();
        // The test's own reference has to go too, or the old document would live on beside the
        // reopened one.
        drawing.reset();
        Settle();
        ASSERT_TRUE(Shell().documents()->documents().empty());
        drawing = Open(path);
        ASSERT_TRUE(drawing);
        window = WindowOf(drawing.get());
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWaitMs));
        ASSERT_SOON_EQ(window->geometry(), placed);
    }
}

// A window saved as tall as the screen, content and all, opens with its frame inside it.
TEST_F(ReopenJourneyTest, AWindowAsTallAsTheScreenOpensInsideIt)
{
    const QString path = WriteDrawing(Temp(QStringLiteral("tall.ql70")));
    std::shared_ptr<PlatformDocument> drawing = Open(path);
    ASSERT_TRUE(drawing);
    QPointer<QMainWindow> window = WindowOf(drawing.get());
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWaitMs));
    const QRect available = window->screen()->availableGeometry();
    const int width = available.width() / 2;
    // The content alone fills the available height, so the frame goes past it: 1040 of content and
    // a title bar of 30 need 1070.
    const QRect tall(available.left() + 40, available.top(), width, available.height());
    window->setGeometry(tall);
    ASSERT_SOON_EQ(window->geometry(), tall);
    ASSERT_NO_FATAL_FAILURE(Save(window, 0));
    drawing->close();
    drawing.reset();
    Settle();
    drawing = Open(path);
    ASSERT_TRUE(drawing);
    window = WindowOf(drawing.get());
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWaitMs));
    // The frame is tested and not the content, since the title bar is the part that would end up
    // off the screen.
    ASSERT_SOON(available.contains(window->frameGeometry()));
    // Only the height has to give way; the saved width fits and must come back unchanged.
    EXPECT_EQ(window->width(), width);
}

} // namespace
