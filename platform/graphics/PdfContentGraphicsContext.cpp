#include "platform/graphics/PdfContentGraphicsContext.h"

#include "platform/graphics/PdfGraphicsContext.h"

#include <QPainterPath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <system_error>
#include <thread>

namespace {

// Content is compressed in pieces of about this size, each a stream of the page's contents.
constexpr std::size_t kStreamBytes = std::size_t(1) << 20;
// Coordinates are written to a thousandth of a point, other values to a millionth.
constexpr int kCoordinatePlaces = 3;
constexpr int kValuePlaces = 6;
// Strokes thinner than this on the page are left to the full writer, which draws them as it
// draws its thinnest pens.
constexpr double kThinnestStroke = 1e-3;

// The page's first graphics state: stroke adjustment as the full writer sets it.
const char kFirstState[] = "/Type /ExtGState /SA true /SM 0.02 /CA 1 /ca 1";

std::size_t CompressingThreads()
{
    const unsigned n = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(n > 1 ? n - 1 : 1, 1, 8);
}

// v with at most `places` decimals, trailing zeros dropped; no exponent, no negative zero.
void AppendFixed(std::string& out, double v, int places)
{
    static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    if (!std::isfinite(v)) {
        out += '0';
        return;
    }
    const double scaled = v * kScale[places];
    char buffer[400];
    char* end = buffer + sizeof buffer;
    char* p = end;
    if (std::fabs(scaled) < 9e15) {
        const long long n = std::llround(scaled);
        unsigned long long u = n < 0 ? 0ull - static_cast<unsigned long long>(n)
                                     : static_cast<unsigned long long>(n);
        int decimals = places;
        while (decimals > 0 && u % 10 == 0) {
            u /= 10;
            --decimals;
        }
        for (int i = 0; i < decimals; ++i) {
            *--p = char('0' + u % 10);
            u /= 10;
        }
        if (decimals > 0)
            *--p = '.';
        do {
            *--p = char('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (n < 0)
            *--p = '-';
        out.append(p, std::size_t(end - p));
        return;
    }
    // Too large for a decimal fraction to matter.
    const auto r = std::to_chars(buffer, end, std::round(v), std::chars_format::fixed, 0);
    out.append(buffer, std::size_t(r.ptr - buffer));
}

bool IsSimilarity(const AffineTransform& m)
{
    // Columns of one length at right angles: lengths and angles scale alike everywhere.
    const double lengths = m.a * m.a + m.b * m.b;
    const double tolerance = 1e-9 * (lengths + m.c * m.c + m.d * m.d);
    return std::fabs(m.a * m.c + m.b * m.d) <= tolerance
        && std::fabs(lengths - (m.c * m.c + m.d * m.d)) <= tolerance;
}

// The dash as PDF writes it, lengths multiplied by scale; empty for solid, as a pattern
// without length is. An odd count is written twice over, as not every reader repeats it.
void DashOf(const DashPattern& dash, double scale, std::vector<double>& out, double& phase)
{
    out.clear();
    phase = 0;
    const std::size_t n = dash.Count();
    if (n == 0)
        return;
    double sum = 0;
    for (std::size_t i = 0; i < (n % 2 ? 2 * n : n); ++i) {
        const double v = dash.Lengths()[i % n];
        const double length = std::isfinite(v) ? std::max(0.0, v) * scale : 0.0;
        out.push_back(length);
        sum += length;
    }
    if (!(sum > 0) || !std::isfinite(sum)) {
        out.clear();
        return;
    }
    phase = std::isfinite(dash.Phase()) ? dash.Phase() * scale : 0.0;
}

QByteArray Compressed(const std::string& content, int level)
{
    // qCompress puts the length in four bytes before the zlib stream; it gives nothing when
    // it fails.
    QByteArray z = qCompress(reinterpret_cast<const uchar*>(content.data()),
        qsizetype(content.size()), level);
    if (z.size() <= 4)
        return {};
    z.remove(0, 4);
    return z;
}

} // namespace

PdfContentGraphicsContext::PdfContentGraphicsContext(const GRect& mediaBox, int compressionLevel)
    : fBox(PdfGraphicsContext::PageBox(mediaBox))
    , fCompressionLevel(std::clamp(compressionLevel, 1, 9))
{
    fWidth = fBox.width;
    fHeight = fBox.height;
    fOut.reserve(kStreamBytes + 4096);
    // The page's space runs down from its top left, as the full writer's does: readers fill
    // the edges of a shape alike then.
    fOut += "/G0 gs\n1 0 0 -1 0 ";
    AppendFixed(fOut, fHeight, kValuePlaces);
    fOut += " cm\nq\n";
    ResetGState(AffineTransform {});
}

PdfContentGraphicsContext::~PdfContentGraphicsContext() = default;

void PdfContentGraphicsContext::NeedFullWriter()
{
    fNeedsFullWriter = true;
    fLoneDraw = 0;
    std::string().swap(fOut);
}

void PdfContentGraphicsContext::Number(double v)
{
    AppendFixed(fOut, v, kCoordinatePlaces);
    fOut += ' ';
}

void PdfContentGraphicsContext::Value(double v)
{
    AppendFixed(fOut, v, kValuePlaces);
    fOut += ' ';
}

void PdfContentGraphicsContext::Point(double x, double y)
{
    Number(x - fBox.x);
    Number(fHeight + fBox.y - y);
}

void PdfContentGraphicsContext::SetAlphas(double fillAlpha, double strokeAlpha)
{
    if (fillAlpha == fWritten.fillAlpha && strokeAlpha == fWritten.strokeAlpha)
        return;
    const std::pair<double, double> key {strokeAlpha, fillAlpha};
    auto it = std::find(fAlphaStates.begin(), fAlphaStates.end(), key);
    if (it == fAlphaStates.end())
        it = fAlphaStates.insert(fAlphaStates.end(), key);
    fOut += "/G";
    fOut += std::to_string(1 + (it - fAlphaStates.begin()));
    fOut += " gs\n";
    fWritten.fillAlpha = fillAlpha;
    fWritten.strokeAlpha = strokeAlpha;
}

void PdfContentGraphicsContext::SetColor(
    const std::array<double, 4>& color, double (&written)[3], const char* op)
{
    if (color[0] == written[0] && color[1] == written[1] && color[2] == written[2])
        return;
    for (int i = 0; i < 3; ++i) {
        Value(color[i]);
        written[i] = color[i];
    }
    fOut += op;
}

void PdfContentGraphicsContext::SetFill(const GraphicsState& s)
{
    const std::array<double, 4>& c = s.fill.color;
    SetColor(c, fWritten.fill, "rg\n");
    SetAlphas(c[3] * s.alpha, fWritten.strokeAlpha);
}

bool PdfContentGraphicsContext::SetStroke(const GraphicsState& s, double scale)
{
    const double width = s.lineWidth * scale;
    std::vector<double> dash;
    double phase = 0;
    if (!s.dash.IsSolid() || !fWritten.dash.empty())
        DashOf(s.dash, scale, dash, phase);
    // Lengths too short to be written.
    const double shortest = std::pow(10.0, -kValuePlaces) * 10;
    if (!(width >= shortest)
        || (!dash.empty() && !(std::accumulate(dash.begin(), dash.end(), 0.0) >= shortest)))
        return false;
    const std::array<double, 4>& c = s.stroke.color;
    SetColor(c, fWritten.stroke, "RG\n");
    SetAlphas(fWritten.fillAlpha, c[3] * s.alpha);
    if (width != fWritten.width) {
        Value(width);
        fOut += "w\n";
        fWritten.width = width;
    }
    // Caps and joins the full writer does not know are butt and miter there.
    const int cap = s.lineCap == LineCap::Round || s.lineCap == LineCap::Square
        ? static_cast<int>(s.lineCap)
        : 0;
    if (cap != fWritten.cap) {
        fOut += char('0' + cap);
        fOut += " J\n";
        fWritten.cap = cap;
    }
    const int join = s.lineJoin == LineJoin::Round || s.lineJoin == LineJoin::Bevel
        ? static_cast<int>(s.lineJoin)
        : 0;
    if (join != fWritten.join) {
        fOut += char('0' + join);
        fOut += " j\n";
        fWritten.join = join;
    }
    const double miter = std::max(1.0, s.miterLimit);
    if (miter != fWritten.miter) {
        Value(miter);
        fOut += "M\n";
        fWritten.miter = miter;
    }
    if (dash == fWritten.dash && phase == fWritten.dashPhase)
        return true;
    fOut += '[';
    for (double length : dash)
        Value(length);
    fOut += "] ";
    Value(phase);
    fOut += "d\n";
    fWritten.dash = std::move(dash);
    fWritten.dashPhase = phase;
    return true;
}

void PdfContentGraphicsContext::WritePath(const Path& devicePath, const AffineTransform* toUser)
{
    // In user or device space; device points are written in the page's space, user points
    // finer, as the transform may grow them.
    GPoint current, start;
    auto place = [&](const GPoint& p) { return toUser ? toUser->Map(p) : p; };
    auto put = [&](const GPoint& p) {
        if (toUser) {
            Value(p.x);
            Value(p.y);
        } else {
            Point(p.x, p.y);
        }
    };
    for (const PathElement& e : devicePath.Elements()) {
        switch (e.type) {
        case PathElementType::MoveToPoint:
            current = start = place(e.points[0]);
            put(current);
            fOut += "m\n";
            break;
        case PathElementType::AddLineToPoint:
            current = place(e.points[0]);
            put(current);
            fOut += "l\n";
            break;
        case PathElementType::AddQuadCurveToPoint: {
            const GPoint q = place(e.points[0]), p = place(e.points[1]);
            put({current.x + 2 * (q.x - current.x) / 3, current.y + 2 * (q.y - current.y) / 3});
            put({p.x + 2 * (q.x - p.x) / 3, p.y + 2 * (q.y - p.y) / 3});
            put(p);
            fOut += "c\n";
            current = p;
            break;
        }
        case PathElementType::AddCurveToPoint:
            put(place(e.points[0]));
            put(place(e.points[1]));
            current = place(e.points[2]);
            put(current);
            fOut += "c\n";
            break;
        case PathElementType::CloseSubpath:
            // With the line back to the start written out, as the full writer closes: readers
            // take such a rectangle for one and fill it alike.
            if (current.x != start.x || current.y != start.y) {
                put(start);
                fOut += "l\n";
            }
            fOut += "h\n";
            current = start;
            break;
        }
    }
}

void PdfContentGraphicsContext::RenderPath(const Path& devicePath, PathDrawingMode mode)
{
    fLoneDraw = 0;
    if (!Writing())
        return;
    const GraphicsState& s = CurrentState();
    if (s.blendMode != BlendMode::Normal) {
        NeedFullWriter();
        return;
    }
    const bool fill = mode != PathDrawingMode::Stroke;
    const bool evenOdd = mode == PathDrawingMode::EOFill || mode == PathDrawingMode::EOFillStroke;
    const bool stroke = mode == PathDrawingMode::Stroke || mode == PathDrawingMode::FillStroke
        || mode == PathDrawingMode::EOFillStroke;
    if (fill) {
        if (s.fill.UsesPattern()) {
            NeedFullWriter();
            return;
        }
        SetFill(s);
        WritePath(devicePath, nullptr);
        fOut += evenOdd ? "f*\n" : "f\n";
    }
    // A transform that cannot be inverted strokes nothing.
    if (stroke && s.ctm.IsInvertible()) {
        // A transform that grows lengths alike in every direction and turns y over, as a
        // page's y-down space does: the stroke is the device path's with the pen grown as
        // much. Any other is stroked in user space, as the full writer strokes.
        const bool direct = s.ctm.Determinant() < 0 && IsSimilarity(s.ctm);
        const double scale = direct ? s.ctm.LengthScale() : 1;
        if (s.stroke.UsesPattern() || !(s.lineWidth * s.ctm.LengthScale() >= kThinnestStroke)
            || !SetStroke(s, scale)) {
            NeedFullWriter();
            return;
        }
        if (direct) {
            WritePath(devicePath, nullptr);
            fOut += "S\n";
            const std::vector<PathElement>& e = devicePath.Elements();
            if (!fill && e.size() == 2 && e[0].type == PathElementType::MoveToPoint
                && e[1].type == PathElementType::AddLineToPoint) {
                fLoneDraw = DrawCount();
                fLoneCTM = s.ctm;
            }
        } else {
            const AffineTransform& m = s.ctm;
            fOut += "q ";
            Value(m.a);
            Value(-m.b);
            Value(m.c);
            Value(-m.d);
            Value(m.tx - fBox.x);
            Value(fHeight + fBox.y - m.ty);
            fOut += "cm\n";
            const AffineTransform inverse = m.Inverted();
            WritePath(devicePath, &inverse);
            fOut += "S\nQ\n";
        }
    }
    SplitContent(false);
}

bool PdfContentGraphicsContext::CanStrokeSegmentAgain() const
{
    return fLoneDraw != 0 && fLoneDraw == DrawCount() && Writing();
}

bool PdfContentGraphicsContext::StrokeSegmentAgain(uint64_t since, const GPoint& a, const GPoint& b)
{
    const GPoint ends[2] = {a, b};
    return StrokeSegmentsAgain(since, ends, 1) == 1;
}

int PdfContentGraphicsContext::StrokeSegmentsAgain(uint64_t since, const GPoint* ends, int count)
{
    if (since != ChangeCount() || !CanStrokeSegmentAgain() || !CurrentPath().IsEmpty())
        return 0;
    const AffineTransform& m = fLoneCTM;
    for (int i = 0; i < count; ++i) {
        // As the path would hold them; a point that is not finite would not be added.
        const GPoint a = m.Map(ends[2 * i]), b = m.Map(ends[2 * i + 1]);
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x)
            || !std::isfinite(b.y))
            return i;
        Point(a.x, a.y);
        fOut += "m\n";
        Point(b.x, b.y);
        fOut += "l\nS\n";
        if (fOut.size() >= kStreamBytes)
            SplitContent(false);
    }
    return count;
}

