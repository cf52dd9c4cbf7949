#pragma once

#include <QImage>
#include <QSizeF>

// The picture of an end mark for the end-mark lists: a short black line from the left with
// the mark of the code at its right end; a code without a mark gives the bare line.
QImage EndMarkImage(int code, const QSizeF& size);
