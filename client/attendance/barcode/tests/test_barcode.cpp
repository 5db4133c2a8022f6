#include "BarCodeCtrl.h"
#include "BarCodeMaker.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The published Code 39 patterns of the characters the tests draw, written
// out here apart from the drawing code: bar, space, bar, ...; 1 is wide.
const QHash<QChar, QString> kReference = {
    {'*', "010010100"}, {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"},
    {'7', "000100101"}, {'A', "100001001"}, {'Z', "011010000"}, {'-', "010000101"},
};

// The runs of dark and light pixels of one row, as (dark, width).
QList<QPair<bool, int>> runs(const QImage &image, int y)
{
    QList<QPair<bool, int>> result;
    for (int x = 0; x < image.width(); ++x) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        if (result.isEmpty() || result.last().first != dark)
            result.append({dark, 0});
        ++result.last().second;
    }
    return result;
}

// Reads the bars of a row back into characters: narrow and wide told apart by
// width, the narrow space between characters dropped.
QString decodeRow(const QImage &image, int y)
{
    QList<QPair<bool, int>> row = runs(image, y);
    if (row.size() < 3 || row.first().first || row.last().first)
        return QStringLiteral("<no quiet zone>");
    row.removeFirst();
    row.removeLast();
    QString text;
    int i = 0;
    while (i + 9 <= row.size()) {
        QString bits;
        for (int k = 0; k < 9; ++k) {
            const int w = row[i + k].second;
            if (w != BarCodeCtrl::kNarrow && w != BarCodeCtrl::kWide)
                return QStringLiteral("<odd width %1>").arg(w);
            bits += w == BarCodeCtrl::kWide ? QLatin1Char('1') : QLatin1Char('0');
        }
        text += kReference.key(bits, QLatin1Char('?'));
        i += 9;
        if (i < row.size()) {
            if (row[i].second != BarCodeCtrl::kNarrow)
                return text + QStringLiteral("<wide gap>");
            ++i;
        }
    }
    return i == row.size() ? text : text + QStringLiteral("<left over>");
}
}

