#include "PrintJob.h"

#include "GbkCodec.h"
#include "Prompt.h"
#include "PrtPrev.h"
#include "PrtSet.h"
#include "WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <cmath>

namespace {

const QString kJobFile = QStringLiteral("_$$_TEMP.TMP");
const QString kPageFont = QStringLiteral("黑体"); // header and footer
constexpr float kPageFontSize = 8;

std::unique_ptr<PrintMetrics> &metricsSlot()
{
    static std::unique_ptr<PrintMetrics> m;
    return m;
}

// A character as the canvas measures it: a surrogate pair stays whole.
QStringList printChars(const QString &text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out << text.mid(i, 2);
            ++i;
        } else {
            out << QString(text[i]);
        }
    }
    return out;
}

QString ltrimBlanks(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

float xTwips(float x)
{
    return (printState().leftMargin + x) * float(kTwipsPerCm);
}

float yTwips(float y)
{
    return (printState().topMargin + y) * float(kTwipsPerCm);
}

void flushBuffer()
{
    PrintState &st = printState();
    if (!st.buffer.isEmpty() && !st.jobFileName.isEmpty()) {
        QByteArray bytes;
        for (const QString &line : std::as_const(st.buffer)) {
            bytes += GbkCodec::encode(line);
            bytes += "\r\n";
        }
        QFile f(PrintJobPath());
        const bool written = f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(bytes) == bytes.size()
                             && f.flush();
        // The job misses these lines: said once per job, not as "nothing to print".
        if (!written && !st.writeFailed) {
            st.writeFailed = true;
            Prompt::show(PrintWriteFailedText(), QStringLiteral("打印"), Prompt::Ok, Prompt::Warning);
        }
    }
    st.buffer.clear();
}

void fontLines(const QString &name, float size, int bold)
{
    PrintCmdOut(QStringLiteral("#fontname"));
    PrintCmdOut(name);
    PrintCmdOut(QStringLiteral("#fontsize"));
    PrintCmdOut(PrintNumber(size));
    PrintCmdOut(QStringLiteral("#fontbold"));
    PrintCmdOut(QString::number(bold));
}

void textAt(float yTw, float xTw, const QString &text)
{
    PrintCmdOut(QStringLiteral("#y"));
    PrintCmdOut(PrintNumber(yTw));
    PrintCmdOut(QStringLiteral("#x"));
    PrintCmdOut(PrintNumber(xTw));
    PrintCmdOut(QStringLiteral("#txt"));
    PrintCmdOut(text);
}

// The three horizontal placements fall back to the job's default font.
void defaultFont(QString &name, float &size)
{
    if (name.isEmpty())
        name = printState().defFontName;
    if (size <= 0)
        size = printState().defFontSize;
}

// Each character at its regular-weight position, so bold text lines up with
// what the preview measured.
void charsFrom(float yTw, float x0, const QString &text, QString &name, float &size)
{
    float x = x0;
    for (const QString &ch : printChars(text)) {
        textAt(yTw, x, ch);
        x += float(PrintTextWidth(ch, name, size, 0));
    }
}

void corners(float x1, float y1, float x2, float y2)
{
    PrintCmdOut(PrintNumber(xTwips(x1)));
    PrintCmdOut(PrintNumber(yTwips(y1)));
    PrintCmdOut(PrintNumber(xTwips(x2)));
    PrintCmdOut(PrintNumber(yTwips(y2)));
}

void unfilled()
{
    PrintCmdOut(QStringLiteral("#fill"));
    PrintCmdOut(QStringLiteral("1"));
    PrintCmdOut(QStringLiteral("#color"));
    PrintCmdOut(QStringLiteral("0"));
}

void drawWidth(int lineWidth)
{
    if (lineWidth > 0) {
        PrintCmdOut(QStringLiteral("#drawwidth"));
        PrintCmdOut(QString::number(lineWidth));
    }
}

void storePageTexts(const QString &left, const QString &right, QString &storedLeft, QString &storedRight)
{
    if (left.isEmpty() && right.isEmpty())
        return; // the previous page's texts repeat
    storedLeft = ltrimBlanks(left);
    storedRight = ltrimBlanks(right);
}

} // namespace

