#pragma once

#include <QString>
#include <QStringList>

// The brief copy of an employee's record kept beside the detailed one: the
// sixteen fields the punch clock, the lists and the statistics read, in this
// order, an empty field left out.
const QStringList &EmployeeBriefFields();

// The brief built from a detailed employee record.
QString EmployeeBriefText(const QString &record);

