#include "engine/dimensions/CQLAssocDim.h"

#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/geometry/ShapeTypeIds.h"
#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/ShapeReaderContext.h"
#include "engine/stream/LStream.h"
#include "platform/foundation/StringConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr int kAngularType = 72;
// The other platform keeps its value text in 24 bytes and each tolerance text in 12, a length
// byte first.
constexpr int kForeignTextBytes = 24;
constexpr int kForeignToleranceBytes = 12;

int64_t Remaining(const LStream& stream)
{
    return int64_t(stream.GetLength()) - stream.GetMarker();
}

void ReadFormatHead(LStream& s, DDimFormat& f)
{
    s >> f.fToolType >> f.fTextCentered >> f.fTextFramed >> f.fArrowsInside >> f.fUseDimensionLabel
        >> f.fWitnessLines >> f.fReservedFlag >> f.fTextDisplayType >> f.fLeaderType
        >> f.fRDSymbolType >> f.fToleranceType;
}

void WriteFormat(LStream& s, const DDimFormat& f)
{
    s << f.fToolType << f.fTextCentered << f.fTextFramed << f.fArrowsInside << f.fUseDimensionLabel
      << f.fWitnessLines << f.fReservedFlag << f.fTextDisplayType << f.fLeaderType
      << f.fRDSymbolType << f.fToleranceType << f.fTolerance1 << f.fTolerance2 << f.fLabel;
}

void ReadFormat(LStream& s, DDimFormat& f)
{
    f = DDimFormat();
    ReadFormatHead(s, f);
    s >> f.fTolerance1 >> f.fTolerance2 >> f.fLabel;
}

// The drawing format's 48-byte record, without label.
void ReadFileFormat(LStream& s, DDimFormat& f)
{
    f = DDimFormat();
    ReadFormatHead(s, f);
    uint64_t dropped = 0;
    s >> f.fTolerance1 >> f.fTolerance2 >> dropped >> dropped;
}

void ReadForeignFormat(LStream& s, DDimFormat& f)
{
    f = DDimFormat();
    ReadFormatHead(s, f);
    f.fTolerance1 = s.ReadFixedAsDouble();
    f.fTolerance2 = s.ReadFixedAsDouble();
    int32_t skipped = 0;
    s >> skipped;
}

void WriteStandard(LStream& s, const DimStd& d)
{
    s << d.dsType << d.dsReserved1 << d.dsReserved2 << d.dsWitnessExt << d.dsWitnessLineGap
      << d.dsDimDimTextGap << d.dsLeaderLen << d.dsOutsideLineLen << d.dsToleranceTextScale
      << d.dsToleranceSpaceScale << d.dsCircleCenterLen << d.dsCircleCenterGap << d.dsCenterExt;
}

void ReadStandard(LStream& s, DimStd& d)
{
    s >> d.dsType >> d.dsReserved1 >> d.dsReserved2 >> d.dsWitnessExt >> d.dsWitnessLineGap
        >> d.dsDimDimTextGap >> d.dsLeaderLen >> d.dsOutsideLineLen >> d.dsToleranceTextScale
        >> d.dsToleranceSpaceScale >> d.dsCircleCenterLen >> d.dsCircleCenterGap >> d.dsCenterExt;
}

void ReadForeignStandard(LStream& s, DimStd& d)
{
    d = DimStd();
    s >> d.dsType;
    d.dsWitnessExt = s.ReadFixedAsDouble();
    d.dsWitnessLineGap = s.ReadFixedAsDouble();
    d.dsDimDimTextGap = s.ReadFixedAsDouble();
    d.dsLeaderLen = s.ReadFixedAsDouble();
    d.dsOutsideLineLen = s.ReadFixedAsDouble();
    s >> d.dsToleranceTextScale >> d.dsToleranceSpaceScale;
    d.dsCircleCenterLen = s.ReadFixedAsDouble();
    d.dsCircleCenterGap = s.ReadFixedAsDouble();
    d.dsCenterExt = s.ReadFixedAsDouble();
}

void WriteRect(LStream& s, const CoordRect& r)
{
    s << r.top << r.left << r.bottom << r.right;
}

