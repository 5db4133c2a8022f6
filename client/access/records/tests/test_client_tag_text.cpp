// The client's tag-text procedures, one table per procedure.
#include "ClientTagText.h"

#include <TagText.h>

#include <QtTest>

class ClientTagTextTest : public QObject
{
    Q_OBJECT
private slots:
    void getValue_data();
    void getValue();
    void getValueN_data();
    void getValueN();
    void getValueNInSequence();
    void setValue_data();
    void setValue();
    void buildRecordFieldByField();
    void putTagValueIsTheClientSetter();
    void tagName_data();
    void tagName();
    void tagNameFollowsItsText();
};

void ClientTagTextTest::getValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::newRow("first") << "<a>1</a><a>2</a>" << "a" << "1";
    QTest::newRow("absent") << "<a>1</a>" << "b" << "";
    QTest::newRow("empty element only") << "<a />" << "a" << "";
    QTest::newRow("closing before opening") << "</a><a>1</a>" << "a" << "";
    QTest::newRow("nested same name") << "<a>x<a>y</a>z</a>" << "a" << "x<a>y";
    QTest::newRow("empty text") << "" << "a" << "";
    QTest::newRow("longer than a request may be") << "<a>1</a>" + QString(kMaxTagText, u' ') << "a" << "1";
}

void ClientTagTextTest::getValue()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QCOMPARE(ClientGetTagValue(text, tag), value);
}

void ClientTagTextTest::getValueN_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("value");
    const QString mixed = "<t>a</t>\r\n<t />\r\n<t>c</t>";
    QTest::newRow("1") << mixed << 1 << "a";
    QTest::newRow("2 empty element") << mixed << 2 << "";
    QTest::newRow("3") << mixed << 3 << "c";
    QTest::newRow("4 past the end") << mixed << 4 << "";
    QTest::newRow("0") << mixed << 0 << "";
    QTest::newRow("negative") << mixed << -1 << "";
    QTest::newRow("no closing tag") << "<t>a</t><t>b" << 2 << "";
    QTest::newRow("empty element first") << "<t /><t>b</t>" << 2 << "b";
    // A day of thousands of punches is longer than a request may be.
    QTest::newRow("large item") << QString(kMaxTagText, u' ') + mixed << 3 << "c";
}

void ClientTagTextTest::getValueN()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, value);
    ClientGetTagValueN(QString(), "t", 1); // forget the cursor: read afresh
    QCOMPARE(ClientGetTagValueN(text, "t", n), value);
}

void ClientTagTextTest::getValueNInSequence()
{
    const QString text = "<t>a</t>\r\n<t />\r\n<t>c</t>\r\n<t>d</t>";
    const QStringList expected{"a", "", "c", "d", ""};
    for (int n = 1; n <= expected.size(); ++n)
        QCOMPARE(ClientGetTagValueN(text, "t", n), expected[n - 1]);
    // The client's cursor is not the server's: reading one leaves the other.
    QCOMPARE(ClientGetTagValueN(text, "t", 1), QStringLiteral("a"));
    QCOMPARE(GetTagValueN("<t>x</t><t>y</t>", "t", 1), QStringLiteral("x"));
    QCOMPARE(ClientGetTagValueN(text, "t", 2), QString());
    QCOMPARE(ClientGetTagValueN(text, "t", 3), QStringLiteral("c"));
}

void ClientTagTextTest::setValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty text") << "" << "a" << "1" << "<a>1</a>";
    QTest::newRow("replace") << "<a>1</a>\r\n<b>2</b>" << "b" << "3" << "<a>1</a>\r\n<b>3</b>";
    QTest::newRow("append after last >") << "<a>1</a>\r\n" << "b" << "2" << "<a>1</a>\r\n<b>2</b>";
    QTest::newRow("append drops trailing text") << "<a>1</a> tail" << "b" << "2" << "<a>1</a>\r\n<b>2</b>";
    QTest::newRow("plain text replaced") << "no tags here" << "a" << "1" << "<a>1</a>";
    QTest::newRow("remove first of two lines") << "<a>1</a>\r\n  <b>2</b>" << "a" << "" << "<b>2</b>";
    QTest::newRow("remove last keeps line end") << "<a>1</a>\r\n<b>2</b>\r\n" << "b" << ""
                                                << "<a>1</a>\r\n\r\n";
    QTest::newRow("remove absent") << "<a>1</a>" << "b" << "" << "<a>1</a>";
    QTest::newRow("empty tag") << "<a>1</a>" << "  " << "x" << "<a>1</a>";
    QTest::newRow("tag trimmed") << "<a>1</a>" << " a " << "9" << "<a>9</a>";
    QTest::newRow("no closing tag") << "<a>1" << "a" << "2" << "<a>1";
    QTest::newRow("value as it is") << "" << "a" << " x " << "<a> x </a>";
}

