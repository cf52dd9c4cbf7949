#pragma once

#include "platform/appkit/Cursor.h"

// The tools' cursors, made from the named images of the resources. The shared ones are made
// once and kept; the others are made anew on each call.
namespace QLCursors {

Cursor zoomIn(); // shared
Cursor zoomOut(); // shared
Cursor empty(); // shared: a clear 1 x 1 image
Cursor point(); // shared
Cursor dropperEmpty();
Cursor dropperFull();
Cursor thumbBucket();
Cursor paintBucket();
Cursor rubber();
Cursor repeatedPaste();
Cursor rotateCursor();
Cursor rotateHandleCursor();
Cursor distributeOnLineCursor();
Cursor addVertexCursor();
Cursor removeVertexCursor();
Cursor arrowQuestionCursor();
Cursor arrowEmptyTriangleCursor();
Cursor snapToCenter();
Cursor snapToMiddle();
Cursor snapToEnd();
Cursor linkText();

// A cursor of a named image with its click point; a blank image of 16 x 16 when the image is
// missing, so that a cursor always shows.
Cursor makeImageCursor(const QString& imageName, QPoint clickPoint);

} // namespace QLCursors
