/*
 * Carries the drawing operations out on a graphics context, snapping path points on the way and
 * keeping the stroke colour in a holder saved and restored with the context's state. It also
 * speeds up runs of alike lines: after one line is drawn in full, its pen and the context's change
 * count are remembered, and later lines skip the set-up while both still match. Long runs are
 * split, with a helper thread fetching and mapping batches while the calling thread alone draws
 * them. Whatever alters how a line would come out has to forget the remembered one.
 */
#include "engine/imaging/QuartzIS.h"

#include "engine/imaging/HelperThread.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>
#include <vector>

namespace {
constexpr double kDegreesToRadians = 0.01745329252;
constexpr int kInlineDashes = 16;
} // namespace

QuartzIS::QuartzIS(GraphicsContext& context)
    : fHolder(context)
{
}

QuartzIS::~QuartzIS() = default;

void QuartzIS::BeginDrawing()
{
    ++fDrawingDepth;
    // The colour stack and the context's state stack must move in step, or the holder's colour
    // would belong to another state than the context's.
    fHolder.PushCachedColor();
    Context().SaveGState();
    // Moves whole coordinates to pixel centres: at unit scale a line of width 1 at y 10 then
    // covers 10 to 11 instead of straddling two rows.
    Context().TranslateCTM(0.5, 0.5);
}

void QuartzIS::EndDrawing()
{
    // Undoes the save and the half-unit shift from BeginDrawing, so each SaveState made in between
    // must have been restored by now.
    RestoreState();
    --fDrawingDepth;
}

void QuartzIS::SaveState()
{
    fHolder.PushCachedColor();
    Context().SaveGState();
}

void QuartzIS::RestoreState()
{
    fHolder.PopCachedColor();
    Context().RestoreGState();
}

void QuartzIS::SetShouldAntialias(bool antialias)
{
    Context().SetShouldAntialias(antialias);
}

void QuartzIS::SetAllowsAntialiasing(bool allows)
{
    Context().SetAllowsAntialiasing(allows);
}

void QuartzIS::SetBlendMode(int mode)
{
    Context().SetBlendMode(BlendMode(mode));
}

void QuartzIS::BeginPath()
{
    Context().BeginPath();
}

void QuartzIS::ClosePath()
{
    if (!Context().IsPathEmpty())
        Context().ClosePath();
}

void QuartzIS::StrokePath()
{
    Context().StrokePath();
}

void QuartzIS::StrokeHairline()
{
    StrokeHairlineWithAlpha(1.0f);
}

void QuartzIS::StrokeHairlineWithAlpha(float alpha)
{
    // Stroke colours pass through the holder rather than straight to the context, to keep its
    // record true.
    fHolder.SetStrokeColor({0, 0, 0, alpha});
    Context().SetLineWidth(1.0);
    Context().StrokePath();
}

void QuartzIS::FillPathBlack()
{
    Context().SetRGBFillColor(0, 0, 0, 1);
    Context().FillPath();
}

void QuartzIS::MoveTo(float x, float y)
{
    // Snaps through the virtual method, so a subclass that overrides SnapCoordinate moves these
    // points too.
    Context().MoveToPoint(SnapCoordinate(x), SnapCoordinate(y));
}

void QuartzIS::MoveTo(const GPoint& p)
{
    // Forwards to the float form, so overriding that one covers both.
    MoveTo(float(p.x), float(p.y));
}

void QuartzIS::LineTo(float x, float y)
{
    Context().AddLineToPoint(SnapCoordinate(x), SnapCoordinate(y));
}

void QuartzIS::LineTo(const GPoint& p)
{
    LineTo(float(p.x), float(p.y));
}

void QuartzIS::AddArc(int clockwise, float cx, float cy, float radius, float start, float end)
{
    // Centre and radius are used unsnapped, unlike the points of lines and curves.
    Context().AddArc(
        cx, cy, radius, start * kDegreesToRadians, end * kDegreesToRadians, clockwise);
}

void QuartzIS::AddArc(const GPoint& centre, int clockwise, float radius, float start, float end)
{
    Context().AddArc(centre.x, centre.y, radius, start * kDegreesToRadians,
        end * kDegreesToRadians, clockwise);
}