void PdfContentGraphicsContext::WriteClipNode(const ClipNode& node)
{
    const QPainterPath& path = node.path;
    const int n = path.elementCount();
    if (n == 0) {
        // Nothing is inside an empty path.
        fOut += "0 0 m\n";
    }
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            Point(e.x, e.y);
            fOut += "m\n";
            break;
        case QPainterPath::LineToElement:
            Point(e.x, e.y);
            fOut += "l\n";
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < n) {
                Point(e.x, e.y);
                const QPainterPath::Element& c2 = path.elementAt(i + 1);
                const QPainterPath::Element& to = path.elementAt(i + 2);
                Point(c2.x, c2.y);
                Point(to.x, to.y);
                fOut += "c\n";
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    fOut += path.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
}

void PdfContentGraphicsContext::ReapplyClip()
{
    // Back to the page's unclipped state, then every step of the clip from the outermost.
    fOut += "Q q\n";
    fWritten = Written();
    std::vector<const ClipNode*> chain;
    for (const ClipNode* n = CurrentState().clip.get(); n; n = n->parent.get())
        chain.push_back(n);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        WriteClipNode(**it);
    fAppliedClip = CurrentState().clip;
}

void PdfContentGraphicsContext::RenderClip()
{
    fLoneDraw = 0;
    if (!Writing())
        return;
    const std::shared_ptr<const ClipNode>& clip = CurrentState().clip;
    if (!clip)
        return;
    if (clip->parent == fAppliedClip) {
        WriteClipNode(*clip);
        fAppliedClip = clip;
    } else {
        ReapplyClip();
    }
    SplitContent(false);
}

