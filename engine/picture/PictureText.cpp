/*
 * Turns a picture's text comments into one text shape on the import layer. ReadStyledTextBlock
 * copies the characters and style runs into the shared import state. DrawPictureText then creates
 * the shape, puts the stored text into it and, unless the text-open flag is set, calls
 * FinishPictureText at once. Finishing fits the shape to its frame, rotates it about its middle
 * and drops the state's pointer to it, so the next draw starts a new shape. Styles need an
 * existing shape, so the shape must be made before they are applied.
 */
#include "engine/picture/PictureText.h"

#include "engine/actions/RotateAction.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordRect.h"
#include "engine/picture/PictImportState.h"
#include "engine/picture/PictRecordSwaps.h"
#include "engine/picture/PictRecordView.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/text/CQLText.h"
#include "engine/text/DocumentFontTable.h"
#include "engine/text/FontBridge.h"
#include "engine/text/ObjcObjectWrapper.h"
#include "engine/text/TextParams.h"
#include "engine/undo/TextCommands.h"

#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

int32_t Big32(const uint8_t* p)
{
    // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not
    // shift into the sign bit of an int.
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

int16_t Host16(const uint8_t* p)
{
    int16_t v;
    // memcpy lets the field sit at any alignment inside the byte table.
    std::memcpy(&v, p, 2);
    return v;
}

int32_t Host32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Line spacing and horizontal alignment as the text-begin parameters give them.
int32_t LineSpacingCode(uint8_t stored)
{
    // Only 2, 3 and 4 are remapped to negative codes; other values pass through, so 1 stays 1.
    switch (stored) {
    case 2:
        return -3;
    case 3:
        return -2;
    case 4:
        return -1;
    default:
        return stored;
    }
}

int16_t AlignmentCode(uint8_t justification)
{
    // Only the low two bits count: 6 & 3 is 2 and gives 1, while 0 and 1 both give 0.
    switch (justification & 3) {
    case 3:
        return -1;
    case 2:
        return 1;
    default:
        return 0;
    }
}

// The rotation records keep the bytes of their comments: big-endian.
void WriteInt16(std::array<uint8_t, 8>& record, size_t at, int16_t v)
{
    record[at] = uint8_t(uint16_t(v) >> 8);
    record[at + 1] = uint8_t(v);
}

int16_t ReadInt16(const std::array<uint8_t, 8>& record, size_t at)
{
    // The step through uint16_t and back to int16_t restores the sign: bytes FF A6 read as -90.
    return int16_t(uint16_t(record[at] << 8 | record[at + 1]));
}

void WriteFloat(std::array<uint8_t, 8>& record, size_t at, float v)
{
    // The float's bit pattern is stored, not a rounded number: 1.0 becomes 3F 80 00 00, which
    // ReadFloat turns back unchanged.
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        record[at + size_t(i)] = uint8_t(bits >> (24 - 8 * i));
}

float ReadFloat(const std::array<uint8_t, 8>& record, size_t at)
{
    return std::bit_cast<float>(uint32_t(Big32(record.data() + at)));
}

} // namespace

// Result layout: a two-byte run count, two zero bytes, then the runs from offset 4. Missing or
// empty style data still gives a four-byte table, which is enough for ApplyPictureTextStyles to go
// on and insert plain characters.
std::vector<uint8_t> MakeStyleRunTable(const uint8_t* styles, size_t s)
{
    using namespace PictStyledText;
    int16_t count = 0;
    if (styles && s >= 2)
        count = int16_t(uint16_t(styles[0] << 8 | styles[1]));
    // A negative count must become 0 here, because the cast to size_t below would make it
    // enormous.
    count = std::max<int16_t>(count, 0);
    // The runs the block holds whole, never more than its count.
    const size_t held = s >= 2 ? std::min<size_t>(s - 2, kRunSize * size_t(count)) : 0;
    // The division drops a run that is cut short: a count of 3 with bytes for two and a half runs
    // keeps 2.
    const size_t runs = held / kRunSize;
    std::vector<uint8_t> table(4 + kRunSize * runs, 0);
    if (runs > 0)
        std::memcpy(table.data() + 4, styles + 2, kRunSize * runs);
    const int16_t kept = int16_t(runs);
    std::memcpy(table.data(), &kept, 2);
    SwapStyleRuns(table.data(), table.size());
    return table;
}