void QuartzIS::AddArcRadians(
    int clockwise, float cx, float cy, float radius, float start, float end)
{
    Context().AddArc(cx, cy, radius, start, end, clockwise);
}

void QuartzIS::AddArcRadians(
    const GPoint& centre, int clockwise, float radius, float start, float end)
{
    Context().AddArc(centre.x, centre.y, radius, start, end, clockwise);
}

void QuartzIS::AddArcToPoint(float x1, float y1, float x2, float y2, float radius)
{
    Context().AddArcToPoint(SnapCoordinate(x1), SnapCoordinate(y1), SnapCoordinate(x2),
        SnapCoordinate(y2), SnapCoordinate(radius));
}

void QuartzIS::AddArcToPoint(const GPoint& p1, const GPoint& p2, float radius)
{
    AddArcToPoint(float(p1.x), float(p1.y), float(p2.x), float(p2.y), radius);
}

void QuartzIS::CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    Context().AddCurveToPoint(SnapCoordinate(c1x), SnapCoordinate(c1y), SnapCoordinate(c2x),
        SnapCoordinate(c2y), SnapCoordinate(x), SnapCoordinate(y));
}

void QuartzIS::CurveTo(const GPoint& c1, const GPoint& c2, const GPoint& end)
{
    CurveTo(float(c1.x), float(c1.y), float(c2.x), float(c2.y), float(end.x), float(end.y));
}

void QuartzIS::AddRect(const GRect& r)
{
    // Origin and size are snapped separately, so the far edge is the sum of two snapped values,
    // not itself a snapped coordinate.
    Context().AddRect(GRect {SnapCoordinate(float(r.x)), SnapCoordinate(float(r.y)),
        SnapCoordinate(float(r.width)), SnapCoordinate(float(r.height))});
}

void QuartzIS::SetLineWidth(float width)
{
    Context().SetLineWidth(width);
}

void QuartzIS::SetLineDash(const double* lengths, int count, float phase)
{
    // No lengths means a solid line.
    if (count <= 0 || !lengths) {
        Context().SetLineDash(phase, nullptr, 0);
        return;
    }
    if (count % 2 == 0) {
        Context().SetLineDash(phase, lengths, size_t(count));
        return;
    }
    // An odd count is completed with a zero length.
    double inlineCopy[kInlineDashes];
    std::vector<double> heapCopy;
    double* copy = inlineCopy;
    // The added zero counts towards the space: 15 lengths just fit inline, 17 go to the heap.
    if (count + 1 > kInlineDashes) {
        heapCopy.resize(size_t(count) + 1);
        copy = heapCopy.data();
    }
    for (int i = 0; i < count; ++i)
        copy[i] = lengths[i];
    // Lengths 4, 2, 1 become 4, 2, 1, 0. Without the zero an odd list would swap dashes and gaps
    // on every other round.
    copy[count] = 0;
    Context().SetLineDash(phase, copy, size_t(count) + 1);
}

void QuartzIS::Clip()
{
    // With an empty path the clip stays as it is.
    if (!Context().IsPathEmpty())
        Context().Clip();
}

void QuartzIS::EOClip()
{
    Context().EOClip();
}

void QuartzIS::ClipToRect(const GRect& r)
{
    Context().ClipToRect(r);
}

GRect QuartzIS::GetPathBoundingBox()
{
    return Context().GetPathBoundingBox();
}

void QuartzIS::Rotate(float degrees)
{
    RotateRadians(float(degrees * kDegreesToRadians));
}

void QuartzIS::RotateRadians(float radians)
{
    Context().RotateCTM(radians);
}

void QuartzIS::Translate(float dx, float dy)
{
    // Offsets are snapped here, while the pointer form below passes them on as given.
    Context().TranslateCTM(SnapCoordinate(dx), SnapCoordinate(dy));
}

void QuartzIS::Translate(const float* d)
{
    Context().TranslateCTM(d[0], d[1]);
}

void QuartzIS::Scale(float sx, float sy)
{
    Context().ScaleCTM(sx, sy);
}

void QuartzIS::Scale(const float* s)
{
    Context().ScaleCTM(s[0], s[1]);
}

