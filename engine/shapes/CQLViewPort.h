#pragma once

#include "engine/shapes/CQLPolygonShape.h"

// A window on the drawing, type 60: points 0 to 3 are the frame, further points a clip
// outline. It draws the marked shapes of the document again, scaled by |point 1 - point 2|
// over fSourceLength, turned by its angle and centred on fSourceCenter.
class CQLViewPort : public CQLPolygonShape {
public:
    static constexpr int32_t kViewPortTypeId = 60;

    CQLViewPort();
    CQLViewPort(const CQLViewPort& other) = default;
    CQLViewPort(LStream* stream, int type);

    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
    void WriteData(LStream* stream) override;
    // A view port again, so that the copy writes its whole record.
    CQLShape* Clone(DuplicateAction* action) override;
    // Refused: a polygon of type 60 would be written without the view port's data.
    void InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint) override;
    void DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p) override;

    // Whether the view port draws anything: a clip mode other than 0, a positive finite source
    // length and the points its mode needs.
    bool CanDraw();
    // |point 1 - point 2| over the source length.
    float GetDisplayScale();

    CoordPoint fSourceCenter;
    float fSourceLength = 0;
    int32_t fClipMode = 0;
    int64_t fViewReserved1 = 0;
    int64_t fViewReserved2 = 0;
};
