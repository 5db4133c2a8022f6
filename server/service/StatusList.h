#pragma once

#include <QFile>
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

// A channel's daily log file LOG.REC/NN/yyMMdd.log below the working folder.
// The file stays open between lines and its folder is made when a day's file
// is opened: opening, making the folder and closing per line cost a busy
// server a third of its time. Each line is written unbuffered, so it is in
// the file when append returns. Any failure is passed over.
class ChannelLog
{
public:
    void setChannel(int ch) { m_ch = ch; }
    void append(const QString &line);
    void close();
    // Called about once a second: a file removed from its folder is let go,
    // and a failed open is tried again, at the next line.
    void check();

private:
    int m_ch = 0;
    QString m_day; // yyMMdd of the open file
    QFile m_file;
    bool m_failed = false;
};

// The folder of the channel logs below the working folder.
inline constexpr char16_t kChannelLogFolder[] = u"LOG.REC";