void PdfContentGraphicsContext::RenderClipRestored()
{
    fLoneDraw = 0;
    if (!Writing() || CurrentState().clip == fAppliedClip)
        return;
    ReapplyClip();
    SplitContent(false);
}

void PdfContentGraphicsContext::RenderImage(const GRect&, const Image&)
{
    NeedFullWriter();
}

void PdfContentGraphicsContext::RenderShading(const Shading&)
{
    NeedFullWriter();
}

void PdfContentGraphicsContext::RenderGlyphRun(const GlyphRun&)
{
    NeedFullWriter();
}

void PdfContentGraphicsContext::SplitContent(bool last)
{
    if (!last && fOut.size() < kStreamBytes)
        return;
    if (fOut.empty())
        return;
    // Only so many pieces are compressed at once; the oldest is waited for first.
    static const std::size_t threads = CompressingThreads();
    while (fStreams.size() - fStreamsDone >= threads)
        fStreams[fStreamsDone++].wait();
    auto content = std::make_shared<const std::string>(std::move(fOut));
    fOut = std::string();
    try {
        fStreams.push_back(
            std::async(std::launch::async, [content, level = fCompressionLevel] {
                return Compressed(*content, level);
            }));
    } catch (const std::system_error&) {
        // No thread to be had: compressed here.
        std::promise<QByteArray> done;
        done.set_value(Compressed(*content, fCompressionLevel));
        fStreams.push_back(done.get_future());
    }
    if (!last)
        fOut.reserve(kStreamBytes + 4096);
}

