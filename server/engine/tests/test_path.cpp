#include <QTest>
class TestPath : public QObject { Q_OBJECT };
QTEST_APPLESS_MAIN(TestPath)
#include "test_path.moc"
