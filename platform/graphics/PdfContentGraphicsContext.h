#pragma once

#include "platform/graphics/GraphicsContext.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

// A one-page PDF document whose page content is written by this context itself: paths in
// plain colours, with their strokes, fills, clips and alpha, become PDF operators as they are
// drawn, and the content is compressed on several threads while drawing goes on. The page is
// the one PdfGraphicsContext makes of the media box (device space y up, sizes in whole
// points) and it has begun when the context is made.
//
// What the page cannot show as the PDF writer of PdfGraphicsContext would (images, shadings,
// glyph runs, patterns, blend modes, strokes of no width) is not written: the context then
// needs the full writer, writes nothing more, and Finish gives no document.
class PdfContentGraphicsContext : public GraphicsContext {
public:
    // compressionLevel: zlib's, from 1 (fastest) to 9 (smallest); the full writer's is 6.
    explicit PdfContentGraphicsContext(const GRect& mediaBox, int compressionLevel = 1);
    ~PdfContentGraphicsContext() override;

    bool NeedsFullWriter() const { return fNeedsFullWriter; }
    // Ends the page and gives the whole document; empty when the full writer is needed, as
    // it is when the content cannot be compressed. Nothing is drawn after it. The same
    // drawing gives the same bytes.
    QByteArray Finish();

    bool CanStrokeSegmentAgain() const override;
    bool StrokeSegmentAgain(uint64_t since, const GPoint& a, const GPoint& b) override;
    int StrokeSegmentsAgain(uint64_t since, const GPoint* ends, int count) override;

protected:
    void RenderPath(const Path& devicePath, PathDrawingMode mode) override;
    void RenderClip() override;
    void RenderClipRestored() override;
    void RenderImage(const GRect& rect, const Image& image) override;
    void RenderShading(const Shading& shading) override;
    void RenderGlyphRun(const GlyphRun& run) override;

private:
    // What the page's graphics state holds of ours, as last written. The values are those
    // of the operators, in the space the next painting is done in.
    struct Written {
        double fill[3] {0, 0, 0};
        double stroke[3] {0, 0, 0};
        double fillAlpha = 1;
        double strokeAlpha = 1;
        double width = 1;
        int cap = 0;
        int join = 0;
        double miter = 10;
        std::vector<double> dash;
        double dashPhase = 0;
    };

    void NeedFullWriter();
    bool Writing() const { return !fNeedsFullWriter && !fFinished; }
    // op: the operator that sets the colour.
    void SetColor(const std::array<double, 4>& color, double (&written)[3], const char* op);
    void SetFill(const GraphicsState& s);
    // scale: how much the stroke's user space grows into the space the path is written in.
    // False, with nothing written, when the pen's lengths are too short to be written.
    bool SetStroke(const GraphicsState& s, double scale);
    void SetAlphas(double fillAlpha, double strokeAlpha);
    // Device points, or user points when toUser is given.
    void WritePath(const Path& devicePath, const AffineTransform* toUser);
    void WriteClipNode(const ClipNode& node);
    void ReapplyClip();
    // A device point in the page's space.
    void Point(double x, double y);
    void Number(double v);
    void Value(double v);
    // Hands the content written so far to a compressing thread once there is enough of it.
    void SplitContent(bool last);

    GRect fBox;
    int fCompressionLevel = 1;
    double fWidth = 1;
    double fHeight = 1;
    bool fNeedsFullWriter = false;
    bool fFinished = false;
    std::string fOut;
    std::vector<std::future<QByteArray>> fStreams;
    std::size_t fStreamsDone = 0;
    Written fWritten;
    std::shared_ptr<const ClipNode> fAppliedClip;
    // The constant alphas of the page's ExtGStates after the first: stroke, fill.
    std::vector<std::pair<double, double>> fAlphaStates;
    // The last drawing when it was a lone segment stroked through the device space, and its
    // transform.
    uint64_t fLoneDraw = 0;
    AffineTransform fLoneCTM;
};
