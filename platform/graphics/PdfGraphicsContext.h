#pragma once

#include "platform/graphics/QtGraphicsContext.h"

#include <QString>

#include <memory>

class QFile;
class QIODevice;
class QPdfWriter;

// A PDF document drawn page by page, at 72 units an inch. A page's device space is the PDF's
// own: y up, its media box (x, y, width, height in points) being the page's rectangle, so the
// point (x, y) is the page's bottom left corner. Each page starts with a fresh graphics state;
// drawing outside a page paints nothing. Page sizes are kept in whole points.
class PdfGraphicsContext : public QtGraphicsContext {
public:
    // Null when the file cannot be opened for writing.
    static std::unique_ptr<PdfGraphicsContext> Create(const QString& path, const GRect& mediaBox);
    // Writes into device, which must outlive the context; opened for writing when closed.
    static std::unique_ptr<PdfGraphicsContext> Create(QIODevice* device, const GRect& mediaBox);
    // Closes the document.
    ~PdfGraphicsContext() override;

    // The page a media box makes: standardized, finite, its sizes rounded to whole points and
    // at least 1.
    static GRect PageBox(const GRect& mediaBox);

    // Ends an open page first; without a box the page takes the document's media box.
    void BeginPage(const GRect* mediaBox = nullptr);
    void EndPage();
    // Writes the document out; a document without pages has an empty page tree. Nothing is
    // drawn after it.
    void Close();

    int GetPageCount() const { return fPageCount; }
    bool IsClosed() const { return fClosed; }

private:
    PdfGraphicsContext() = default;

    std::unique_ptr<QFile> fFile;
    QIODevice* fDevice = nullptr;
    std::unique_ptr<QPdfWriter> fWriter;
    QPainter fPdfPainter;
    GRect fMediaBox;
    int fPageCount = 0;
    bool fInPage = false;
    bool fClosed = false;
    bool fFailed = false;
};
