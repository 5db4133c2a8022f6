#include "QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Qt's standard buttons speak Chinese once the program has loaded Qt's own
// translations (scripts/deps.sh installs them).
class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(InstallQtChineseTranslations(*qApp) >= 1); }

    void standardButtonsSpeakChinese_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("ok") << int(QMessageBox::Ok) << u"确定"_qs;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << u"取消"_qs;
        QTest::newRow("yes") << int(QMessageBox::Yes) << u"是"_qs;
        QTest::newRow("no") << int(QMessageBox::No) << u"否"_qs;
    }
    void standardButtonsSpeakChinese()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QMessageBox box(QMessageBox::Question, u"t"_qs, u"m"_qs, QMessageBox::StandardButton(button));
        QString shown = box.button(QMessageBox::StandardButton(button))->text();
        // Without the mnemonic Qt adds to some: "是(&Y)".
        shown.remove(QRegularExpression(u"\\(&.\\)"_qs));
        QCOMPARE(shown, text);
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
