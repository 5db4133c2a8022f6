#include <QTest>
class TestRelations : public QObject { Q_OBJECT };
QTEST_APPLESS_MAIN(TestRelations)
#include "test_relations.moc"
