#pragma once

#include <QString>
#include <QStringView>

// What a reply from the request core says about the thing asked for. The
// server answers "not there" for a file, item or record that does not exist
// (and a check of a missing file gives <检查结果>-1</检查结果>); every other
// error reply (a refused login, a right missing, a damaged file, a bad
// request) and the client's own no-connection and time-out texts mean the
// read or write failed. A window that takes a failure for "not there" shows an
// empty list for data that exists, or writes over a record it could not read;
// so every caller that needs to tell them apart asks here.
enum class ReplyKind {
    Ok,      // no error marker: the reply holds what was asked for
    Missing, // the file, item or record is not there, or holds nothing
    Failed,  // any other error: the answer is unknown
};

ReplyKind ClassifyReply(QStringView reply);

// The reply says the file, item or record does not exist or is empty.
inline bool ReplyIsMissing(QStringView reply) { return ClassifyReply(reply) == ReplyKind::Missing; }
// The reply is an error that does not say "not there": the read or write
// failed and its result is unknown.
inline bool ReplyIsFailure(QStringView reply) { return ClassifyReply(reply) == ReplyKind::Failed; }

// The message a window shows once per action when a read failed and neither
// the window nor its procedure names one of its own.
extern const QString kReadFailedNotice;
// Its title in the prompt window.
extern const QString kReadFailedTitle;
