#include "UnseenStarts.h"

#include <QEvent>
#include <QWidget>

void UnseenStarts::add(QWidget *box, const QString &name, const QString &text)
{
    m_starts.insert(name, {box, text});
    box->installEventFilter(this);
}

bool UnseenStarts::holdsUnseenStart(const QString &name, const QString &shown) const
{
    const auto it = m_starts.constFind(name);
    return it != m_starts.constEnd() && it->text == shown;
}

bool UnseenStarts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        for (auto it = m_starts.begin(); it != m_starts.end(); ++it)
            if (it->box == watched) {
                m_starts.erase(it);
                break;
            }
    return false;
}
