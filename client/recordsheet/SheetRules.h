#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Field rules of the employee record that the table editor applies alike to
// the card editor: numbering, the card check, service years.

// The largest employee number of the brief file over the departments, as
// "#000" ("000" when none is found).
QString GetMaxBh(const QString &briefFile, const QStringList &departments);
// The number after m, with as many digits as m has (at most eight zeros of
// padding).
QString ProposeNumber(const QString &m);
// The first stored employee whose number or card number is the card; false
// when none is, or when emplMax is below 1.
bool FindCardUser(const QString &briefFile, const QStringList &departments, int emplMax, const QString &card,
                  QString &department, QString &name);
// Service years "#0.0" from the start of work; a null text for a start after
// today.
QString ServiceYears(const QDate &start, const QDate &today);
