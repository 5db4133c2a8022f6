#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

// A loopback relay between a client and a real server that answers chosen
// requests itself with an error reply, as a server with a damaged file, a
// lost login or a refused right does; every other request goes to the server
// and its reply comes back untouched. A test points a window at it and checks
// that the window tells the failure instead of showing "nothing".
class ErrorReplyRelay : public QObject
{
    Q_OBJECT
public:
    // The error text (the body between <ERROR> and </ERROR>) a request gets
    // instead of the server's reply; "" lets it through.
    using Rule = std::function<QString(const QString &request)>;

    explicit ErrorReplyRelay(quint16 serverPort, QObject *parent = nullptr);
    ~ErrorReplyRelay() override;

    // Starts listening on a free loopback port; 0 when that failed.
    quint16 listen();
    quint16 port() const;

    void setRule(Rule rule) { m_rule = std::move(rule); }
    // Answers every request of the command `word` with <ERROR>`error`</ERROR>
    // while `contains` ("" for any) stands in the request.
    void failCommand(const QString &word, const QString &error, const QString &contains = {});
    // Lets every request through again.
    void passAll() { m_rule = {}; }

    // Requests answered by the relay so far, by command word.
    int answered(const QString &word = {}) const;

    // Drops every relayed connection at once (a server that went away).
    void dropAll();

private:
    void accept();

    QTcpServer m_listener;
    quint16 m_serverPort;
    Rule m_rule;
    QHash<QString, int> m_answered;
};