void ReadStyledTextBlock(const uint8_t* data, size_t size)
{
    using namespace PictStyledText;
    PictImportState& s = GetPictImportState();
    if (!data || size < kCharsOffset)
        return;
    const int16_t t = int16_t(uint16_t(data[kLengthOffset] << 8 | data[kLengthOffset + 1]));
    const int32_t styles = Big32(data + kStylesLengthOffset);
    // The lengths are tested for being negative before they are cast to size_t. A block that fails
    // leaves the state as it was.
    if (t < 0 || styles < 0 || kCharsOffset + size_t(t) + size_t(styles) > size)
        return;
    // 1 marks text read but not yet placed; ApplyPictureTextStyles sets 2 once it is in the shape.
    s.fTextPending = 1;
    s.fTextLength = t;
    s.fTextChars = std::make_unique<std::vector<uint8_t>>(
        data + kCharsOffset, data + kCharsOffset + size_t(t));
    s.fTextStyleRuns = std::make_unique<std::vector<uint8_t>>(
        MakeStyleRunTable(data + kCharsOffset + size_t(t), size_t(styles)));
}

// Estimates the box from a fixed font and fixed line metrics, whatever the style runs say. A zero
// denominator, or a ratio of 1, leaves that axis unscaled.
CRect MeasurePictureTextBox(
    CPoint origin, int16_t length, const uint8_t* chars, CPoint numerator, CPoint denominator)
{
    constexpr int kAscent = 13, kDescent = 3, kLeading = 1;
    const std::string text = chars && length > 0
        ? std::string(reinterpret_cast<const char*>(chars), size_t(length))
        : std::string();
    const int w = int(int16_t(MeasureTextSize(text, "Lucida Grande", 12)));
    const int v = origin.v, h = origin.h;
    CRect r(v - kAscent, h, v + kDescent + kLeading, h + w);
    if (denominator.h != 0) {
        // The edges themselves are scaled, so the origin offset grows with the size. Fractions are
        // cut towards zero: at v = 0 and a ratio of 3/2, the top goes from -13 to -19 and the
        // bottom from 4 to 6.
        const double rh = double(numerator.h) / denominator.h;
        if (rh != 1) {
            r.left = int(std::trunc(h * rh));
            r.right = int(std::trunc((h + w) * rh));
        }
    }
    if (denominator.v != 0) {
        const double rv = double(numerator.v) / denominator.v;
        if (rv != 1) {
            r.top = int(std::trunc((v - kAscent) * rv));
            r.bottom = int(std::trunc((v + kDescent + kLeading) * rv));
        }
    }
    // Added after scaling, so the extra unit is the same at every ratio.
    r.right += 1;
    return r;
}

