#pragma once

#include <QString>

// The sending side of a channel, implemented by the server's channels. Long
// name lists leave the engine through it in pieces while they are built.
class ChannelSink
{
public:
    virtual ~ChannelSink() = default;
    // Sends text on channel ch; a closed channel drops it silently.
    virtual void SendToChannel(int ch, const QString &text) = 0;
};
