#pragma once

#include <QString>

#include <array>
#include <functional>

// One reply as the request/response core sees it. `arrived` tells a reply
// with an empty body (an unknown command gets the bare frame) from no reply,
// so the caller need not wait out the time-out for it.
struct ResponseEntry
{
    QString text;
    bool arrived = false;
};

// Indexed by command serial; entry 256 is never used.
using ResponseArray = std::array<ResponseEntry, 257>;

// The slots into which the connection files the server's text as it arrives,
// cut at every reply header "<CmdID:". Complete replies are joined from here
// into the response table by their serial.
class ReceiveRing
{
public:
    static constexpr int kSlots = 257;     // 0..255 in use; 256 never written
    static constexpr int kUsedSlots = 256;
    // A slot stops taking continuation text past this, so a long reply spreads
    // over several slots and is joined once.
    static constexpr int kSlotFill = 20000;
    static constexpr int kHeaderLength = 11; // "<CmdID:" three digits ">"

    // Files one arrival's decoded text. A serial tag cut at the end of the
    // arrival is held back and put in front of the next one, so the header or
    // closing tag of a reply is never split between two slots.
    void file(const QString &text);

    // Moves every complete reply into `table`; `yield` runs after each slot
    // that held text.
    void join(ResponseArray &table, const std::function<void()> &yield);

    const QString &slot(int i) const { return m_slots[i]; }
    int current() const { return m_current; }
    const QString &heldBack() const { return m_held; }
    // A new connection continues no tag of the old one.
    void forgetHeldBack() { m_held.clear(); }
    void clear();

private:
    std::array<QString, kSlots> m_slots;
    int m_current = 0;
    QString m_held;
};

// True when `tail` is the beginning of "<CmdID:nnn>" or "</CmdID:nnn>" without
// its closing ">", i.e. a serial tag whose rest is still on the way.
bool IsCutSerialTag(QStringView tail);
