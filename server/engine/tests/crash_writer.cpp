// Writes records into crash.qex in a loop until it is killed, printing the
// number of every record whose write has returned. Used by test_engine_crash.

#include "EngineSettings.h"
#include "RecordWriter.h"
#include "ServerPath.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <unistd.h>

QString crashRecordValue(int n)
{
    // Values of varying length, so the file's length changes with each write.
    return QStringLiteral("<编号>%1</编号>\r\n<备注>%2</备注>").arg(n).arg(QString(n % 37 + 1, u'记'));
}

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    ServerPath::setRoot(QString::fromLocal8Bit(argv[1]));
    const int start = std::atoi(argv[2]);
    EngineSettings::setMakeBak(argv[3][0] == '1');
    for (int n = start; n < start + 100000; ++n) {
        const int r = SetRecord(QStringLiteral("crash.qex"), QStringLiteral("上班记录"),
                                QStringLiteral("r%1").arg(n, 6, 10, QLatin1Char('0')), crashRecordValue(n));
        if (r != kRecordAdded && r != kRecordReplaced)
            return 3;
        const QByteArray line = QByteArray::number(n) + '\n';
        if (::write(1, line.constData(), size_t(line.size())) < 0)
            return 4;
    }
    return 0;
}
