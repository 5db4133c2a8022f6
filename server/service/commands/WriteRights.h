#pragma once

#include <QString>
#include <QStringList>

class ChannelHub;

// Write rights by file family. Any peer can speak the protocol, so the server
// does not leave it to the client's menus who writes what: every file the
// client's windows write belongs to a family, named by the client's default
// folder and file names (each a key of Tessel.CFG, ServiceSettings), and a
// family may be written by the holders of the rights of the windows that write
// it, with the commands those windows send. Reads stay open to every
// logged-in operator; rights stop at the family (who may write the employee
// file may write any field of it).
//
// Three kinds of writes stand apart:
// - the device records (punches, unlock records, punch and gate photos) may be
//   added by every logged-in operator, since the punch clock, the lock driver
//   and the gate camera keep running across a change of operator; changing or
//   removing one that exists needs the family's right;
// - 删除数据库, 文件换名 and 文件复制, and every command a family's windows never
//   send there, need 用户管理;
// - a file that matches no family keeps the rule of every logged-in operator,
//   and each such write is named in the channel's status list.
// The operator file keeps its own rule (Rights.h): 用户管理, or the
// operator's own password.

enum class WriteCommand {
    CreateDatabase, // 创建数据库
    DeleteDatabase, // 删除数据库
    CreateItem,     // 创建项目
    DeleteItem,     // 删除项目
    CreateRecord,   // 创建记录
    ModifyRecord,   // 修改记录
    DeleteRecord,   // 删除记录
    ReplaceRecord,  // 替换记录
    Upload,         // 上传文件
    Rename,         // 文件换名 (the target; the source is checked as a delete)
    Copy,           // 文件复制 (the target)
};

// One write as the handler is about to make it; names as the writers take them.
struct WriteAsk
{
    WriteCommand command;
    QString file;
    QString item;
    QString record;
    QString value; // the record's value, or 创建项目's and 创建数据库's initial text
};

struct FileFamily
{
    QString name;            // as the status list names it
    QString pattern;         // the default path, "\"-separated; a folder ends in "\"
    QStringList rights;      // any one of them; empty: every logged-in operator
    QList<WriteCommand> commands;
    // The item whose new records every logged-in operator may add; for the
    // photo folders (addItem "*") a new file.
    QString addItem;
    bool operatorFile = false;
};

// The families with their paths as the settings give them now, most specific
// first (the unlock records inside the punch folder come before it).
QList<FileFamily> FileFamilies(const ChannelHub &hub);
// The family a file belongs to, or nullptr. Names compare without letter case
// and with "/" and "\" alike, as the client's own settings are written.
const FileFamily *FamilyOf(const QList<FileFamily> &families, const QString &file);

// Whether the channel's operator may make the write. A refused write is
// answered with the handler's write-error text and changes nothing.
bool WriteAllowed(ChannelHub &hub, int ch, const WriteAsk &ask);
