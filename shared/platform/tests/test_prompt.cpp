#include "Prompt.h"

#include <QApplication>
#include <QtTest>

class TestPrompt : public QObject
{
    Q_OBJECT

private slots:
    void headlessAnswersDefaultAndRecords()
    {
        Prompt::clearHistory();
        QVERIFY(Prompt::headless());
        QCOMPARE(Prompt::show("真的要结束服务!", "请确认", Prompt::Yes | Prompt::No), Prompt::Yes);
        QCOMPARE(Prompt::last().title, QStringLiteral("请确认"));
        QCOMPARE(Prompt::history().size(), 1);
    }

    void scriptedAnswersComeInOrder()
    {
        Prompt::clearHistory();
        Prompt::scriptAnswers({Prompt::No, Prompt::Cancel});
        QCOMPARE(Prompt::show("a", "t", Prompt::Yes | Prompt::No), Prompt::No);
        QCOMPARE(Prompt::show("b", "t", Prompt::Ok | Prompt::Cancel), Prompt::Cancel);
        QCOMPARE(Prompt::show("c", "t", Prompt::Ok | Prompt::Cancel), Prompt::Ok);
        QCOMPARE(Prompt::history().size(), 3);
        QCOMPARE(Prompt::history().at(1).answer, Prompt::Cancel);
    }
};

QTEST_MAIN(TestPrompt)
#include "test_prompt.moc"