// ---- measurement canvas ----

struct CanvasMetrics::Data
{
    QImage device{1, 1, QImage::Format_RGB32};
    QFont font;
    // The metrics of the current font, and the widths of the characters
    // measured so far per font: a printout measures the same few characters
    // in the same two or three fonts many thousand times.
    QFont measured;
    QString key;
    std::unique_ptr<QFontMetricsF> metrics;
    QHash<QString, QHash<QString, double>> widths;

    void fontChanged()
    {
        if (metrics && font == measured)
            return;
        measured = font;
        key = font.key();
        metrics = std::make_unique<QFontMetricsF>(font, &device);
    }
};

void installPrintFaceSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList installed = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
                                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC"),
                                   QStringLiteral("AR PL UMing CN")};
    for (const char *face : {"黑体", "宋体", "新宋体", "仿宋", "仿宋_GB2312", "楷体", "楷体_GB2312", "微软雅黑",
                             "隶书", "幼圆"})
        QFont::insertSubstitutions(QString::fromUtf8(face), installed);
}

CanvasMetrics::CanvasMetrics() : d(std::make_unique<Data>())
{
    installPrintFaceSubstitutes();
    const int dotsPerMeter = int(std::lround(1440 / 0.0254)); // a pixel is a twip
    d->device.setDotsPerMeterX(dotsPerMeter);
    d->device.setDotsPerMeterY(dotsPerMeter);
}

CanvasMetrics::~CanvasMetrics() = default;

void CanvasMetrics::setFont(QString &name, float &size, bool bold)
{
    // Only what changes is set: most calls name the font already set.
    const QStringList families = d->font.families();
    if (!name.isEmpty() && !(families.size() == 1 && families.first() == name))
        d->font.setFamilies({name});
    if (size > 0 && d->font.pointSizeF() != double(size))
        d->font.setPointSizeF(size);
    if (d->font.bold() != bold)
        d->font.setBold(bold);
    d->fontChanged();
    if (name.isEmpty())
        name = QFontInfo(d->font).family();
    size = float(d->font.pointSizeF());
}

double CanvasMetrics::textWidth(const QString &text)
{
    d->fontChanged();
    if (text.size() > 2) // the callers measure a character at a time
        return d->metrics->horizontalAdvance(text);
    QHash<QString, double> &known = d->widths[d->key];
    const auto it = known.constFind(text);
    if (it != known.constEnd())
        return *it;
    const double w = d->metrics->horizontalAdvance(text);
    known.insert(text, w);
    return w;
}

double CanvasMetrics::textHeight(const QString &text)
{
    Q_UNUSED(text);
    d->fontChanged();
    return d->metrics->height();
}

// ---- state ----

PrintState &printState()
{
    static PrintState s;
    return s;
}

PrintMetrics &printMetrics()
{
    auto &m = metricsSlot();
    if (!m)
        m = std::make_unique<CanvasMetrics>();
    return *m;
}

void setPrintMetrics(std::unique_ptr<PrintMetrics> metrics)
{
    metricsSlot() = std::move(metrics);
}

QString PrintNumber(double value)
{
    const float f = float(value);
    if (!std::isfinite(f))
        return QStringLiteral("0");
    if (f == std::trunc(f) && std::fabs(f) < 1e15f)
        return QString::number(qint64(f));
    QString s = QString::number(double(f), 'g', 7);
    if (s.contains(u'e')) {
        s = QString::number(double(f), 'f', 7);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        if (s == u"-0" || s.isEmpty())
            s = QStringLiteral("0");
    }
    return s;
}

QString WorkDir()
{
    QString p = WorkFolder::path();
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString PrintJobPath()
{
    return WorkDir() + printState().jobFileName;
}

QString PrintWriteFailedText()
{
    return QStringLiteral("无法写入打印任务文件%1，打印内容不完整！").arg(QDir::toNativeSeparators(PrintJobPath()));
}

void PrintCmdOut(const QString &line)
{
    PrintState &st = printState();
    if (line == u"#bufferfresh") {
        flushBuffer();
        return;
    }
    // One argument per line is the whole format: a break inside a text
    // would turn the rest of it into commands.
    QString one = line;
    one.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    one.replace(u'\r', u' ');
    one.replace(u'\n', u' ');
    st.buffer << one;
    if (st.buffer.size() > kBufferFlushAt)
        flushBuffer();
}

void PrintClearTmp()
{
    // Only the program's own folder: job files elsewhere are not ours.
    QDir dir(WorkFolder::path());
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("_$$_*.TMP")},
                                                  QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &f : files)
        QFile::remove(f.absoluteFilePath()); // once each: a locked file stays
    if (!printState().jobFileName.isEmpty()) {
        QFile f(PrintJobPath());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.close();
    }
}