// Does nothing while a shape is already open, so several draws can share one shape. The characters
// passed in serve only to size the box; they are not inserted here.
void MakePictureTextShape(
    int16_t length, const uint8_t* chars, CPoint numerator, CPoint denominator)
{
    PictImportState& s = GetPictImportState();
    if (s.fTextShape || !s.fLayer)
        return;
    CoordRect r;
    // A frame with a fit of 0 starts as an empty rectangle at one point, and FinishPictureText
    // gives it its real extents. Otherwise the measured box is widened by 3 on three sides and 5
    // on the right: top -13 and bottom 4 become -16 and 7.
    if (!s.fTextFrame || s.fTextFrame->fFit != 0) {
        const CRect box
            = MeasurePictureTextBox(CPoint(0, 0), length, chars, numerator, denominator);
        r = CoordRect(
            float(box.top - 3), float(box.left - 3), float(box.bottom + 3), float(box.right + 5));
    } else {
        const CoordPoint p = s.fLayer->SurfaceToModelPoint(CPoint(0, 0));
        r = CoordRect(p.v, p.h, p.v, p.h);
    }
    // A divisor of 0 counts as 1, which keeps the divisions below finite.
    const float divisor = s.fTextScaleDivisor != 0 ? s.fTextScaleDivisor : 1.0f;
    r.top /= divisor;
    r.left /= divisor;
    r.bottom /= divisor;
    r.right /= divisor;

    TextParams params;
    InitDefaultTextParams(params);
    params.fVerticalAlignment = 0;
    // Bytes used from the text-begin parameters: 0 justification, 1 flip, 2 and 3 the angle (read
    // in FinishPictureText), 4 line spacing.
    if (s.fTextParams) {
        params.fLineSpacing = LineSpacingCode((*s.fTextParams)[4]);
        params.fHorizontalAlignment = AlignmentCode((*s.fTextParams)[0]);
        params.fFlip = (*s.fTextParams)[1];
    } else {
        params.fLineSpacing = -3;
        params.fHorizontalAlignment = 0;
        params.fFlip = 0;
    }
    const uint16_t units = s.fDocument ? s.fDocument->GetUnits() : 0;
    const double factor = ComputeUnitConversion(units, LongRatio {1, 1}, false, false, false);
    CQLText* text = NewTextShapeInRect(r, params, float(factor), divisor);
    if (!text)
        return;
    s.fTextShape = text;
    text->SetSurfaceManager(s.fLayer);

    FillModel fill;
    // An opacity of -1 means the frame brings no fill of its own. The current fill is then used
    // up: its type and index are zeroed after the copy.
    if (s.fTextFrame && s.fTextFrame->fFill.fOpacity != -1) {
        fill = s.fTextFrame->fFill;
    } else {
        fill = s.fCurrentFill;
        s.fCurrentFill.fFillType = 0;
        s.fCurrentFill.fFillIndex = 0;
    }
    PenModel pen;
    if (s.fTextFrame && s.fTextFrame->fPen.fOpacity != -1) {
        pen = s.fTextFrame->fPen;
    } else {
        InitDefaultPenModel(&pen);
        pen.SetWidth(0);
    }
    text->SetFillModel(fill);
    text->SetPenModel(pen);
    AddPictureShape(s.fLayer, text);
}

// Works on a copy of the shape's styled text: inserts the characters, applies the runs over them,
// then puts the whole string back. Without characters, a run table or a shape it returns with the
// pending mark unchanged.
void ApplyPictureTextStyles(
    int16_t length, const uint8_t* chars, const std::vector<uint8_t>* styleRuns)
{
    using namespace PictStyledText;
    PictImportState& s = GetPictImportState();
    if (!chars || !styleRuns || styleRuns->size() < 4 || !s.fTextShape)
        return;
    CQLText* text = s.fTextShape;
    std::unique_ptr<DataWrapper> copy = text->CopyStyledText();
    auto* wrapper = dynamic_cast<ObjcObjectWrapper*>(copy.get());
    AttributedString* original = wrapper ? wrapper->GetAttributedString() : nullptr;
    TextStorage storage(original ? *original : AttributedString());
    if (length > 0)
        InsertTextBytes(storage, 0, reinterpret_cast<const char*>(chars), size_t(length), 0);
    const int16_t count = Host16(styleRuns->data());
    for (int16_t i = 0; i < count; ++i) {
        const size_t at = 4 + kRunSize * size_t(i);
        // Stops at the end of the table even if the count promises more runs.
        if (at + kRunSize > styleRuns->size())
            break;
        const uint8_t* run = styleRuns->data() + at;
        const int32_t first = Host32(run);
        const int16_t font = Host16(run + 8);
        const uint8_t face = run[10];
        const int16_t size = Host16(run + 12);
        // The cast to unsigned keeps components above 32767 from turning negative; 65535 maps to
        // 1.0.
        const TextColor color {uint16_t(Host16(run + 14)) / 65535.0,
            uint16_t(Host16(run + 16)) / 65535.0, uint16_t(Host16(run + 18)) / 65535.0, 1.0};
        ApplyStyleRun(storage, first, LegacyFontNameForID(font), size, face, color);
    }
    if (s.fTextParams)
        SetTextStorageAlignment(storage, AlignmentCode((*s.fTextParams)[0]));
    ObjcObjectWrapper replaced(std::make_shared<AttributedString>(storage.Attributed()));
    text->ReplaceStyledText(&replaced, true);
    // The inserted characters take the spacing the text-begin parameters give.
    if (s.fTextParams)
        text->SetLineSpacing(LineSpacingCode((*s.fTextParams)[4]));
    s.fTextPending = 2;
}

