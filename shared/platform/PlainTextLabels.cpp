#include "PlainTextLabels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

constexpr char kRichProperty[] = "tesselRichText";

class PlainLabelGuard : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto *label = qobject_cast<QLabel *>(watched))
                if (!label->property(kRichProperty).toBool())
                    label->setTextFormat(Qt::PlainText);
        return false;
    }
};

} // namespace

void KeepLabelsPlain(QCoreApplication &app)
{
    static PlainLabelGuard *guard = nullptr;
    if (guard)
        return;
    guard = new PlainLabelGuard;
    guard->setParent(&app);
    app.installEventFilter(guard);
}

void AllowRichText(QLabel *label)
{
    label->setProperty(kRichProperty, true);
    label->setTextFormat(Qt::RichText);
}
