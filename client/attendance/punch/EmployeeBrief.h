#pragma once

#include <QString>
#include <QStringList>

// The brief copy of an employee's record kept beside the detailed one: the
// sixteen fields the punch clock, the lists and the statistics read, in this
// order, an empty field left out.
const QStringList &EmployeeBriefFields();

// The brief built from a detailed employee record.
QString EmployeeBriefText(const QString &record);

// The server name of an employee's photo (without the photo folder): name,
// number and the local file's extension, taken from its first "." on.
QString EmployeePhotoName(const QString &name, const QString &number, const QString &localPath);
