#include "GridExport.h"

#include "FlexGrid.h"
#include "GbkCodec.h"
#include "Numbers.h"

#include <QIODevice>

#include <algorithm>

namespace {

enum class Layout { FullWidthComma, Comma, QuotedBlank, QuotedComma, Blank, Padded, Tab };

Layout layoutOf(const QString &name)
{
    const QStringList &names = ExportSeparatorNames();
    static const Layout byIndex[] = {Layout::FullWidthComma, Layout::Comma, Layout::QuotedBlank,
                                     Layout::QuotedComma,    Layout::Blank, Layout::Padded, Layout::Tab};
    const qsizetype i = names.indexOf(name);
    return i < 0 ? Layout::Padded : byIndex[i];
}

QString separatorOf(Layout layout)
{
    switch (layout) {
    case Layout::FullWidthComma:
        return QStringLiteral("，");
    case Layout::Comma:
    case Layout::QuotedComma:
        return QStringLiteral(",");
    case Layout::QuotedBlank:
    case Layout::Blank:
        return QStringLiteral(" ");
    case Layout::Tab:
        return QStringLiteral("\t");
    case Layout::Padded:
        break;
    }
    return QString();
}

} // namespace

const QStringList &ExportSeparatorNames()
{
    static const QStringList names = {
        QStringLiteral("逗号，"),    QStringLiteral("逗号,"),    QStringLiteral("双引号空格"), QStringLiteral("双引号逗号"),
        QStringLiteral("空格紧缩"), QStringLiteral("空格对齐"), QStringLiteral("表停字符"),
    };
    return names;
}

int PaddedFieldWidth(int colTwips)
{
    return int(RoundHalfEven((colTwips + 99) / 100.0 + 2));
}

int DisplayColumns(const QString &text)
{
    int width = 0;
    for (QChar ch : text) {
        const quint16 code = GbkCodec::codeOf(ch);
        width += code >= 1 && code <= 127 ? 1 : 2;
    }
    return width;
}

QList<int> PaddedFieldWidths(const FlexGrid &grid)
{
    QList<int> widths;
    for (int c = 0; c < grid.Cols(); ++c) {
        int width = PaddedFieldWidth(grid.ColWidth(c));
        for (int r = 0; r < grid.Rows(); ++r)
            width = std::max(width, DisplayColumns(grid.TextMatrix(r, c)) + 1);
        widths << width;
    }
    return widths;
}

bool WriteGridText(const FlexGrid &grid, const QString &separatorName, QIODevice &out)
{
    const Layout layout = layoutOf(separatorName);
    const QList<int> widths = layout == Layout::Padded ? PaddedFieldWidths(grid) : QList<int>();
    const QString sep = separatorOf(layout);
    const bool quoted = layout == Layout::QuotedBlank || layout == Layout::QuotedComma;
    const int lastCol = grid.Cols() - 1;
    for (int r = 0; r < grid.Rows(); ++r) {
        QString line;
        for (int c = 0; c <= lastCol; ++c) {
            const QString text = grid.TextMatrix(r, c);
            if (layout == Layout::Padded) {
                const int pad = widths.at(c) - DisplayColumns(text);
                line += text;
                if (pad > 0)
                    line += QString(pad, u' ');
                continue;
            }
            line += quoted ? u'"' + text + u'"' : text;
            if (c != lastCol)
                line += sep;
        }
        line += QStringLiteral("\r\n");
        const QByteArray bytes = GbkCodec::encode(line);
        if (out.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

QString DefaultExportName(const QDate &today)
{
    return today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("清单.txt");
}
