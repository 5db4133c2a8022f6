#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

// The starting texts an editor gives record fields of a new employee. Such a
// text is the employee's only once the operator has seen its box (painted on
// screen: a box on a tab never opened never is) or the box was set by a load
// or a rule of the window; until then the record holds nothing for it.
class UnseenStarts : public QObject
{
public:
    using QObject::QObject;

    void add(QWidget *box, const QString &name, const QString &text);
    // Loaded or set by a rule: the box's text is the employee's from now on.
    void forget(const QString &name) { m_starts.remove(name); }
    void clear() { m_starts.clear(); }
    // True while the box still shows, unseen, the starting text it was given.
    bool holdsUnseenStart(const QString &name, const QString &shown) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Start
    {
        QWidget *box;
        QString text;
    };
    QHash<QString, Start> m_starts;
};
