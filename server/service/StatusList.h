#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One status list of the server window: the global list or a channel's. Lines
// carry a clock stamp; the oldest line goes once the list holds more than the
// limit, so a server that runs for months keeps its memory flat.
class StatusList : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxLines = 501;
    // Status lines quote what peers send (command words, serials, login
    // names); cut there, 501 lines of near-2M-character texts could hold
    // gigabytes and fill the channel logs.
    static constexpr int kMaxLineLength = 4096;

    explicit StatusList(QObject *parent = nullptr);

    // Adds "stamp text" (cut to kMaxLineLength, marked by "…") and returns
    // the line as it went in.
    QString add(const QString &text);
    const QStringList &lines() const { return m_lines; }
    QString latest() const { return m_latest; }

signals:
    void lineAdded(const QString &line, bool droppedFirst);

private:
    QStringList m_lines;
    QString m_latest;
};

// Appends one status line of a channel to its daily file LOG.REC/NN/yyMMdd.log
// below the working folder. The file is opened and closed per line so a line
// is on disk when the call returns; any failure is passed over.
void AppendChannelLogLine(int ch, const QString &line);

// The folder of the channel logs below the working folder.
inline constexpr char16_t kChannelLogFolder[] = u"LOG.REC";