void ClientTagTextTest::setValue()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QCOMPARE(ClientSetTagValue(text, tag, value), result);
}

void ClientTagTextTest::buildRecordFieldByField()
{
    QString r;
    r = ClientSetTagValue(r, QStringLiteral("编号"), "0001");
    r = ClientSetTagValue(r, QStringLiteral("姓名"), QStringLiteral("张三"));
    r = ClientSetTagValue(r, QStringLiteral("部门"), QStringLiteral("财务"));
    QCOMPARE(r, QStringLiteral("<编号>0001</编号>\r\n<姓名>张三</姓名>\r\n<部门>财务</部门>"));
    QStringList names;
    for (int n = 1; !ClientTagName(r, n).isEmpty(); ++n)
        names << ClientTagName(r, n);
    QCOMPARE(names, (QStringList{QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("部门")}));
}

void ClientTagTextTest::putTagValueIsTheClientSetter()
{
    const QString text = "<a>1</a>\r\n  <b>2</b>";
    QCOMPARE(serv_api::PutTagValue(text, "a", ""), ClientSetTagValue(text, "a", ""));
    QCOMPARE(serv_api::PutTagValue("", "a", "1"), QStringLiteral("<a>1</a>"));
}

void ClientTagTextTest::tagName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("three fields") << "<a>1</a>\r\n<b>2</b>\r\n<c>3</c>" << QStringList{"a", "b", "c"};
    QTest::newRow("nested list is one name") << "<a>1</a><工作简历><01>x</01><02>y</02></工作简历><c>3</c>"
                                             << QStringList{"a", QStringLiteral("工作简历"), "c"};
    QTest::newRow("empty element") << "<a /><b>2</b>" << QStringList{"a /", "b"};
    QTest::newRow("stray closing tag") << "</x><b>2</b>" << QStringList{"/x", "b"};
    QTest::newRow("blanks inside brackets") << QStringLiteral("< a >1</a><\u3000b\t>2</b>") << QStringList{"a", "b"};
    QTest::newRow("empty brackets skipped") << "<>x<b>2</b>" << QStringList{"b"};
    QTest::newRow("unclosed") << "<a>1<b>2</b>" << QStringList{"a", "b"};
    QTest::newRow("no tags") << "plain" << QStringList{};
}

void ClientTagTextTest::tagName()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    for (int n = 1; n <= names.size() + 1; ++n)
        QCOMPARE(ClientTagName(text, n), n <= names.size() ? names[n - 1] : QString());
    QCOMPARE(ClientTagName(text, 0), QString());
    QCOMPARE(ClientTagName(text, -3), QString());
}

void ClientTagTextTest::tagNameFollowsItsText()
{
    // A walk interrupted by a walk over another text stays correct.
    const QString one = "<a>1</a><b>2</b><c>3</c>";
    const QString two = "<x>1</x><y>2</y>";
    QCOMPARE(ClientTagName(one, 1), QStringLiteral("a"));
    QCOMPARE(ClientTagName(two, 1), QStringLiteral("x"));
    QCOMPARE(ClientTagName(one, 2), QStringLiteral("b"));
    QCOMPARE(ClientTagName(two, 2), QStringLiteral("y"));
    QCOMPARE(ClientTagName(one, 3), QStringLiteral("c"));

    QString many;
    for (int i = 0; i < kMaxTagNames + 5; ++i)
        many += QStringLiteral("<f%1>v</f%1>").arg(i);
    QCOMPARE(ClientTagName(many, kMaxTagNames), QStringLiteral("f%1").arg(kMaxTagNames - 1));
    QCOMPARE(ClientTagName(many, kMaxTagNames + 1), QString());
}

QTEST_GUILESS_MAIN(ClientTagTextTest)
#include "test_client_tag_text.moc"