void PrintReset()
{
    PrintClearTmp();
    // The print dialog's page range was the last job's.
    PrtSet::unload();
    PrtPrev::unload();
}

void PrintInit(float paperWidth, float paperHeight)
{
    PrintState &st = printState();
    st.leftMargin = st.rightMargin = st.topMargin = st.bottomMargin = 1.0f;
    st.defFontName = QStringLiteral("黑体");
    st.defFontSize = 12;
    st.jobFileName = kJobFile;
    // Lines of an earlier job that never reached its page end belong to no job.
    st.buffer.clear();
    st.writeFailed = false;
    PrintReset();
    st.paperWidth = 21.0f;
    st.paperHeight = 29.7f;
    if (paperWidth > 5)
        st.paperWidth = paperWidth;
    if (paperHeight > 5)
        st.paperHeight = paperHeight;
}

void PrintMargin(float left, float right, float top, float bottom)
{
    PrintState &st = printState();
    if (left >= 0)
        st.leftMargin = left;
    if (right >= 0)
        st.rightMargin = right;
    if (top >= 0)
        st.topMargin = top;
    if (bottom >= 0)
        st.bottomMargin = bottom;
}

void PrintDefFont(const QString &fontName, float fontSize)
{
    printState().defFontName = fontName;
    printState().defFontSize = fontSize;
}

void PrintPageHead(const QString &leftText, const QString &rightText)
{
    PrintState &st = printState();
    QString font = kPageFont;
    float size = kPageFontSize;
    const float a = float(PrintTextHeight(leftText + rightText, font, size, 0));
    PrintCmdOut(QStringLiteral("#startpage"));
    if (!(leftText.isEmpty() && rightText.isEmpty()) && ltrimBlanks(leftText).isEmpty()
        && ltrimBlanks(rightText).isEmpty()) {
        st.headLeft.clear();
        st.headRight.clear();
    } else {
        storePageTexts(leftText, rightText, st.headLeft, st.headRight);
    }
    if (st.headLeft.isEmpty() && st.headRight.isEmpty())
        return;
    const float w = st.printableWidth();
    PrintBox(0, 0, w, 0, 2);
    font = kPageFont;
    size = kPageFontSize;
    const float c = float(PrintTextHeight(st.headLeft, font, size, 0));
    if (st.headLeft != st.headRight) {
        const float y = ((c + 5) - a / 2) / float(kTwipsPerCm);
        PrintInLeft(0, y, st.headLeft, kPageFont, kPageFontSize, 0);
        PrintInRight(w, y, st.headRight, kPageFont, kPageFontSize, 0);
    } else {
        const float y = (c + 10) / float(kTwipsPerCm);
        PrintInLeft(w / 2, y, st.headLeft, kPageFont, kPageFontSize, 0);
    }
}

void PrintPageTail(const QString &leftText, const QString &rightText)
{
    PrintState &st = printState();
    QString font = kPageFont;
    float size = kPageFontSize;
    const float h = float(PrintTextHeight(leftText + rightText, font, size, 0)) / float(kTwipsPerCm);
    if (!(leftText.isEmpty() && rightText.isEmpty()) && ltrimBlanks(leftText).isEmpty()
        && ltrimBlanks(rightText).isEmpty()) {
        st.tailLeft.clear();
        st.tailRight.clear();
    } else {
        storePageTexts(leftText, rightText, st.tailLeft, st.tailRight);
    }
    if (!st.tailLeft.isEmpty() || !st.tailRight.isEmpty()) {
        const float b = st.printableHeight();
        const float w = st.printableWidth();
        PrintBox(0, b, w, b, 2);
        const float y = b + 0.1f + h / 2;
        if (st.tailLeft != st.tailRight) {
            PrintInLeft(0, y, st.tailLeft, kPageFont, kPageFontSize, 0);
            PrintInRight(w, y, st.tailRight, kPageFont, kPageFontSize, 0);
        } else {
            PrintInLeft(w / 2, y, st.tailLeft, kPageFont, kPageFontSize, 0);
        }
    }
    PrintCmdOut(QStringLiteral("#endpage"));
    PrintCmdOut(QStringLiteral("#bufferfresh"));
}

