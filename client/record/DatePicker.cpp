#include "DatePicker.h"

#include <Prompt.h>

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <utility>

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

namespace {

QDate DayAtStart(const QString &text)
{
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

bool DatePicker::setText(const QString &yyyyMMdd)
{
    const QDate d = DayAtStart(yyyyMMdd);
    if (!d.isValid() || d < minimumDate())
        return false;
    setDate(d);
    return true;
}

namespace {

class TypedDateGuard : public QObject
{
public:
    TypedDateGuard(QDateEdit *picker, const QString &field)
        : QObject(picker)
        , m_picker(picker)
        , m_field(field)
    {
        picker->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            m_digits.clear();
            m_held = m_picker->date();
        } else if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (text.size() == 1 && text.at(0).isDigit())
                m_digits += text;
            else if (text != u"-")
                m_digits.clear();
            if (m_digits.size() == 8) {
                const QString typed = std::exchange(m_digits, QString());
                if (!QDate::fromString(typed, QStringLiteral("yyyyMMdd")).isValid())
                    refuse(typed);
            }
        }
        return false;
    }

private:
    // After the picker has taken the key, as it would, back to the date it held.
    void refuse(const QString &typed)
    {
        const QDate held = m_held;
        const QString shown = typed.left(4) + u'-' + typed.mid(4, 2) + u'-' + typed.mid(6, 2);
        QPointer<QDateEdit> picker = m_picker;
        const QString field = m_field;
        QTimer::singleShot(0, m_picker, [picker, held, shown, field] {
            if (!picker)
                return;
            picker->setDate(held);
            Prompt::show(NotADate(field, shown), QStringLiteral("提示"), Prompt::Ok, Prompt::Warning, picker->window());
        });
    }

    QDateEdit *m_picker;
    QString m_field;
    QString m_digits;
    QDate m_held;
};

} // namespace

void GuardTypedDates(QDateEdit *picker, const QString &field)
{
    new TypedDateGuard(picker, field);
}

QString NotADate(const QString &field, const QString &text)
{
    if (text.trimmed().isEmpty() || DayAtStart(text.trimmed()).isValid())
        return QString();
    return field + QStringLiteral("：日期“") + text + QStringLiteral("”不存在，请重新输入！");
}