void QuartzIS::ConcatCTM(const AffineTransform& t)
{
    Context().ConcatCTM(t);
}

AffineTransform QuartzIS::GetCTM()
{
    return Context().GetCTM();
}

void QuartzIS::Flush()
{
    Context().Flush();
}

void QuartzIS::SetAlpha(float alpha)
{
    Context().SetAlpha(alpha);
}

void QuartzIS::SetFillColor(float red, float green, float blue, float alpha)
{
    Context().SetRGBFillColor(red, green, blue, alpha);
}

void QuartzIS::SetStrokeColor(float red, float green, float blue, float alpha)
{
    fHolder.SetStrokeColor({red, green, blue, alpha});
}

void QuartzIS::FillRect(const CRect& r)
{
    // Widens the edges to double before subtracting, so the size can't overflow the rectangle's
    // own number type.
    Context().FillRect(GRect {double(r.left), double(r.top), double(r.right) - double(r.left),
        double(r.bottom) - double(r.top)});
}

void QuartzIS::SetLineCap(int cap)
{
    Context().SetLineCap(LineCap(cap));
}

void QuartzIS::SetLineJoin(int join)
{
    Context().SetLineJoin(LineJoin(join));
}

void QuartzIS::SetFillColorSpace(const ColorSpace& space)
{
    Context().SetFillColorSpace(space);
}

void QuartzIS::SetFillPattern(const Pattern& pattern, const double* components)
{
    Context().SetFillPattern(pattern, components);
}

void QuartzIS::EOFillPath()
{
    Context().EOFillPath();
}

void QuartzIS::FillPath()
{
    Context().FillPath();
}

float QuartzIS::SnapCoordinate(float x)
{
    return Snap(x);
}

void QuartzIS::SetPixelSnapping(bool snap)
{
    fPixelSnapping = snap;
    // A line remembered under the old snapping must not be repeated under the new.
    ForgetLastLine();
}

LineStrokeMark QuartzIS::BeginLineStroke()
{
    GraphicsContext& c = Context();
    // Notes both counts so that EndLineStroke can tell whether exactly one draw happened and the
    // saves were balanced.
    return {true, c.DrawCount(), c.SavedStateCount()};
}

void QuartzIS::EndLineStroke(const LineStroke& stroke, const LineStrokeMark& mark)
{
    GraphicsContext& c = Context();
    // Remembered when the line's drawing was its one stroke, in a bracket of its own.
    fLastLine.kept = stroke.pen && mark.valid && c.DrawCount() == mark.draws + 1
        && c.SavedStateCount() == mark.saves && c.CanStrokeSegmentAgain();
    if (!fLastLine.kept)
        return;
    // Copies the pen itself, since the caller's may change or go away before the next line is
    // compared.
    fLastLine.pen = *stroke.pen;
    fLastLine.penStyle = stroke.penStyle;
    fLastLine.globals = stroke.globals;
    fLastLine.outline = stroke.outline;
    fLastLine.penMode = GetPenMode();
    // Taken after the line is finished, so its own set-up doesn't count as a change; the context
    // checks later strokes against this number.
    fLastLine.since = c.ChangeCount();
}

// Compares the stroke alone. Whether the context has changed since is left to the calls that are
// given fLastLine.since, so a true answer here is not yet leave to draw.
inline bool QuartzIS::IsLastLineStroke(const LineStroke& stroke) const
{
    const LastLine& last = fLastLine;
    // A pen with the same bytes draws the same; the comparison is the slower way to tell.
    return last.kept && stroke.pen && stroke.penStyle == last.penStyle
        && stroke.globals == last.globals && stroke.outline == last.outline
        && GetPenMode() == last.penMode
        && (stroke.pen->HasSameBytes(last.pen) || *stroke.pen == last.pen);
}

bool QuartzIS::StrokeLineAgain(const LineStroke& stroke, const GPoint& a, const GPoint& b)
{
    if (!IsLastLineStroke(stroke))
        return false;
    GPoint pathA, pathB;
    PathSegment(a, b, pathA, pathB);
    return Context().StrokeSegmentAgain(fLastLine.since, pathA, pathB);
}