void ReadRect(LStream& s, CoordRect& r)
{
    s >> r.top >> r.left >> r.bottom >> r.right;
}

// A 12-byte extended number: sign and 15-bit exponent, two bytes of padding, then a 64-bit
// mantissa with its integer bit.
double ReadExtended12(LStream& s)
{
    uint16_t signExponent = 0, padding = 0;
    uint64_t mantissa = 0;
    s >> signExponent >> padding >> mantissa;
    const int exponent = signExponent & 0x7FFF;
    const bool negative = signExponent & 0x8000;
    double value = 0;
    if (exponent == 0x7FFF)
        value = (mantissa << 1) != 0 ? std::nan("") : HUGE_VAL;
    else if (exponent != 0 || mantissa != 0)
        value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return negative ? -value : value;
}

// A length byte and a fixed field of bytes; the length is cut to what the field holds.
std::string ReadFixedString(LStream& s, int fieldBytes)
{
    std::vector<char> field(size_t(fieldBytes), '\0');
    s.ReadBlock(field.data(), fieldBytes);
    size_t length = std::min<size_t>(static_cast<unsigned char>(field[0]), size_t(fieldBytes - 1));
    std::string text(field.data() + 1, length);
    text.resize(std::strlen(text.c_str()));
    return SystemEncodingToUTF8String(text.data(), text.size());
}

} // namespace

CQLAssocDim::CQLAssocDim()
{
    fDimFlags = kShownFlag;
    fFontSize = 0;
    MakeFont();
}

CQLAssocDim::CQLAssocDim(const CQLAssocDim& other)
    : CQLDimensionShape(other)
    , fAuxValue(0)
    , fValue(other.fValue)
    , fValueRect(other.fValueRect)
    , fFormat(other.fFormat)
    , fStandard(other.fStandard)
    , fTextRect(other.fTextRect)
    , fTolerance1Rect(other.fTolerance1Rect)
    , fTolerance2Rect(other.fTolerance2Rect)
    , fReserved(0)
    , fTolerance1Text(other.fTolerance1Text)
    , fTolerance2Text(other.fTolerance2Text)
{
    fText = other.fText;
    fFontName = other.fFontName;
    fFontSize = other.fFontSize;
    fDimFlags = other.fDimFlags;
}

CQLAssocDim::CQLAssocDim(LStream* stream, int type)
    : CQLDimensionShape(stream, type)
    , fValueRect(kEmptyBounds)
    , fTextRect(kEmptyBounds)
    , fTolerance1Rect(kEmptyBounds)
    , fTolerance2Rect(kEmptyBounds)
{
    LStream& s = *stream;
    const bool legacy = isLegacyShapeId(type);
    s >> fValue;
    if (legacy)
        ReadFileFormat(s, fFormat);
    else
        ReadFormat(s, fFormat);
    ReadStandard(s, fStandard);
    ReadRect(s, fTextRect);
    ReadRect(s, fValueRect);
    ReadRect(s, fTolerance1Rect);
    ReadRect(s, fTolerance2Rect);
    s >> fText;
    TruncateUtf8(fText, kDimTextMaxBytes);
    s >> fTolerance1Text >> fTolerance2Text;
    TruncateUtf8(fTolerance1Text, kToleranceTextMaxBytes);
    TruncateUtf8(fTolerance2Text, kToleranceTextMaxBytes);
    s >> fReserved;
    fReserved = 0;
    if (legacy) {
        uint32_t marker = 0;
        s >> marker;
        if (marker != 0 && (marker >> 24) < 0x80)
            s >> fFormat.fLabel;
    }
}

