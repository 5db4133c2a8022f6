#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// The print-format database of the employee-card printouts on the server.
inline constexpr char16_t kPrintFormatFileName[] = u"员工信息打印格式.qex";

// The formats the database offers, in file order: every item but the paper
// "纸张" and the header "库说明", at most 100.
QStringList PrintFormatNames(const QString &file);

// The chosen format's whole item, or empty when it cannot be read; then the
// operator is told, since a card that silently does not print looks like a
// printer fault.
QString ReadPrintFormat(const QString &file, const QString &format, QWidget *owner);

// Tells the operator that `file` holds no format to print a card with.
void TellNoPrintFormat(const QString &file, QWidget *owner);

// Fills an empty chooser with the formats of `file`, the first one chosen.
// False, after telling the operator, when there is none to offer.
bool OfferPrintFormats(QComboBox &chooser, const QString &file, QWidget *owner);
