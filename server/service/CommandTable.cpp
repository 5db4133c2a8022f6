#include "CommandTable.h"

#include "CommandHandlers.h"

#include <iterator>

namespace {

// The 28 command words of the protocol. Rows 4 to 28 wait for their
// handlers; until then their words get the empty frame of an unknown word.
const ServerCommand kCommands[] = {
    {1, u"用户清单", proc_cmd1},
    {2, u"登录", proc_cmd2},
    {3, u"注销", proc_cmd3},
    {4, u"创建数据库", nullptr},
    {5, u"删除数据库", nullptr},
    {6, u"创建项目", nullptr},
    {7, u"删除项目", nullptr},
    {8, u"项目清单", nullptr},
    {9, u"创建记录", nullptr},
    {10, u"记录清单", nullptr},
    {11, u"读取记录", nullptr},
    {12, u"修改记录", nullptr},
    {13, u"删除记录", nullptr},
    {14, u"查找记录", nullptr},
    {15, u"检查数据库", nullptr},
    {16, u"字段查找", nullptr},
    {17, u"缓冲读取记录", nullptr},
    {18, u"数据库清单", nullptr},
    {19, u"读取时间", nullptr},
    {20, u"读取日期", nullptr},
    {21, u"下载文件", nullptr},
    {22, u"上传文件", nullptr},
    {23, u"访客IP地址", nullptr},
    {24, u"获取用户文件名", nullptr},
    {25, u"替换记录", nullptr},
    {26, u"文件换名", nullptr},
    {27, u"数据准备", nullptr},
    {28, u"文件复制", nullptr},
};

} // namespace

CommandHandler FindCommandHandler(const QString &word)
{
    for (const ServerCommand &c : kCommands)
        if (c.handler && word == QStringView(c.word))
            return c.handler;
    return nullptr;
}

const ServerCommand *ServerCommands(int *count)
{
    if (count)
        *count = int(std::size(kCommands));
    return kCommands;
}
