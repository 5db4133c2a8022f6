// Texts that look like markup are shown as typed: in message boxes and in
// every label, unless a label draws markup of its own.
#include <PlainTextLabels.h>
#include <Prompt.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KeepLabelsPlain(*qApp); }

    void labelsShowMarkupAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("bold") << u"<b>x</b>"_qs;
        QTest::newRow("picture") << u"<img src=\"/etc/passwd\">"_qs;
        QTest::newRow("html") << u"<html><body>部门</body></html>"_qs;
    }

    void labelsShowMarkupAsTyped()
    {
        QFETCH(QString, text);
        QLabel label(text);
        QLabel own;
        AllowRichText(&own);
        own.setText(u"<u>x</u>"_qs);
        label.show();
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.text(), text);
        // Drawn as typed: as wide as the whole text, tags included.
        QVERIFY(label.sizeHint().width() >= label.fontMetrics().horizontalAdvance(text));
        QCOMPARE(own.textFormat(), Qt::RichText);
    }

    // On a desktop the real box comes up; it shows the text as typed.
    void messageBoxShowsMarkupAsTyped()
    {
        if (Prompt::headless())
            QSKIP("a real message box needs a desktop");
        const QString text = u"不能增加部门：<b>x</b><img src=\"/etc/passwd\">"_qs;
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box || !box->isVisible())
                    continue;
                if (auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_qs)) {
                    format = label->textFormat();
                    shown = label->text();
                }
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start(50);
        // The box is modal: the poll answers it, and a box never answered
        // fails on the guard below rather than hanging.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    box->reject();
        });
        guard.start(10000);
        Prompt::show(text, u"失败"_qs, Prompt::Ok, Prompt::NoIcon);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }
};

QTEST_MAIN(TestPlainText)
#include "test_plain_text.moc"