QByteArray PdfContentGraphicsContext::Finish()
{
    if (fFinished || fNeedsFullWriter) {
        fFinished = true;
        return {};
    }
    fOut += "Q\n";
    SplitContent(true);
    fFinished = true;
    fLoneDraw = 0;

    std::vector<QByteArray> streams;
    streams.reserve(fStreams.size());
    for (std::future<QByteArray>& f : fStreams)
        streams.push_back(f.get());
    fStreams.clear();
    if (std::any_of(
            streams.begin(), streams.end(), [](const QByteArray& s) { return s.isEmpty(); })) {
        fNeedsFullWriter = true;
        return {};
    }

    QByteArray pdf;
    qsizetype total = 1024 + qsizetype(fAlphaStates.size()) * 64;
    for (const QByteArray& s : streams)
        total += s.size() + 80;
    pdf.reserve(total);
    std::vector<qsizetype> offsets;
    auto begin = [&] {
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qsizetype(offsets.size()));
        pdf += " 0 obj\n";
    };
    auto object = [&](const QByteArray& body) {
        begin();
        pdf += body;
        pdf += "\nendobj\n";
    };
    auto number = [](double v) {
        std::string s;
        AppendFixed(s, v, kValuePlaces);
        return QByteArray::fromStdString(s);
    };

    pdf += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // 1 the information, 2 the catalogue, 3 the page tree, 4 the page, 5... its contents.
    object("<< /Creator (Quillon) /Producer (Quillon) /CreationDate (D:20010101000000Z) >>");
    object("<< /Type /Catalog /Pages 3 0 R >>");
    object("<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    QByteArray page = "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 " + number(fWidth) + ' '
        + number(fHeight) + "]\n/Resources << /ProcSet [/PDF] /ExtGState << /G0 << " + kFirstState
        + " >>";
    for (std::size_t i = 0; i < fAlphaStates.size(); ++i) {
        page += "\n/G" + QByteArray::number(qsizetype(i + 1)) + " << /Type /ExtGState /CA "
            + number(fAlphaStates[i].first) + " /ca " + number(fAlphaStates[i].second) + " >>";
    }
    page += " >> >>\n/Contents [";
    for (std::size_t i = 0; i < streams.size(); ++i) {
        page += (i ? " " : "") + QByteArray::number(qsizetype(5 + i)) + " 0 R";
    }
    page += "] >>";
    object(page);
    for (const QByteArray& s : streams) {
        begin();
        pdf += "<< /Length " + QByteArray::number(s.size()) + " /Filter /FlateDecode >>\nstream\n";
        pdf += s;
        pdf += "\nendstream\nendobj\n";
    }

    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(qsizetype(offsets.size() + 1)) + "\n";
    pdf += "0000000000 65535 f \n";
    for (qsizetype at : offsets)
        pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets.size() + 1))
        + " /Root 2 0 R /Info 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}
