#include "PrintReplay.h"

#include "GbkCodec.h"
#include "Numbers.h"
#include "PrintJob.h"
#include "Prompt.h"
#include "PrtPrev.h"
#include "PrtSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

bool PrintAbort = false;

namespace {

constexpr qint64 kYieldMs = 300;

std::function<bool()> &availableCheck()
{
    static std::function<bool()> f;
    return f;
}

std::function<void(int)> &pageHook()
{
    static std::function<void(int)> f;
    return f;
}

class LineReader
{
public:
    explicit LineReader(const QString &path) : m_file(path) { m_open = m_file.open(QIODevice::ReadOnly); }
    bool next(QString &line)
    {
        if (!m_open || m_file.atEnd())
            return false;
        QByteArray bytes = m_file.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        line = GbkCodec::decode(bytes);
        return true;
    }
    bool open() const { return m_open; }

private:
    QFile m_file;
    bool m_open = false;
};

int plainWhole(const QString &text)
{
    return int(RoundHalfEven(NumberValue(text)));
}

Qt::BrushStyle fillBrush(int style)
{
    switch (style) {
    case 0: return Qt::SolidPattern;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

QPen linePen(const QColor &colour, int width)
{
    QPen pen(colour);
    pen.setWidth(width);
    pen.setCosmetic(true); // device pixels at every scale
    return pen;
}

void shapeMode(ReplayCanvas &c)
{
    // On the white page a shape ANDs with what is beneath it, so frames and
    // fills never hide the black texts below them.
    if (c.preview && c.painter->device()->devType() == QInternal::Image)
        c.painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
}

void textMode(ReplayCanvas &c)
{
    if (c.painter && c.painter->isActive())
        c.painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void drawText(ReplayCanvas &c, const QString &text)
{
    ReplayCanvasState &s = *c.state;
    QPainter &p = *c.painter;
    // Text goes out in device pixels: under a scaling transform glyphs are
    // drawn as outlines and lose the synthetic bold of faces without a bold
    // cut. A point is 20 twips; the transform gives the zoom.
    const QTransform t = p.transform();
    const double devicePixels = s.fontSize * 20.0 * t.m22();
    const int dpi = p.device()->logicalDpiY() > 0 ? p.device()->logicalDpiY() : 96;
    QFont font(s.fontName);
    font.setPointSizeF(std::max(0.1, devicePixels * 72.0 / dpi));
    font.setBold(s.bold);
    textMode(c);
    const QPointF at = t.map(QPointF(s.x, s.y));
    p.save();
    p.resetTransform();
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(at.x(), at.y(), 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    p.restore();
}

void drawBox(ReplayCanvas &c, const QRectF &r, qint32 colour, const QString &style)
{
    ReplayCanvasState &s = *c.state;
    QPainter &p = *c.painter;
    shapeMode(c);
    if (style.isEmpty()) {
        p.setPen(linePen(ReplayColour(colour), s.lineWidth));
        const QPointF a = r.topLeft(), b = r.bottomRight();
        p.drawLine(QPointF(a.x(), a.y()), QPointF(a.x(), b.y()));
        p.drawLine(QPointF(a.x(), b.y()), QPointF(b.x(), b.y()));
        p.drawLine(QPointF(b.x(), b.y()), QPointF(b.x(), a.y()));
        p.drawLine(QPointF(b.x(), a.y()), QPointF(a.x(), a.y()));
    } else if (style == u"BF") {
        p.fillRect(r.normalized(), ReplayColour(colour));
    } else if (style == u"B") {
        p.setPen(linePen(Qt::black, s.lineWidth));
        p.setBrush(QBrush(ReplayColour(s.fillColour), fillBrush(s.fillStyle)));
        p.drawRect(r.normalized());
        p.setBrush(Qt::NoBrush);
    }
}

} // namespace

QColor ReplayColour(qint32 number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

float PrintVal(const QString &text)
{
    QString t = text;
    t.replace(u',', u'.');
    return float(NumberValue(t));
}

bool PrintLoadImg(const QString &filePath)
{
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile())
        return false;
    QImageReader reader(filePath);
    return reader.canRead() && !reader.read().isNull();
}

void PrintYield()
{
    static QElapsedTimer last;
    if (!last.isValid() || last.elapsed() > kYieldMs) {
        QCoreApplication::processEvents();
        last.start();
    }
}

void ReplayJob(const QString &path, ReplayCanvas &c, const ReplayPages &pages)
{
    installPrintFaceSubstitutes();
    LineReader in(path);
    ReplayCanvasState &s = *c.state;
    QString line;
    // Reads the arguments of a command; false when the file ends inside it.
    auto args = [&](QStringList &out, int n) {
        out.clear();
        QString a;
        for (int i = 0; i < n; ++i) {
            if (!in.next(a))
                return false;
            out << a;
        }
        return true;
    };
    QStringList a;
    while (in.next(line)) {
        const bool draw = pages.drawing ? pages.drawing() : true;
        if (line == u"#startpage") {
            if (pages.startPage && !pages.startPage())
                break;
        } else if (line == u"#endpage") {
            if (pages.endPage && !pages.endPage())
                break;
        } else if (line == u"#fontname") {
            if (!args(a, 1))
                break;
            s.fontName = a[0];
        } else if (line == u"#fontsize") {
            if (!args(a, 1))
                break;
            s.fontSize = PrintVal(a[0]);
        } else if (line == u"#fontbold") {
            if (!args(a, 1))
                break;
            s.bold = a[0] != u"0";
        } else if (line == u"#x") {
            if (!args(a, 1))
                break;
            s.x = PrintVal(a[0]);
        } else if (line == u"#y") {
            if (!args(a, 1))
                break;
            s.y = PrintVal(a[0]);
        } else if (line == u"#txt") {
            if (!args(a, 1))
                break;
            if (draw)
                drawText(c, a[0]);
        } else if (line == u"#fill") {
            if (!args(a, 1))
                break;
            s.fillStyle = plainWhole(a[0]);
        } else if (line == u"#color") {
            if (!args(a, 1))
                break;
            s.fillColour = plainWhole(a[0]);
        } else if (line == u"#drawwidth") {
            if (!args(a, 1))
                break;
            const int w = plainWhole(a[0]);
            if (w >= 1)
                s.lineWidth = w;
        } else if (line == u"#line") {
            if (!args(a, 4))
                break;
            if (draw) {
                shapeMode(c);
                c.painter->setPen(linePen(Qt::black, s.lineWidth));
                c.painter->drawLine(QPointF(PrintVal(a[0]), PrintVal(a[1])),
                                    QPointF(PrintVal(a[2]), PrintVal(a[3])));
            }
        } else if (line == u"#box") {
            if (!args(a, 6))
                break;
            if (draw) {
                const QRectF r(QPointF(PrintVal(a[0]), PrintVal(a[1])), QPointF(PrintVal(a[2]), PrintVal(a[3])));
                drawBox(c, r, qint32(RoundHalfEven(PrintVal(a[4]))), a[5]);
            }
        } else if (line == u"#img" || (c.preview && line == u"#background")) {
            if (!args(a, 5))
                break;
            // A picture that cannot be read leaves its frame empty rather
            // than showing the one an earlier page loaded.
            if (draw)
                s.picture = PrintLoadImg(a[0]) ? QImage(a[0]) : QImage();
            if (draw && !s.picture.isNull()) {
                textMode(c);
                c.painter->drawImage(QRectF(PrintVal(a[1]), PrintVal(a[2]), PrintVal(a[3]), PrintVal(a[4])),
                                     s.picture);
            }
        }
        if (pages.afterCommand)
            pages.afterCommand();
    }
    textMode(c);
}

// ---- printer ----

QPrinter &currentPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// A printer chosen in the set-up dialog and removed from the system since:
// the toolkit would take the document and drop it.
static bool printerGone(const QPrinter &p)
{
    return p.outputFormat() == QPrinter::NativeFormat && !p.printerName().isEmpty()
           && !QPrinterInfo::availablePrinterNames().contains(p.printerName());
}

bool printerAvailable()
{
    if (availableCheck())
        return availableCheck()();
    // Whatever the set-up dialog chose is a printer, its file output (PDF)
    // included, also on a machine without an installed printer.
    const QPrinter &p = currentPrinter();
    if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty())
        return true;
    if (p.outputFormat() == QPrinter::NativeFormat && p.isValid() && !p.printerName().isEmpty())
        return true;
    return !QPrinterInfo::availablePrinters().isEmpty();
}

void setPrinterAvailableCheck(std::function<bool()> check)
{
    availableCheck() = std::move(check);
}

void setPrintPageHook(std::function<void(int)> hook)
{
    pageHook() = std::move(hook);
}

double PrintProgress(int firstPage, int lastPage, int page)
{
    const double fraction = double(page - firstPage + 1) / double(lastPage - firstPage + 1);
    if (PrtSet *dlg = PrtSet::existing())
        dlg->setProgress(fraction);
    return fraction;
}

void PrintPages(int firstPage, int lastPage)
{
    static bool running = false;
    // The dialog handles messages between pages; a second run would
    // interleave its sheets with this one.
    if (running)
        return;
    if (!printerAvailable()) {
        Prompt::show(QStringLiteral("没有可以使用的打印机!"), QStringLiteral("注意"), Prompt::Ok, Prompt::NoIcon);
        return;
    }
    running = true;
    bool inRange = false;
    int page = 0;
    PrtPrev::setBusy(true);
    QCoreApplication::processEvents();
    if (PrtSet *dlg = PrtSet::existing())
        dlg->setProgress(0);

    QPrinter &printer = currentPrinter();
    printer.setFullPage(true); // job coordinates start at the paper's corner
    QPainter painter;
    // Every run starts from a clean canvas: nothing of an earlier run or job.
    ReplayCanvasState state;
    // The document begins with the first page of the range, so a range
    // without pages sends no blank sheet.
    bool started = false;
    bool refused = false;
    {
        ReplayCanvas canvas{&painter, &state, false};
        ReplayPages pages;
        pages.startPage = [&] {
            if (PrintAbort)
                return false;
            ++page;
            if (page > lastPage)
                return false;
            if (page >= firstPage) {
                if (!started) {
                    if (printerGone(printer) || !painter.begin(&printer)) {
                        refused = true;
                        return false;
                    }
                    started = true;
                    const double perTwip = printer.resolution() / 1440.0;
                    painter.scale(perTwip, perTwip);
                    painter.setRenderHint(QPainter::Antialiasing, false);
                }
                inRange = true;
                PrintProgress(firstPage, lastPage, page);
                QCoreApplication::processEvents();
                if (pageHook())
                    pageHook()(page);
            } else {
                inRange = false;
            }
            return true;
        };
        pages.endPage = [&] {
            if (PrintAbort)
                return false;
            if (page >= lastPage)
                return false;
            if (inRange)
                printer.newPage();
            return true;
        };
        pages.drawing = [&] { return inRange; };
        ReplayJob(PrintJobPath(), canvas, pages);
        // The document reaches the printer (or its file) only here.
        if (started && (!painter.end() || printer.printerState() == QPrinter::Error))
            refused = true;
    }
    PrtPrev::setBusy(false);
    running = false;
    // A printer that refuses the document leaves the dialog open to try again,
    // and the operator learns that nothing came out.
    if (refused) {
        Prompt::show(QStringLiteral("打印机没有接受本次打印，文档没有打印出来！"), QStringLiteral("注意"), Prompt::Ok,
                     Prompt::Warning);
        return;
    }
    if (!started && !PrintAbort)
        Prompt::show(QStringLiteral("没有可以打印的内容!"), QStringLiteral("注意"), Prompt::Ok, Prompt::NoIcon);
    PrtSet::unload();
}
