#pragma once

#include "GbkCodec.h"
#include "PrintJob.h"
#include "Prompt.h"
#include "PrtPrev.h"
#include "PrtSet.h"
#include "WorkFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// Metrics that do not depend on the machine's fonts: every character is one
// em (20 twips a point) wide and 1.25 em high; bold changes nothing.
class FixedMetrics : public PrintMetrics
{
public:
    void setFont(QString &name, float &size, bool) override
    {
        if (!name.isEmpty())
            m_name = name;
        if (size > 0)
            m_size = size;
        name = m_name;
        size = m_size;
    }
    double textWidth(const QString &text) override { return text.size() * m_size * 20.0; }
    double textHeight(const QString &) override { return m_size * 25.0; }

private:
    QString m_name = QStringLiteral("宋体");
    float m_size = 12;
};

// A work folder of the test's own, with fixed metrics installed.
struct PrintFixture
{
    QTemporaryDir dir;
    explicit PrintFixture(bool fixedMetrics = true)
    {
        WorkFolder::setPath(dir.path());
        if (fixedMetrics)
            setPrintMetrics(std::make_unique<FixedMetrics>());
        else
            setPrintMetrics(nullptr);
        printState().headLeft.clear();
        printState().headRight.clear();
        printState().tailLeft.clear();
        printState().tailRight.clear();
    }
    ~PrintFixture() { setPrintMetrics(nullptr); }
};

inline QStringList jobLines()
{
    QFile f(PrintJobPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = GbkCodec::decode(f.readAll());
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

// The lines recorded by f, flushed into the job file.
template<typename F>
QStringList recorded(F f)
{
    const qsizetype before = jobLines().size();
    f();
    PrintCmdOut(QStringLiteral("#bufferfresh"));
    return jobLines().mid(before);
}

inline void writeJob(const QStringList &lines)
{
    QFile f(PrintJobPath());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString &l : lines)
        f.write(GbkCodec::encode(l) + "\r\n");
}

// The text of a PDF as pdftotext gives it; pages are separated by form feeds.
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes the windows an earlier test left and forgets the prompts shown.
inline void resetPrintWindows()
{
    Prompt::clearHistory();
    PrtSet::unload();
    PrtPrev::unload();
    flushDeletes();
}
