#include "EmployeeBrief.h"

#include <ClientTagText.h>

const QStringList &EmployeeBriefFields()
{
    static const QStringList fields = {
        QStringLiteral("编号"),     QStringLiteral("工号"),     QStringLiteral("姓名"),
        QStringLiteral("所在部门"), QStringLiteral("职务"),     QStringLiteral("兼职部门1"),
        QStringLiteral("兼职职务1"), QStringLiteral("兼职部门2"), QStringLiteral("兼职职务2"),
        QStringLiteral("性别"),     QStringLiteral("联系电话"), QStringLiteral("照片"),
        QStringLiteral("考勤时段"), QStringLiteral("识别卡号"), QStringLiteral("生日"),
        QStringLiteral("状态")};
    return fields;
}

QString EmployeeBriefText(const QString &record)
{
    QString brief;
    for (const QString &field : EmployeeBriefFields())
        brief = ClientSetTagValue(brief, field, ClientGetTagValue(record, field));
    return brief;
}
