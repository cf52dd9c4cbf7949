// Renders a help page (HTML) to a PDF file at build time: MakeHelpDocument IN.html OUT.pdf
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

// Lays the HTML out as a QTextDocument and prints it through a QPdfWriter onto A4 pages, returning
// 2 for a wrong argument count and 1 for unreadable input or empty output.
int main(int argc, char* argv[])
{
    // Has to precede QGuiApplication, which picks its platform plugin on construction; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeHelpDocument IN.html OUT.pdf\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(11);
    document.setDefaultFont(font);
    document.setHtml(QString::fromUtf8(in.readAll()));
    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setCreator(QStringLiteral("Quillon"));
    // The PDF title is the first line of the page's plain text.
    writer.setTitle(document.toPlainText().section(QLatin1Char('\n'), 0, 0));
    document.print(&writer);
    // A missing file also has size 0, so it too gives 1.
    return QFile(QString::fromLocal8Bit(argv[2])).size() > 0 ? 0 : 1;
}