// ---- measurement ----

int PrintTextWidth(const QString &text, QString &fontName, float &fontSize, int bold)
{
    PrintMetrics &m = printMetrics();
    m.setFont(fontName, fontSize, bold != 0);
    double sum = 0;
    for (const QString &ch : printChars(text))
        sum += m.textWidth(ch);
    return int(std::lround(sum));
}

int PrintTextHeight(const QString &text, QString &fontName, float &fontSize, int bold)
{
    PrintMetrics &m = printMetrics();
    m.setFont(fontName, fontSize, bold != 0);
    return int(std::lround(m.textHeight(text)));
}

void PrintSetFont(QString &fontName, float &fontSize)
{
    printMetrics().setFont(fontName, fontSize, false);
}

// ---- horizontal text ----

namespace {

// The common start of the horizontal placements: the default font where the
// call gives none, and the top of the text so that y is its vertical centre.
struct HorizontalText
{
    QString name;
    float size;
    float yTw;
};

HorizontalText horizontal(float y, const QString &text, const QString &fontName, float fontSize, int bold)
{
    HorizontalText h{fontName, fontSize, 0};
    defaultFont(h.name, h.size);
    h.yTw = yTwips(y) - float(PrintTextHeight(text, h.name, h.size, bold)) / 2;
    return h;
}

} // namespace

void PrintInLeft(float x, float y, const QString &text, const QString &fontName, float fontSize, int bold)
{
    HorizontalText h = horizontal(y, text, fontName, fontSize, bold);
    fontLines(h.name, h.size, bold);
    if (bold == 0)
        textAt(h.yTw, xTwips(x), text);
    else
        charsFrom(h.yTw, xTwips(x), text, h.name, h.size);
}

void PrintInRight(float x, float y, const QString &text, const QString &fontName, float fontSize, int bold)
{
    HorizontalText h = horizontal(y, text, fontName, fontSize, bold);
    fontLines(h.name, h.size, bold);
    const float x0 = xTwips(x) - float(PrintTextWidth(text, h.name, h.size, 0));
    charsFrom(h.yTw, x0, text, h.name, h.size);
}

void PrintInCen(float x, float y, const QString &text, const QString &fontName, float fontSize, int bold)
{
    HorizontalText h = horizontal(y, text, fontName, fontSize, bold);
    const int w = PrintTextWidth(text, h.name, h.size, bold);
    const float x0 = xTwips(x) - float(w / 2);
    if (x0 < 0) {
        Prompt::show(QStringLiteral("坐标系统错误，可能没有设定合理的纸张大小，请调用初始化"),
                     QStringLiteral("PrintInCen"), Prompt::Ok, Prompt::Critical);
        return;
    }
    fontLines(h.name, h.size, bold);
    textAt(h.yTw, x0, text);
}

void PrintInJustify(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold,
                    float width)
{
    const QStringList chars = printChars(text);
    if (chars.isEmpty())
        return;
    const float wl = float(PrintTextWidth(chars.last(), fontName, fontSize, bold)) / float(kTwipsPerCm);
    const int n = int(chars.size());
    if (n == 1) {
        PrintInLeft(x + (width - wl) / 2, y, chars[0], fontName, fontSize, bold);
        return;
    }
    const float step = (width - wl) / float(n - 1);
    for (int i = 0; i < n; ++i)
        PrintInLeft(x + float(i) * step, y, chars[i], fontName, fontSize, bold);
}

// ---- vertical text ----