namespace {

constexpr int kLineBatch = 64;
// A run goes to the helper only after this many batches drawn here, and with this many shapes
// still ahead: a short run would lose more in the handing over than it gains.
constexpr int kBatchesBeforeHelper = 4;
constexpr std::size_t kShapesForHelper = 1024;

} // namespace

// Fetches up to 64 lines and turns their ends into path points in place. It runs on the drawing
// thread or the helper, so it must change nothing in the imaging system.
int QuartzIS::NextPathLines(LineSource& source, GPoint* ends) const
{
    const int count = source.NextLines(ends, kLineBatch);
    for (int i = 0; i < count; ++i)
        PathSegment(ends[2 * i], ends[2 * i + 1], ends[2 * i], ends[2 * i + 1]);
    return count;
}

// Batches going round between the helper, which fills them, and the drawing thread. Batch k
// lies in slot k % kSlots, whose seq is k while it is free for it, k + 1 once filled, and k +
// kSlots once drawn.
struct QuartzIS::HelperRun {
    // With 64 lines to a batch, the helper can get at most 2048 lines ahead of the drawing.
    static constexpr uint32_t kSlots = 32;
    static constexpr int kBriefSpins = 64;
    static constexpr int kDrawingSpins = 4096;
    struct Slot {
        std::atomic<uint32_t> seq {0};
        int count = 0; // lines handed over, 0 at the end of the run
        int mapped = 0; // of them, those the stroke takes
        GPoint ends[2 * kLineBatch];
        MappedSegment segments[kLineBatch];
        bool keep[kLineBatch];
    };
    Slot batches[kSlots];
    // What the helper's job works with.
    QuartzIS* is = nullptr;
    const SegmentMapping* mapping = nullptr;
    LineSource* source = nullptr;

    static void Fill(void* data) { static_cast<HelperRun*>(data)->FillAll(); }
    void FillAll()
    {
        for (uint32_t k = 0;; ++k) {
            Slot& slot = batches[k % kSlots];
            // The first 32 batches find their slots free, so the subtraction below can't go under
            // zero. Acquire pairs with the drawing thread's release, so a slot isn't refilled
            // while its segments are still being read.
            if (slot.seq.load(std::memory_order_acquire) != k) {
                // Every batch is waiting to be drawn: the helper sleeps until half of them
                // are, rather than waking for each.
                const uint32_t half = k - kSlots / 2;
                // Drawing goes in order, so one slot answers for all before it. At k 40, slot 8 is
                // still taken; half is 24, and once slot 24 holds 56, batches 8 to 24 are drawn
                // and slot 8 is free.
                HelperThread::WaitFor(batches[half % kSlots].seq, half + kSlots, kBriefSpins);
            }
            const int count = is->NextPathLines(*source, slot.ends);
            const int mapped
                = count > 0 ? mapping->Map(slot.ends, count, slot.segments, slot.keep) : 0;
            slot.count = count;
            slot.mapped = mapped;
            // Must come after the counts and segments are written, as it hands them to the drawing
            // thread.
            slot.seq.store(k + 1, std::memory_order_release);
            slot.seq.notify_one();
            // Stops at the same batch as the drawing loop. Fetching more after a partly mapped
            // batch would be wrong, because PutBack gives back the lines handed over last.
            if (count <= 0 || mapped < count)
                return;
        }
    }
};

