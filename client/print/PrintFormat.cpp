#include "PrintFormat.h"

#include "Clock.h"
#include "Numbers.h"
#include "PrintJob.h"

namespace {

// What a cell without its own value takes from the cell drawn before it.
// FmtSection and FmtItem keep one set each for the whole run.
struct Inherited
{
    QString face;
    float size = 0;
    float left = 0;
    float top = 0;
    int bold = 0;
};

Inherited &sectionInherited()
{
    static Inherited s;
    return s;
}

Inherited &itemInherited()
{
    static Inherited s;
    return s;
}

float num(const QString &text)
{
    return float(NumberValue(text));
}

int whole(const QString &text)
{
    return int(RoundHalfEven(NumberValue(text)));
}

bool findElement(const QString &text, const QString &tag, QString &content)
{
    if (text.isEmpty() || text.size() >= kFormatTextLimit)
        return false;
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    const qsizetype a = text.indexOf(open);
    if (a < 0)
        return false;
    const qsizetype b = text.indexOf(close);
    const qsizetype from = a + open.size();
    if (b < from)
        return false;
    content = text.mid(from, b - from);
    return true;
}

// Draws one cell with the inherited values of `in`; the left edge of the
// next cell is advanced by `step`, or by the cell's width when step < 0.
void drawCell(const QString &cell, float y, Inherited &in, float step, const QString &replacement)
{
    in.face = FmtTagValueOr(cell, QStringLiteral("字体"), in.face);
    in.size = num(FmtTagValueOr(cell, QStringLiteral("字号"), PrintNumber(in.size)));
    PrintSetFont(in.face, in.size);
    in.left = num(FmtTagValueOr(cell, QStringLiteral("左边界"), PrintNumber(in.left)));
    in.top = num(FmtTagValueOr(cell, QStringLiteral("上边界"), PrintNumber(in.top)));
    const float width = num(FmtTagValue(cell, QStringLiteral("单元宽")));
    const float height = num(FmtTagValue(cell, QStringLiteral("单元高")));
    in.bold = whole(FmtTagValueOr(cell, QStringLiteral("粗体"), QString::number(in.bold)));
    const QString word = FmtTagValue(cell, QStringLiteral("方式"));
    const int lineWidth = whole(FmtTagValue(cell, QStringLiteral("线宽")));
    const qint32 fill = qint32(RoundHalfEven(NumberValue(FmtTagValue(cell, QStringLiteral("填充色")))));
    QString text = FmtTagValue(cell, QStringLiteral("文本"));
    if (!replacement.isEmpty())
        text = replacement;
    PrintCell(word, in.left, in.top + y, width, height, text, in.face, in.size, in.bold, fill, lineWidth);
    in.left += step >= 0 ? step : width;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Places a text by its word at a point: the cell's own rules once the
// point, the spread and the size are known.
void placeText(const QString &word, float x, float y, float spreadW, float spreadH, const QString &text,
               QString &face, float &size, int bold)
{
    if (word == u"右对齐")
        PrintInRight(x, y, text, face, size, bold);
    else if (word == u"居中")
        PrintInCen(x, y, text, face, size, bold);
    else if (word == u"匀齐")
        PrintInJustify(x, y, text, face, size, bold, spreadW);
    else if (word == u"上对齐")
        PrintVTop(x, y, text, face, size, bold);
    else if (word == u"下对齐")
        PrintVBottom(x, y, text, face, size, bold);
    else if (word == u"垂直居中")
        PrintVCen(x, y, text, face, size, bold);
    else if (word == u"垂直匀齐")
        PrintVJustify(x, y, text, face, size, bold, spreadH);
    else
        PrintInLeft(x, y, text, face, size, bold);
}

} // namespace

QString FmtTagValue(const QString &text, const QString &tag)
{
    QString content;
    return findElement(text, tag, content) ? content : QString();
}

QString FmtTagValueOr(const QString &text, const QString &tag, const QString &fallback)
{
    QString content;
    return findElement(text, tag, content) ? content : fallback;
}

QString FmtMacros(const QString &text)
{
    QString t = text;
    qsizetype p;
    while ((p = t.indexOf(u'$')) >= 0) {
        const QString code = t.mid(p + 1, 2);
        const QDateTime now = Clock::now();
        QString value;
        if (code == u"MM")
            value = now.toString(QStringLiteral("MM"));
        else if (code == u"YY")
            value = now.toString(QStringLiteral("yyyy"));
        else if (code == u"yy")
            value = now.toString(QStringLiteral("yy"));
        else if (code == u"mm")
            value = now.toString(QStringLiteral("mm"));
        else if (code == u"DD")
            value = now.toString(QStringLiteral("dd"));
        else if (code == u"SS")
            value = now.toString(QStringLiteral("ss"));
        else if (code == u"HH")
            value = now.toString(QStringLiteral("HH"));
        else if (code == u"DT")
            value = now.toString(QStringLiteral("yyyy/MM/dd"));
        else if (code == u"TM")
            value = now.toString(QStringLiteral("HH:mm:ss"));
        if (value.isEmpty())
            t.replace(p, 1, QStringLiteral(" "));
        else
            t.replace(p, 3, value);
    }
    // Zero amounts print as blanks of the same width.
    while (t.contains(QStringLiteral(" 0.00")))
        t.replace(QStringLiteral(" 0.00"), QStringLiteral("     "));
    while (t.contains(QStringLiteral(" 0 ")))
        t.replace(QStringLiteral(" 0 "), QStringLiteral("   "));
    return t;
}

void FmtPaper(const QString &paperText, float &width, float &height, float &left, float &right, float &top,
              float &bottom)
{
    const PaperSetting defaults;
    auto value = [&](const char *tag, float fallback) {
        const float v = num(FmtTagValue(paperText, QString::fromUtf8(tag)));
        return v > 0 ? v : fallback;
    };
    width = value("纸宽", defaults.width);
    height = value("纸高", defaults.height);
    left = value("左边界", defaults.left);
    right = value("右边界", defaults.right);
    top = value("上边界", defaults.top);
    bottom = value("下边界", defaults.bottom);
}

PaperSetting FmtPaper(const QString &paperText)
{
    PaperSetting p;
    FmtPaper(paperText, p.width, p.height, p.left, p.right, p.top, p.bottom);
    return p;
}

void FmtSection(const QString &formatText, float &y, const QString &sectionName)
{
    if (sectionName.isEmpty())
        return;
    const QString section = FmtTagValue(formatText, sectionName);
    if (section.isEmpty())
        return;
    Inherited &in = sectionInherited();
    in.face = FmtTagValue(section, QStringLiteral("默认字体"));
    in.size = num(FmtTagValue(section, QStringLiteral("默认字号")));
    PrintDefFont(in.face, in.size);
    for (int n = 0; n <= 99; ++n) {
        const QString cell = FmtTagValue(section, twoDigits(n));
        if (cell.isEmpty())
            break;
        drawCell(cell, y, in, 1.0f, QString());
    }
    y += num(FmtTagValue(section, QStringLiteral("高度")));
}

void FmtItem(int cellNumber, const QString &text, const QString &formatText, float y, float &height,
             const QString &sectionName)
{
    if (sectionName.isEmpty())
        return;
    const QString section = FmtTagValue(formatText, sectionName);
    if (section.isEmpty())
        return;
    const QString cell = FmtTagValue(section, twoDigits(cellNumber));
    if (!cell.isEmpty())
        drawCell(cell, y, itemInherited(), -1, text);
    height = num(FmtTagValue(section, QStringLiteral("高度")));
}

void FmtResetInherited()
{
    sectionInherited() = Inherited();
    itemInherited() = Inherited();
}

void PrintCell(const QString &word, float x, float y, float width, float height, const QString &text,
               QString &fontName, float fontSize, int bold, qint32 fillColour, int lineWidth)
{
    QString t = text.isEmpty() ? QStringLiteral(" ") : text;
    const bool line = word == u"直线";
    if (!line && (width == 0 || height == 0)) {
        t = FmtMacros(t);
        placeText(word, x, y, width, height, t, fontName, fontSize, bold);
        return;
    }
    t = FmtMacros(t);
    if (line) {
        PrintLine(x, y, x + width, y + height, fillColour, lineWidth);
        return;
    }
    if (fillColour != 0)
        PrintFillBox(x, y, x + width, y + height, fillColour, QStringLiteral("BF"), lineWidth);
    else
        PrintBox(x, y, x + width, y + height, lineWidth);

    constexpr int kTries = 10;
    constexpr float kStep = 0.3f;    // points taken off per try
    constexpr float kSmallest = 5.0f; // below this a text is not shrunk further
    constexpr float kPadding = 0.15f; // cm kept free beside the text
    bool fits = false;
    float size = fontSize;
    float tried = fontSize;
    for (int i = 0; i < kTries; ++i) {
        tried = size;
        const float w = float(PrintTextWidth(t, fontName, tried, 0)) / float(kTwipsPerCm) + kPadding;
        const float h = float(PrintTextHeight(t, fontName, tried, 0)) / float(kTwipsPerCm);
        if (w > 0 && h > 0 && width > w && height > h) {
            fits = true;
            break;
        }
        size = tried - kStep;
        if (size < kSmallest)
            break;
    }
    QString placed = word;
    if (!fits) {
        if (word == u"上对齐" || word == u"下对齐" || word == u"垂直居中")
            placed = QStringLiteral("垂直匀齐");
        else if (word == u"左对齐" || word == u"右对齐" || word == u"居中")
            placed = QStringLiteral("匀齐");
    }
    float px = x + 0.1f, py = y + height / 2;
    if (placed == u"右对齐") {
        px = x + width - 0.1f;
    } else if (placed == u"居中" || placed == u"垂直居中") {
        px = x + width / 2;
    } else if (placed == u"上对齐" || placed == u"垂直匀齐") {
        px = x + width / 2;
        py = y + 0.1f;
    } else if (placed == u"下对齐") {
        px = x + width / 2;
        py = y + height - 0.1f;
    }
    placeText(placed, px, py, width - 0.2f, height - 0.2f, t, fontName, tried, bold);
}
