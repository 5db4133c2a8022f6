#pragma once

#include "TagText.h"

#include <QString>

class ChannelHub;

// Small pieces every data command handler uses.

// A status line of the channel: the operator's login name, then the text.
void CommandStatus(ChannelHub &hub, int ch, const QString &text);

// Sends a StatusReply and writes its status line.
void Answer(ChannelHub &hub, int ch, bool success, const QString &message, const QString &status);

// Sends a handler's reply text and writes failStatus when it holds an error,
// else okStatus.
void SendAndLog(ChannelHub &hub, int ch, const QString &reply, const QString &failStatus,
                const QString &okStatus);

// The request's argument: the value of the first element of that tag.
QString Arg(const QString &msg, const QString &tag);

// Waits for the closing tag of a long value. False only when the value was
// begun and never closed: such a request is refused, since reading it as an
// empty value would remove the record it names. A value whose tag is absent
// altogether is an empty argument, as for every other argument.
bool LongValueComplete(ChannelHub &hub, int ch, QString &msg, const QString &tag);

// The "库说明" block of a new database file, with the initial text as its
// fifth line when one is given.
QString DatabaseHeader(const QString &creator, const QString *initialText);

// "<name>" + value + "</name>".
QString Element(const QString &name, const QString &value);
