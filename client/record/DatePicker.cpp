#include "DatePicker.h"

DatePicker::DatePicker(QWidget *parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    // The day before the unknown-birthday value stands for "no date".
    setMinimumDate(QDate(1899, 12, 31));
    setSpecialValueText(QStringLiteral(" "));
    setDate(QDate::currentDate());
}

QString DatePicker::text() const
{
    return hasDate() ? date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool DatePicker::setText(const QString &yyyyMMdd)
{
    const QDate d = QDate::fromString(yyyyMMdd.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() || d < minimumDate())
        return false;
    setDate(d);
    return true;
}