void DrawPictureText(int16_t length, const uint8_t* chars, CPoint numerator, CPoint denominator)
{
    PictImportState& s = GetPictImportState();
    if (s.fFlags & PictImportState::kNoPrimitives)
        return;
    MakePictureTextShape(length, chars, numerator, denominator);
    // The inserted text comes from the state, not from this function's arguments. Both buffers are
    // released afterwards, so another draw without a new text block inserts nothing.
    ApplyPictureTextStyles(
        s.fTextLength, s.fTextChars ? s.fTextChars->data() : nullptr, s.fTextStyleRuns.get());
    s.fTextStyleRuns.reset();
    s.fTextChars.reset();
    if (!(s.fFlags & PictImportState::kTextOpen))
        FinishPictureText();
}

void FinishPictureText()
{
    PictImportState& s = GetPictImportState();
    CQLText* text = s.fTextShape;
    if (!text)
        return;
    bool rotate = false;
    std::array<uint8_t, 8> begin {};
    if (s.fTextFrame) {
        const PictTextFrame& f = *s.fTextFrame;
        // Takes off the same margins that MakePictureTextShape adds: a frame of top 0, left 0,
        // bottom 100, right 200 gives 3, 3, 97, 195.
        const CoordRect r(f.fTop + 3, f.fLeft + 3, f.fBottom - 3, f.fRight - 5);
        text->SetExtents(r);
        for (int i = 0; i < 4; ++i) {
            // The corner is copied first so that only its position changes and its other data
            // stays.
            DBPoint corner = *text->GetShapeDBPoint(i);
            corner.fPoint = GetRectCorner(r, i);
            text->SetShapeDBPoint(i, corner);
        }
        text->UpdateDatum();
        // The frame's angle goes in as a float at byte 4, the parameters' angle as an integer at
        // byte 2. With a frame present the parameters' angle is not consulted, even if the frame's
        // is 0.
        if (f.fAngle != 0) {
            WriteFloat(begin, 4, f.fAngle);
            rotate = true;
        }
    } else if (s.fTextParams) {
        text->UpdateDatum();
        const uint8_t* params = s.fTextParams->data();
        const int16_t angle = int16_t(uint16_t(params[2] << 8 | params[3]));
        if (angle != 0) {
            WriteInt16(begin, 2, angle);
            rotate = true;
        }
    } else {
        text->UpdateDatum();
    }
    if (rotate) {
        // The centre record starts as zeros, so the rotation uses the pivot unshifted. Both
        // records serve this one call and are cleared after it.
        s.fRotationCenter = std::make_unique<std::array<uint8_t, 8>>();
        s.fRotationBegin = std::make_unique<std::array<uint8_t, 8>>(begin);
        const CoordRect& e = text->GetExtents();
        const CoordPoint pivot((e.top + e.bottom) / 2, (e.left + e.right) / 2);
        RotatePictureShape(s.fLayer, text, pivot);
        s.fRotationCenter.reset();
        s.fRotationBegin.reset();
    }
    s.fTextFrame.reset();
    s.fTextShape = nullptr;
}

void RotatePictureShape(Layer* layer, CQLShape* shape, const CoordPoint& pivot)
{
    PictImportState& s = GetPictImportState();
    if (!shape || !s.fRotationBegin)
        return;
    // The float angle wins; only when it comes out as 0 is the integer angle used, with its sign
    // reversed.
    float angle = PictRecordView::SaneAngle(ReadFloat(*s.fRotationBegin, 4));
    if (angle == 0) {
        angle = NormalizeAngle(-float(ReadInt16(*s.fRotationBegin, 2)));
    }
    CoordPoint centre;
    if (s.fRotationCenter) {
        centre.v = ReadFloat(*s.fRotationCenter, 0);
        centre.h = ReadFloat(*s.fRotationCenter, 4);
    }
    // A non-zero centre selects mode 3 and is taken off the pivot: pivot (50, 99) with centre (5,
    // 10) gives (45, 89).
    const int32_t mode = (centre.v != 0 || centre.h != 0) ? 3 : 1;
    const CoordPoint point(pivot.v - centre.v, pivot.h - centre.h);
    RotateAction action(RotateAction::kRotate, layer, mode, point, angle);
    action.ApplyToShape(shape);
}