// Draws the rest of the run on the calling thread while the helper fetches and maps. False means
// no line has been taken from the source, so the caller can go on alone; true means the run is
// over, with any lines that couldn't be mapped put back.
bool QuartzIS::StrokeLinesWithHelper(const SegmentMapping& mapping, LineSource& source)
{
    HelperThread* helper = HelperThread::Shared();
    if (!helper)
        return false;
    if (!fHelperRun)
        fHelperRun = std::make_unique<HelperRun>();
    HelperRun& run = *fHelperRun;
    // The slots are kept between runs and hold old numbers, so each is reset. Relaxed is enough
    // because the job hasn't been started yet.
    for (uint32_t i = 0; i < HelperRun::kSlots; ++i)
        run.batches[i].seq.store(i, std::memory_order_relaxed);
    run.is = this;
    run.mapping = &mapping;
    run.source = &source;
    if (!helper->TryStart(&HelperRun::Fill, &run))
        return false;
    GraphicsContext& context = Context();
    int putBack = 0;
    for (uint32_t k = 0;; ++k) {
        HelperRun::Slot& slot = run.batches[k % HelperRun::kSlots];
        // The helper is most often well ahead; when it is not, the next batch is a few
        // shapes away.
        HelperThread::WaitFor(slot.seq, k + 1, HelperRun::kDrawingSpins);
        const int count = slot.count;
        const int mapped = slot.mapped;
        if (count > 0)
            context.StrokeMappedSegments(slot.segments, slot.keep, mapped);
        // Frees the slot even for the last batch: slot 3 goes from 4 to 35, the number the helper
        // looks for when it comes round again.
        slot.seq.store(k + HelperRun::kSlots, std::memory_order_release);
        slot.seq.notify_one();
        if (count <= 0)
            break;
        if (mapped < count) {
            putBack = count - mapped;
            break;
        }
    }
    // Comes before PutBack, so that the helper no longer touches the source, and before returning,
    // since the mapping belongs to the caller.
    helper->Finish();
    if (putBack > 0)
        source.PutBack(putBack);
    return true;
}

// Fetches, maps and strokes batch by batch until the source runs dry or a line can't be repeated.
// Lines already stroked stay drawn, and the rest go back to the source for the usual drawing.
void QuartzIS::StrokeLinesAgain(const LineStroke& stroke, LineSource& source)
{
    if (!IsLastLineStroke(stroke))
        return;
    GPoint ends[2 * kLineBatch];
    MappedSegment segments[kLineBatch];
    bool keep[kLineBatch];
    GraphicsContext& context = Context();
    // A context whose mapping can be had maps here, or on the helper once the run is long.
    SegmentMapping mapping;
    const bool mapped = context.SegmentsAgainMapping(fLastLine.since, mapping);
    for (int batch = 0;; ++batch) {
        // Equality lets the helper be tried once per run, after 4 * 64 = 256 lines; if it is busy,
        // this loop carries on without asking again.
        if (mapped && batch == kBatchesBeforeHelper && source.Ahead() >= kShapesForHelper
            && StrokeLinesWithHelper(mapping, source))
            return;
        const int count = NextPathLines(source, ends);
        if (count <= 0)
            return;
        int stroked;
        if (mapped) {
            stroked = mapping.Map(ends, count, segments, keep);
            context.StrokeMappedSegments(segments, keep, stroked);
        } else {
            stroked = context.StrokeSegmentsAgain(fLastLine.since, ends, count);
        }
        if (stroked < count) {
            // If 40 of 64 lines were stroked, the last 24 go back, beginning with the one that was
            // refused.
            source.PutBack(count - stroked);
            return;
        }
    }
}

bool QuartzIS::GetPixelSnapping()
{
    return fPixelSnapping;
}

void QuartzIS::ReplacePathWithStrokedPath()
{
    Context().ReplacePathWithStrokedPath();
}

void QuartzIS::DrawShading(const Shading& shading)
{
    Context().DrawShading(shading);
}

void QuartzIS::SetPatternPhase(const GSize& phase)
{
    Context().SetPatternPhase(phase);
}

void QuartzIS::SetStrokeColorSpace(const ColorSpace& space)
{
    Context().SetStrokeColorSpace(space);
}

void QuartzIS::SetStrokePattern(const Pattern& pattern, const double* components)
{
    Context().SetStrokePattern(pattern, components);
}

void QuartzIS::DrawImage(const GRect& r, const Image& image)
{
    Context().DrawImage(r, image);
}

void QuartzIS::DrawPath(int mode)
{
    Context().DrawPath(PathDrawingMode(mode));
}

bool QuartzIS::IsScreen()
{
    // Output classes built on this one have to override the answer, since it also decides
    // DrawsLikeScreen and how dashes are scaled.
    return true;
}

GraphicsContext& QuartzIS::GetContext()
{
    return Context();
}

std::unique_ptr<QuartzISContext> QuartzIS::GetContextHolder()
{
    // Makes a new holder over the same context, owned by the caller and separate from the one used
    // here.
    return std::make_unique<QuartzISContext>(Context());
}
