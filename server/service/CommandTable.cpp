#include "CommandTable.h"

#include "CommandHandlers.h"
#include "DataCommands.h"

#include <iterator>

namespace {

// The 28 command words of the protocol.
const ServerCommand kCommands[] = {
    {1, u"用户清单", proc_cmd1},
    {2, u"登录", proc_cmd2},
    {3, u"注销", proc_cmd3},
    {4, u"创建数据库", proc_cmd4},
    {5, u"删除数据库", proc_cmd5},
    {6, u"创建项目", proc_cmd6},
    {7, u"删除项目", proc_cmd7},
    {8, u"项目清单", proc_cmd8},
    {9, u"创建记录", proc_cmd9},
    {10, u"记录清单", proc_cmd10},
    {11, u"读取记录", proc_cmd11},
    {12, u"修改记录", proc_cmd12},
    {13, u"删除记录", proc_cmd13},
    {14, u"查找记录", proc_cmd14},
    {15, u"检查数据库", proc_cmd15},
    {16, u"字段查找", proc_cmd16},
    {17, u"缓冲读取记录", proc_cmd17},
    {18, u"数据库清单", proc_cmd18},
    {19, u"读取时间", proc_cmd19},
    {20, u"读取日期", proc_cmd20},
    {21, u"下载文件", proc_cmd21},
    {22, u"上传文件", proc_cmd22},
    {23, u"访客IP地址", proc_cmd23},
    {24, u"获取用户文件名", proc_cmd24},
    {25, u"替换记录", proc_cmd25},
    {26, u"文件换名", proc_cmd26},
    {27, u"数据准备", proc_cmd27},
    {28, u"文件复制", proc_cmd28},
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

QString CommandErrorText(const QString &word)
{
    struct Row
    {
        const char16_t *word;
        const char16_t *error;
    };
    // Commands without an error of their own take the engine's general one.
    static const Row kErrors[] = {
        {u"用户清单", u"数据库操作错误"},
        {u"登录", u"用户名错误！"},
        {u"注销", u"数据库操作错误"},
        {u"创建数据库", u"数据库文件名非法！"},
        {u"删除数据库", u"数据库文件名非法！"},
        {u"创建项目", u"数据库写入错误！"},
        {u"删除项目", u"数据库读入错误！"},
        {u"项目清单", u"数据库操作错误"},
        {u"创建记录", u"记录增加错误！"},
        {u"记录清单", u"数据库操作错误"},
        {u"读取记录", u"数据库操作错误"},
        {u"修改记录", u"记录保存错误！"},
        {u"删除记录", u"记录设定错误！"},
        {u"查找记录", u"记录查找错误！"},
        {u"检查数据库", u"数据库访问异常错误！"},
        {u"字段查找", u"记录查找错误！"},
        {u"缓冲读取记录", u"数据库操作错误"},
        {u"数据库清单", u"操作错误"},
        {u"读取时间", u"数据库操作错误"},
        {u"读取日期", u"数据库操作错误"},
        {u"下载文件", u"访问错误"},
        {u"上传文件", u"上传错误"},
        {u"访客IP地址", u"数据库操作错误"},
        {u"获取用户文件名", u"数据库操作错误"},
        {u"替换记录", u"记录保存错误！"},
        {u"文件换名", u"换名失败！"},
        {u"数据准备", u"数据库操作错误"},
        {u"文件复制", u"复制失败！"},
    };
    for (const Row &r : kErrors)
        if (word == QStringView(r.word))
            return QString::fromUtf16(r.error);
    return {};
}
