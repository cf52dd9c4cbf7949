// A picture placed with File > Import Image is drawn inside its frame at every zoom.

#include "tests/shell/JourneySupport.h"

#include "engine/shapes/CQLBitmap.h"

#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

using namespace shell_test;

namespace {

class ImportedPictureJourneyTest : public WindowJourneyTest {
protected:
    // Where a point of the drawing lies in the drawing view.
    QPoint ViewPoint(CoordPoint p) const
    {
        const CPoint s = fLayer->ModelToSurfacePoint(p);
        return QPoint(s.h, s.v) - fView->viewOrigin().toPoint();
    }
    // The frame of the shape in the view.
    QRect Frame(CQLShape* shape) const
    {
        QRect r;
        for (int i = 0; i < 4; ++i) {
            const QPoint p = ViewPoint(shape->GetShapePoint(i));
            r = r.isNull() ? QRect(p, QSize(1, 1)) : r.united(QRect(p, QSize(1, 1)));
        }
        return r;
    }
    // The bounds of the picture's red in the drawing view as drawn now.
    QRect RedBounds() const
    {
        const QImage shown = fView->grab().toImage();
        QRect r;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    r = r.isNull() ? QRect(x, y, 1, 1) : r.united(QRect(x, y, 1, 1));
            }
        return r;
    }

    QTemporaryDir fFolder;
};

// A red picture imported, then seen at 100, 50 and 200 %: its red covers its frame and no more.
TEST_F(ImportedPictureJourneyTest, ThePictureFillsItsFrameAtEveryZoom)
{
    QImage pixels(66, 86, QImage::Format_ARGB32);
    pixels.fill(qRgba(255, 0, 0, 255));
    const QString path = fFolder.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(pixels.save(path));
    QAction* import = MenuAction(fWindow, QStringLiteral("onImportImage:"));
    ASSERT_NE(import, nullptr);
    fFiles.answerOpen({QUrl::fromLocalFile(path)});
    Play({[import] { import->trigger(); }, [] {}});
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    auto* picture = dynamic_cast<CQLBitmap*>(fLayer->GetSelection()[0]);
    ASSERT_NE(picture, nullptr);

    const auto check = [&](const char* zoom) {
        SCOPED_TRACE(zoom);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2000);
        const QRect frame = Frame(picture);
        ASSERT_TRUE(fView->rect().contains(frame)) << "the frame is out of sight";
        const QRect red = RedBounds();
        ASSERT_FALSE(red.isNull());
        SCOPED_TRACE(testing::Message()
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << " red " << red.x() << "," << red.y() << " " << red.width() << "x"
            << red.height());
        EXPECT_LE(std::abs(red.left() - frame.left()), 2);
        EXPECT_LE(std::abs(red.top() - frame.top()), 2);
        EXPECT_LE(std::abs(red.right() - frame.right()), 2);
        EXPECT_LE(std::abs(red.bottom() - frame.bottom()), 2);
    };
    check("100 %");
    ASSERT_TRUE(Choose("zoomOut:"));
    check("50 %");
    ASSERT_TRUE(Choose("zoomIn:"));
    ASSERT_TRUE(Choose("zoomIn:"));
    check("200 %");
}

} // namespace
