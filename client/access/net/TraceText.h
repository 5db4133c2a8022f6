#pragma once

#include <QString>

// Trace boxes keep only their tail, so tracing a long session costs nothing.
constexpr int kTraceKeep = 16384;
// The status history of the connection window: at most this many lines.
constexpr int kStatusHistory = 501;

// The text with the value of every "<密码>" element replaced by asterisks; a
// value whose closing tag is missing is masked to the end. Login digests and
// operator records must never be readable in a trace.
QString MaskSecrets(const QString &text);

// The new text of a trace box: the last kTraceKeep characters of the old text
// followed by the added text, masked together so that a password cut between
// two arrivals is masked too.
QString AppendedTrace(const QString &old, const QString &added);