namespace {

struct Column
{
    QStringList chars;
    QList<float> width, height; // twips
};

Column measureColumn(const QString &text, QString &fontName, float &fontSize, int bold)
{
    Column c;
    c.chars = printChars(text);
    for (const QString &ch : std::as_const(c.chars)) {
        c.width << float(PrintTextWidth(ch, fontName, fontSize, bold));
        c.height << float(PrintTextHeight(ch, fontName, fontSize, bold));
    }
    return c;
}

void placeCentred(float x, float yCentre, const Column &c, int i, const QString &fontName, float fontSize,
                  int bold)
{
    PrintInLeft(x - c.width[i] / 2 / float(kTwipsPerCm), yCentre, c.chars[i], fontName, fontSize, bold);
}

// Stacks the characters with 1.05 of their height each; `shift` is how far
// above y the column starts, as a share of its total height.
void stack(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold,
           float shift)
{
    const Column c = measureColumn(text, fontName, fontSize, bold);
    if (c.chars.isEmpty())
        return;
    QList<float> s;
    float total = 0;
    for (float h : c.height) {
        s << 1.05f * h / float(kTwipsPerCm);
        total += s.last();
    }
    float t = s[0] / 2;
    for (int i = 0; i < c.chars.size(); ++i) {
        placeCentred(x, y - total * shift + t, c, i, fontName, fontSize, bold);
        t += s[i];
    }
}

} // namespace

void PrintVTop(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold)
{
    stack(x, y, text, fontName, fontSize, bold, 0);
}

void PrintVBottom(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold)
{
    stack(x, y, text, fontName, fontSize, bold, 1);
}

void PrintVCen(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold)
{
    stack(x, y, text, fontName, fontSize, bold, 0.5f);
}

void PrintVJustify(float x, float y, const QString &text, QString &fontName, float &fontSize, int bold,
                   float height)
{
    const Column c = measureColumn(text, fontName, fontSize, bold);
    const int n = int(c.chars.size());
    if (n == 0)
        return;
    const float a = c.height.first() / 2 / float(kTwipsPerCm);
    const float b = c.height.last() / 2 / float(kTwipsPerCm);
    if (n == 1) {
        placeCentred(x, y + height / 2 - a, c, 0, fontName, fontSize, bold);
        return;
    }
    const float step = (height - a - b) / float(n - 1);
    for (int i = 0; i < n; ++i)
        placeCentred(x, y + a + float(i) * step, c, i, fontName, fontSize, bold);
}

// ---- shapes ----

void PrintBox(float x1, float y1, float x2, float y2, int lineWidth)
{
    unfilled();
    drawWidth(lineWidth);
    PrintCmdOut(QStringLiteral("#box"));
    corners(x1, y1, x2, y2);
    PrintCmdOut(QString());
    PrintCmdOut(QStringLiteral("B"));
}

void PrintFillBox(float x1, float y1, float x2, float y2, qint32 colour, const QString &style, int lineWidth)
{
    unfilled();
    if (lineWidth == 0) {
        PrintCmdOut(QStringLiteral("#box"));
        corners(x1, y1, x2, y2);
        PrintCmdOut(QString::number(colour));
        PrintCmdOut(style);
        return;
    }
    drawWidth(lineWidth);
    PrintCmdOut(QStringLiteral("#box"));
    corners(x1, y1, x2, y2);
    PrintCmdOut(QString());
    PrintCmdOut(QStringLiteral("B"));
    unfilled();
    drawWidth(1);
    PrintCmdOut(QStringLiteral("#box"));
    const float inset = float(lineWidth + 2);
    PrintCmdOut(PrintNumber(xTwips(x1) + inset));
    PrintCmdOut(PrintNumber(yTwips(y1) + inset));
    PrintCmdOut(PrintNumber(xTwips(x2) - inset));
    PrintCmdOut(PrintNumber(yTwips(y2) - inset));
    PrintCmdOut(QString::number(colour));
    PrintCmdOut(style);
}

void PrintLine(float x1, float y1, float x2, float y2, qint32 colour, int lineWidth)
{
    drawWidth(lineWidth);
    PrintCmdOut(QStringLiteral("#color"));
    PrintCmdOut(QString::number(colour));
    PrintCmdOut(QStringLiteral("#line"));
    corners(x1, y1, x2, y2);
}
