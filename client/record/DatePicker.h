#pragma once

#include <QDate>
#include <QDateEdit>

// A date picker that can also hold no date: a record may lack a date, and the
// picker must not then keep the date of an employee loaded before.
class DatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);
    bool hasDate() const { return date() != minimumDate(); }
    // "yyyy-MM-dd", or "" when no date is held.
    QString text() const;
    // A text that is no date leaves the picker as it is; false then.
    bool setText(const QString &yyyyMMdd);
    void clearDate() { setDate(minimumDate()); }
};

// A date picker takes typed digits section by section and, where they name
// no day ("2026-02-30"), ends at another date without a word. Eight digits
// typed since the picker took the focus that name no day are refused: the
// picker goes back to the date it held, and a warning names `field`.
void GuardTypedDates(QDateEdit *picker, const QString &field);

// "" when the text is empty or holds a day as a picker takes it ("yyyy-MM-dd"
// at its start); else the warning that names `field`, for the boxes that
// take a date as text and refuse what names none.
QString NotADate(const QString &field, const QString &text);
