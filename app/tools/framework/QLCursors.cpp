/*
 * Builds the tools' cursors from images in the main bundle. Each named function comes from one of
 * two macros, which pass an image name and a click point to makeImageCursor; the shared kind keeps
 * its first result in a static, the other loads its image on each call. A missing image yields a
 * clear cursor instead of a failure.
 */
#include "app/tools/framework/QLCursors.h"

#include "platform/foundation/Bundle.h"

#include <QGuiApplication>
#include <QImage>

namespace QLCursors {

Cursor makeImageCursor(const QString& imageName, QPoint clickPoint)
{
    const Bundle& bundle = Bundle::mainBundle();
    QImage image;
    // The application object may not exist yet, in which case the plain image is used.
    const bool hiDpi = qApp && qApp->devicePixelRatio() > 1;
    if (hiDpi) {
        if (const auto data = bundle.imageDataForResource(imageName + QStringLiteral("@2x")))
            if (image.loadFromData(*data))
                image.setDevicePixelRatio(2);
    }
    // Also reached on a dense screen when the larger image is missing or can't be decoded, as the
    // image is then still null.
    if (image.isNull()) {
        if (const auto data = bundle.imageDataForResource(imageName))
            image.loadFromData(*data);
    }
    if (image.isNull()) {
        image = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    return Cursor::fromImage(image, clickPoint, imageName);
}

// The static is filled on the first call, so the image picked for the screen density at that
// moment stays for the whole run.
#define QL_SHARED_CURSOR(name, image, x, y)                                                        \
    Cursor name()                                                                                  \
    {                                                                                              \
        static const Cursor cursor = makeImageCursor(QStringLiteral(image), QPoint(x, y));         \
        return cursor;                                                                             \
    }
#define QL_CURSOR(name, image, x, y)                                                               \
    Cursor name()                                                                                  \
    {                                                                                              \
        return makeImageCursor(QStringLiteral(image), QPoint(x, y));                               \
    }

// The numbers are the click point, counted from the image's top left corner. The string is the
// resource's name; one that matches no resource gives the blank image.
QL_SHARED_CURSOR(zoomIn, "ZoomIn", 5, 6)
QL_SHARED_CURSOR(zoomOut, "ZomOut", 5, 6)
QL_SHARED_CURSOR(point, "point", 0, 0)
QL_CURSOR(dropperEmpty, "copy-attributes", 0, 16)
QL_CURSOR(dropperFull, "apply-attributes", 0, 16)
QL_CURSOR(thumbBucket, "thumbCursor", 0, 10)
QL_CURSOR(paintBucket, "paintBucket", 0, 10)
QL_CURSOR(rubber, "rubber", 0, 10)
QL_CURSOR(repeatedPaste, "repPasteCursor", 5, 5)
QL_CURSOR(rotateCursor, "rotateCursor", 5, 5)
QL_CURSOR(rotateHandleCursor, "rotatehandle", 5, 5)
QL_CURSOR(distributeOnLineCursor, "distributeCursor", 0, 0)
QL_CURSOR(addVertexCursor, "Handle-Add", 0, 0)
QL_CURSOR(removeVertexCursor, "Handle-Remove", 0, 0)
QL_CURSOR(arrowQuestionCursor, "Arrow-Question", 0, 0)
QL_CURSOR(arrowEmptyTriangleCursor, "Arrow-Empty", 0, 0)
QL_CURSOR(snapToCenter, "snapToCnt", 0, 0)
QL_CURSOR(snapToMiddle, "snapToMid", 0, 0)
QL_CURSOR(snapToEnd, "snapToEnd", 0, 0)
QL_CURSOR(linkText, "linkText", 0, 0)

#undef QL_SHARED_CURSOR
#undef QL_CURSOR

Cursor empty()
{
    // Needs no resource. QLImageCursor sets it to hide the system cursor beneath its own image.
    static const Cursor cursor = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return Cursor::fromImage(image, QPoint(0, 0), QStringLiteral("empty"));
    }();
    return cursor;
}

} // namespace QLCursors
