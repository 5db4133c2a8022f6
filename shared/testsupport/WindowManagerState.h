#pragma once

// What the window manager of a desktop run holds about the windows, read
// with xprop as an operator's tools would see it.
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

inline QString XProp(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), args);
    if (!p.waitForFinished(5000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The window WM_TRANSIENT_FOR names for the window `id`, 0 for none.
inline quint64 TransientFor(quint64 id)
{
    const QString out = XProp({QStringLiteral("-id"), QString::number(id), QStringLiteral("WM_TRANSIENT_FOR")});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)")).match(out);
    return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : 0;
}

// The managed windows from bottom to top, as the window manager stacks them.
inline QList<quint64> Stacking()
{
    const QString out = XProp({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<quint64> ids;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(out))
        ids << m.captured(0).toULongLong(nullptr, 16);
    return ids;
}

// The window `upper` is stacked above the window `lower`, both managed.
inline bool StackedAbove(quint64 upper, quint64 lower)
{
    const QList<quint64> s = Stacking();
    return s.contains(lower) && s.indexOf(upper) > s.indexOf(lower);
}

// The shown window `w` names `owner` in WM_TRANSIENT_FOR and, when the
// operator brings the owner to the front, stays above it.
inline bool StaysAboveOwner(QWidget &w, QWidget &owner)
{
    const quint64 id = quint64(w.winId());
    const quint64 ownerId = quint64(owner.window()->winId());
    if (!QTest::qWaitForWindowExposed(&w)
        || !QTest::qWaitFor([&] { return TransientFor(id) == ownerId; }, 5000))
        return false;
    owner.window()->raise();
    owner.window()->activateWindow();
    if (!QTest::qWaitFor([&] { return StackedAbove(id, ownerId); }, 5000))
        return false;
    // Restacked with its owner, not put back under it a moment later.
    QTest::qWait(200);
    return StackedAbove(id, ownerId);
}
