#include "Privileges.h"

#include <QRegularExpression>

bool HasPrivilege(const QString &privileges, const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = privileges.split(lineBreak);
    for (const QString &line : lines)
        if (line.trimmed() == name.trimmed())
            return true;
    return false;
}

QString PrivilegesOfRecord(const QString &field, int operatorCount)
{
    if (!field.isEmpty())
        return field;
    if (operatorCount == 1)
        return QString::fromUtf16(kFirstOperatorPrivilege) + QStringLiteral("\r\n");
    return {};
}
