#pragma once

#include <QString>

class ChannelHub;

// The command handlers, one source file per group; each is registered by its
// number in CommandTable.cpp.

// The login gate's answer to any command before login.
void proc_cmd0(ChannelHub &hub, int ch, QString &msg);

// Operators and login (LoginCommands.cpp).
void proc_cmd1(ChannelHub &hub, int ch, QString &msg); // 用户清单
void proc_cmd2(ChannelHub &hub, int ch, QString &msg); // 登录
void proc_cmd3(ChannelHub &hub, int ch, QString &msg); // 注销