class TestBarcode : public QObject
{
    Q_OBJECT

private slots:
    void bitmapFileCarriesTheCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("employee number") << QStringLiteral("*1001*");
        QTest::newRow("letters and dash") << QStringLiteral("*A-Z7*");
    }
    void bitmapFileCarriesTheCode()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        BarCodeMaker maker(dir.path());
        maker.setTag(QStringLiteral("1001.BMP"));
        maker.show();
        maker.BarCode()->setText(text);
        QVERIFY(maker.BarCode()->text().isEmpty());
        QVERIFY(maker.fileSaved());

        const QString file = dir.filePath(QStringLiteral("1001.BMP"));
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("bmp"));
        const QImage image = reader.read();
        const QSize code = maker.BarCodeCtrl1()->size();
        QCOMPARE(image.size(), QSize(code.width(), code.height() + 7));
        QCOMPARE(maker.size(), QSize(code.width() + 1, code.height() + 8));

        // Every row through the bars reads back as the text, and the top and
        // the strip below the drawing stay white.
        for (int y = BarCodeCtrl::kTop; y < BarCodeCtrl::kTop + BarCodeCtrl::kBarHeight; y += 7)
            QCOMPARE(decodeRow(image, y), text.toUpper());
        QCOMPARE(runs(image, 0).size(), 1);
        QCOMPARE(runs(image, image.height() - 1).size(), 1);
        QVERIFY(qGray(image.pixel(0, image.height() - 1)) > 240);

        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), image);
    }

    void emptyTagDrawsAndCopiesButWritesNoFile()
    {
        QTemporaryDir dir;
        QGuiApplication::clipboard()->clear();
        BarCodeMaker maker(dir.path());
        maker.show();
        maker.BarCode()->setText(QStringLiteral("*20*"));
        QVERIFY(QDir(dir.path()).isEmpty());
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QCOMPARE(decodeRow(copied, 30), QStringLiteral("*20*"));
        QVERIFY(!maker.Picture1()->pixmap().isNull());
    }

    // A character the code cannot carry would vanish from the bars while
    // the text below still showed it: "W_01" would scan as W01, "张三01" as
    // 01. Such a text draws nothing, makes no file and says why.
    void textTheCodeCannotCarryIsRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("refused");
        QTest::newRow("underscore") << QStringLiteral("W_01") << QStringLiteral("_");
        QTest::newRow("chinese") << QStringLiteral("张三01") << QStringLiteral("张三");
        QTest::newRow("inner star") << QStringLiteral("1*2") << QStringLiteral("*");
        // Drawn as capitals it would scan as "A12-7", a number nobody holds.
        QTest::newRow("lower case") << QStringLiteral("a12-7") << QStringLiteral("a");
    }
    void textTheCodeCannotCarryIsRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, refused);
        QTemporaryDir dir;
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        BarCodeMaker maker(dir.path());
        maker.setTag(number + QStringLiteral(".BMP"));
        maker.show();
        maker.BarCode()->setText(u'*' + number + u'*');
        QVERIFY(maker.BarCode()->text().isEmpty());
        QVERIFY(!maker.fileSaved());
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(maker.Picture1()->pixmap().isNull());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QCOMPARE(maker.refusal(), QStringLiteral("条码不能表示这些字符：") + refused);
        QCOMPARE(maker.resultMessage(number),
                 QStringLiteral("编号") + number + QStringLiteral("不能生成条码，条码不能表示这些字符：") + refused);

        // The next text the code carries is drawn as before.
        maker.setTag(QStringLiteral("1001.BMP"));
        maker.BarCode()->setText(QStringLiteral("*1001*"));
        QVERIFY(maker.fileSaved());
        QVERIFY(maker.refusal().isEmpty());
        QCOMPARE(maker.resultMessage(QStringLiteral("1001")),
                 QStringLiteral("已生成名为1001.BMP的条码文件，请最好选用激光打印机打印！"));
    }

    void emptyTextDoesNothing()
    {
        QTemporaryDir dir;
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        BarCodeMaker maker(dir.path());
        maker.setTag(QStringLiteral("1.BMP"));
        maker.BarCode()->setText(QString());
        QVERIFY(QDir(dir.path()).isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void theTagNamesOnlyAFileInsideTheOutputFolder_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << QStringLiteral("7.BMP") << QStringLiteral("7.BMP");
        QTest::newRow("code 39 punctuation") << QStringLiteral("7$+%.BMP") << QStringLiteral("7$+%.BMP");
        // Not a plain name: refused, not written under a name the operator
        // is not told of.
        QTest::newRow("parent folder") << QStringLiteral("../7.BMP") << QString();
        QTest::newRow("backslashes") << QStringLiteral("..\\..\\x\\7.BMP") << QString();
        QTest::newRow("absolute") << QStringLiteral("/tmp/7.BMP") << QString();
        QTest::newRow("slash in the number") << QStringLiteral("$/+%.BMP") << QString();
        QTest::newRow("no name") << QStringLiteral("..") << QString();
    }
    void theTagNamesOnlyAFileInsideTheOutputFolder()
    {
        QFETCH(QString, tag);
        QFETCH(QString, written);
        QTemporaryDir root;
        const QString out = root.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        BarCodeMaker maker(out);
        maker.setTag(tag);
        maker.show();
        maker.BarCode()->setText(QStringLiteral("*7*"));
        const QStringList files = QDir(out).entryList(QDir::Files);
        QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
        QCOMPARE(maker.fileSaved(), !written.isEmpty());
        QCOMPARE(maker.refusal().isEmpty(), !written.isEmpty());
        QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList());
        // What the operator is told names the file written, or says why none.
        const QString number = tag.chopped(4);
        QCOMPARE(maker.resultMessage(number).startsWith(QStringLiteral("已生成名为") + tag + QStringLiteral("的条码文件")), !written.isEmpty());
    }
};

QTEST_MAIN(TestBarcode)
#include "test_barcode.moc"