CQLAssocDim::CQLAssocDim(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLDimensionShape(type, stream, colorTable, colorCount, dashTable, dashCount)
    , fValueRect(kEmptyBounds)
    , fTextRect(kEmptyBounds)
    , fTolerance1Rect(kEmptyBounds)
    , fTolerance2Rect(kEmptyBounds)
{
    LStream& s = *stream;
    fValue = ReadExtended12(s);
    ReadForeignFormat(s, fFormat);
    ReadForeignStandard(s, fStandard);
    fTextRect = s.ReadFixedRect();
    fValueRect = s.ReadFixedRect();
    fTolerance1Rect = s.ReadFixedRect();
    fTolerance2Rect = s.ReadFixedRect();
    SetDimText(ReadFixedString(s, kForeignTextBytes));
    SetToleranceText1(ReadFixedString(s, kForeignToleranceBytes));
    SetToleranceText2(ReadFixedString(s, kForeignToleranceBytes));
}

CQLAssocDim::~CQLAssocDim() = default;

bool CQLAssocDim::IsAssociative()
{
    return true;
}

bool CQLAssocDim::IsClosed()
{
    return false;
}

void CQLAssocDim::WriteData(LStream* stream)
{
    if (!stream)
        return;
    CQLDimensionShape::WriteData(stream);
    LStream& s = *stream;
    s << fValue;
    WriteFormat(s, fFormat);
    WriteStandard(s, fStandard);
    WriteRect(s, fTextRect);
    WriteRect(s, fValueRect);
    WriteRect(s, fTolerance1Rect);
    WriteRect(s, fTolerance2Rect);
    s << fText << fTolerance1Text << fTolerance2Text << int64_t(0);
}

int CQLAssocDim::ReadExtraData(ShapeReaderContext* context)
{
    const int base = CQLDimensionShape::ReadExtraData(context);
    if (!context || !context->fStream || fShapeType < 65 || fShapeType > kAngularType)
        return base;
    if (!fFormat.fUseDimensionLabel) {
        fFormat.fLabel.clear();
        return base;
    }
    LStream& s = *context->fStream;
    int16_t count = 0;
    s >> count;
    // A damaged count reads nothing more.
    if (count < 0 || count > Remaining(s))
        LException::Throw(kErrReadError);
    if (count > 0) {
        std::string bytes(size_t(count), '\0');
        s.ReadBlock(bytes.data(), count);
        fFormat.fLabel = SystemEncodingToUTF8String(bytes.data(), bytes.size());
    }
    return base + 2 + count;
}

void CQLAssocDim::SetToleranceText1(const std::string& text)
{
    fTolerance1Text = text;
    TruncateUtf8(fTolerance1Text, kToleranceTextMaxBytes);
}

void CQLAssocDim::SetToleranceText2(const std::string& text)
{
    fTolerance2Text = text;
    TruncateUtf8(fTolerance2Text, kToleranceTextMaxBytes);
}

void CQLAssocDim::UpdateToleranceTexts(CSurfaceManager* layer)
{
    std::string text1, text2;
    BuildToleranceTexts(fShapeType, fFormat.fToleranceType, text1, text2, layer, float(fValue),
        float(fFormat.fTolerance1), float(fFormat.fTolerance2));
    SetToleranceText1(text1);
    SetToleranceText2(text2);
}

CoordRect CQLAssocDim::GetTextRectForSurface(float zoom, float drawingScale)
{
    fTolerance1Rect = fValueRect;
    fTolerance2Rect = fValueRect;
    CoordRect result = fValueRect;
    if (fFormat.fToleranceType != 0 && !fFormat.fUseDimensionLabel) {
        ComputeToleranceRects(this, fTolerance1Rect, fTolerance2Rect, drawingScale);
        CoordRect joined;
        UnionValidCoordRects(result, fTolerance1Rect, joined);
        UnionValidCoordRects(joined, fTolerance2Rect, result);
    }
    const float gap
        = DimLengthToScreen(DimLayerUnitCode(GetSurfaceManager()), float(fStandard.dsDimDimTextGap))
        * zoom;
    result.left -= gap;
    result.right += gap;
    return result;
}

void CQLAssocDim::DrawTextBox(IS* is, RedrawParams* params, RedrawParams*, float angle)
{
    if (!is)
        return;
    CoordRect r
        = is->ScaleRectForOutput(GetTextRectForSurface(is->GetZoom(), is->GetDrawingScale()));
    const CoordPoint c {(r.top + r.bottom) / 2, (r.left + r.right) / 2};
    const bool grey = (DimRedrawMode(params) & 4) != 0;
    auto buildPath = [&]() {
        is->BeginPath();
        is->MoveTo(r.left, r.top);
        is->LineTo(r.right, r.top);
        is->LineTo(r.right, r.bottom);
        is->LineTo(r.left, r.bottom);
        is->ClosePath();
    };
    is->BeginDrawing();
    if (angle != 0) {
        is->Translate(c.h, c.v);
        is->Rotate(angle);
        r = CoordRect {r.top - c.v, r.left - c.h, r.bottom - c.v, r.right - c.h};
    }
    buildPath();
    CSurfaceManager* surface = GetSurfaceManager();
    auto* globals = dynamic_cast<CGlobalsManager*>(surface);
    if (DimLayerDrawsFills(surface) && !grey) {
        const FillModel fill = fFillModel;
        ApplyFillModel(is, &fill, this, globals, nullptr, false);
    }
    if (fFormat.fTextFramed) {
        if (is->DrawsEndMarks())
            buildPath();
        const PenModel pen = GetPenModel();
        ApplyPenModel(is, &pen, GetPenStyle(), globals, grey, false);
    }
    is->EndDrawing();
}

namespace {

CoordRect Union3(const CoordRect& a, const CoordRect& b, const CoordRect& c)
{
    CoordRect ab, abc;
    UnionValidCoordRects(a, b, ab);
    UnionValidCoordRects(ab, c, abc);
    return abc;
}

CoordPoint Centre(const CoordRect& r)
{
    return CoordPoint {(r.top + r.bottom) / 2, (r.left + r.right) / 2};
}

void DrawCentred(IS* is, CQLAssocDim* dimension, const std::string& text, const CoordRect& rect,
    const CoordPoint& anchor, float angle, float factor)
{
    // An empty tolerance text draws nothing (an empty text would stand for the value).
    if (text.empty())
        return;
    const CoordPoint o = GetCenteredTextOrigin(text, rect, dimension, is);
    CoordPoint origin {o.v - anchor.v, o.h - anchor.h};
    DrawDimensionText(is, dimension, text, anchor, origin, angle, factor);
}

void DrawValueTexts(CQLAssocDim* dimension, IS* is, float angle)
{
    if (!is || !dimension)
        return;
    const float f1 = is->ScaleLengthForOutput(1);
    const float f2
        = is->ScaleLengthForOutput(float(dimension->fStandard.dsToleranceTextScale) / 100);
    const float k = is->GetScale();
    const CoordRect p = is->ScaleRectForOutput(dimension->fValueRect);
    CoordPoint anchor = Centre(p);
    anchor = CoordPoint {anchor.v * k, anchor.h * k};
    if (dimension->fFormat.fUseDimensionLabel) {
        const CoordPoint o = GetCenteredLabelOrigin(dimension->fFormat.fLabel, p, dimension, is);
        CoordPoint origin {o.v - anchor.v, o.h - anchor.h};
        DrawDimensionStringText(is, dimension,
            QString::fromUtf8(
                dimension->fFormat.fLabel.data(), qsizetype(dimension->fFormat.fLabel.size())),
            anchor, origin, angle, f1);
        return;
    }
    const int kind = dimension->fFormat.fToleranceType;
    CoordRect q = p, r = p;
    if (kind != 0) {
        q = is->ScaleRectForOutput(dimension->fTolerance1Rect);
        r = is->ScaleRectForOutput(dimension->fTolerance2Rect);
        const CoordPoint c = Centre(Union3(p, q, r));
        anchor = CoordPoint {c.v * k, c.h * k};
    }
    const std::string value = dimension->GetDimText();
    switch (kind) {
    case 0:
        DrawCentred(is, dimension, value, p, anchor, angle, f1);
        break;
    case 1:
        DrawCentred(is, dimension, value, p, anchor, angle, f1);
        DrawCentred(is, dimension, dimension->fTolerance1Text, q, anchor, angle, f2);
        break;
    case 2:
        DrawCentred(is, dimension, value, p, anchor, angle, f1);
        DrawCentred(is, dimension, dimension->fTolerance1Text, q, anchor, angle, f2);
        DrawCentred(is, dimension, dimension->fTolerance2Text, r, anchor, angle, f2);
        break;
    case 3:
        DrawCentred(is, dimension, dimension->fTolerance1Text, q, anchor, angle, f2);
        DrawCentred(is, dimension, dimension->fTolerance2Text, r, anchor, angle, f2);
        break;
    default:
        break;
    }
}

} // namespace

void DrawAssocDimValueText(CQLAssocDim* dimension, CSurfaceManager*, IS* is)
{
    DrawValueTexts(dimension, is, 0);
}

void DrawTurnedValueText(CQLAssocDim* dimension, IS* is)
{
    if (!dimension)
        return;
    float angle = dimension->fAngle;
    const float magnitude = std::fabs(angle);
    if (magnitude > 90 && magnitude < 270)
        angle -= 180;
    DrawValueTexts(dimension, is, angle);
}

CQLShape* FindShapeAtPoint(
    CSurfaceManager* layer, const CoordPoint& point, int16_t typeCount, const int16_t* types)
{
    if (types && typeCount <= 0)
        return nullptr;
    return DimShapeAtPoint(layer, point, types ? typeCount : 0, types);
}

bool FindShapeEdgeAtPoint(CSurfaceManager* layer, const CoordPoint& at, CoordPoint& edgeStart,
    CoordPoint& edgeEnd, CoordPoint& point, bool midpoint, CQLShape** shape, int16_t& index1,
    int16_t& index2)
{
    static const int16_t kEdgeTypes[] = {1, 9, 10, 4, 103};
    CQLShape* hit = FindShapeAtPoint(layer, at, int16_t(std::size(kEdgeTypes)), kEdgeTypes);
    if (!hit)
        return false;
    long first = 0, second = 0;
    if (!hit->FindEdgeAtPoint(at, &edgeStart, &edgeEnd, &first, &second))
        return false;
    index1 = int16_t(first);
    index2 = int16_t(second);
    if (midpoint) {
        point = CoordPoint {(edgeStart.v + edgeEnd.v) / 2, (edgeStart.h + edgeEnd.h) / 2};
    } else {
        const LineEquation line(edgeStart, edgeEnd);
        point = line.PerpendicularFoot(at);
    }
    if (shape)
        *shape = hit;
    return true;
}

double MeasureDimensionDistance(int type, CoordPoint a, CoordPoint b)
{
    if (type == 65)
        a.v = b.v = 0;
    else if (type == 66)
        a.h = b.h = 0;
    return CoordPointDistance(a, b);
}

float PerpendicularDistance(const CoordPoint& a, const CoordPoint& b, const CoordPoint& p)
{
    double av = a.v, ah = a.h, bv = b.v, bh = b.h;
    if (std::fabs(av - bv) < 0.5)
        av = bv = (av + bv) / 2;
    if (std::fabs(ah - bh) < 0.5)
        ah = bh = (ah + bh) / 2;
    if (ah != bh) {
        const double l = (bv - av) / (bh - ah);
        return float((p.v - av - l * (p.h - ah)) / std::sqrt(l * l + 1));
    }
    return float(p.h - ah);
}

void GetRotatedRectCorners(
    const CoordRect& rect, const CoordPoint& centre, CoordPoint corners[4], float angle)
{
    const TSinCos sc(angle);
    const CoordPoint raw[4] = {{rect.top, rect.left}, {rect.top, rect.right},
        {rect.bottom, rect.right}, {rect.bottom, rect.left}};
    for (int i = 0; i < 4; ++i)
        RotatePoint(corners[i], raw[i], sc, centre);
}

void TurnRectAboutPoint(CoordRect& rect, const CoordPoint& pivot, float angle)
{
    const CoordPoint c = Centre(rect);
    CoordPoint turned;
    RotatePointByAngle(angle, turned, c, pivot);
    rect.Offset(turned.h - c.h, turned.v - c.v);
}

double ReadExtendedNumber(LStream& stream)
{
    return ReadExtended12(stream);
}
