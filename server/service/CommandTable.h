#pragma once

#include <QString>

class ChannelHub;

// A command handler: the channel and the whole request text, which a handler
// that waits for a long value extends in place.
using CommandHandler = void (*)(ChannelHub &hub, int ch, QString &msg);

// One row of the command table: the number that names its handler
// (proc_cmdN), the command word exactly as a client sends it, and the handler;
// a row without a handler is answered like a word that is in no row.
struct ServerCommand
{
    int number;
    const char16_t *word;
    CommandHandler handler;
};

// The handler of a command word (exact match: characters, case and blanks),
// or nullptr when no row with a handler holds the word.
CommandHandler FindCommandHandler(const QString &word);

// Every row of the table, for listings and tests.
const ServerCommand *ServerCommands(int *count);

// The error text a command answers with when its request is refused before
// it runs (a request that is not one command): the text its handler gives
// for a failed write or a missing file. Empty for a word in no row.
QString CommandErrorText(const QString &word);
