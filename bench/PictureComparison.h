#pragma once

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The share of pixels of area in which two opaque 32-bit pictures differ by more than a step
// of grey.
inline double DifferingShare(const QImage& a, const QImage& b, QRect area)
{
    area = area.intersected(a.rect()).intersected(b.rect());
    int64_t differ = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            differ += std::abs(qGray(p[x]) - qGray(q[x])) > 8;
    }
    return double(differ) / std::max(1.0, double(area.width()) * area.height());
}
