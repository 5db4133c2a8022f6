#pragma once

#include <QString>

class ChannelHub;

// The handlers of the database, item, record and file commands, registered by
// their numbers in the command table. Each takes the channel and the whole
// request text, which the handlers of long values extend in place.

// Databases and items (DatabaseCommands.cpp).
void proc_cmd4(ChannelHub &hub, int ch, QString &msg);  // 创建数据库
void proc_cmd5(ChannelHub &hub, int ch, QString &msg);  // 删除数据库
void proc_cmd6(ChannelHub &hub, int ch, QString &msg);  // 创建项目
void proc_cmd7(ChannelHub &hub, int ch, QString &msg);  // 删除项目
void proc_cmd8(ChannelHub &hub, int ch, QString &msg);  // 项目清单
void proc_cmd15(ChannelHub &hub, int ch, QString &msg); // 检查数据库
void proc_cmd27(ChannelHub &hub, int ch, QString &msg); // 数据准备

// Records (RecordCommands.cpp).
void proc_cmd9(ChannelHub &hub, int ch, QString &msg);  // 创建记录
void proc_cmd10(ChannelHub &hub, int ch, QString &msg); // 记录清单
void proc_cmd11(ChannelHub &hub, int ch, QString &msg); // 读取记录
void proc_cmd12(ChannelHub &hub, int ch, QString &msg); // 修改记录
void proc_cmd13(ChannelHub &hub, int ch, QString &msg); // 删除记录
void proc_cmd14(ChannelHub &hub, int ch, QString &msg); // 查找记录
void proc_cmd16(ChannelHub &hub, int ch, QString &msg); // 字段查找
void proc_cmd17(ChannelHub &hub, int ch, QString &msg); // 缓冲读取记录
void proc_cmd25(ChannelHub &hub, int ch, QString &msg); // 替换记录

// Files, transfers and server facts (FileCommands.cpp).
void proc_cmd18(ChannelHub &hub, int ch, QString &msg); // 数据库清单
void proc_cmd19(ChannelHub &hub, int ch, QString &msg); // 读取时间
void proc_cmd20(ChannelHub &hub, int ch, QString &msg); // 读取日期
void proc_cmd21(ChannelHub &hub, int ch, QString &msg); // 下载文件
void proc_cmd22(ChannelHub &hub, int ch, QString &msg); // 上传文件
void proc_cmd23(ChannelHub &hub, int ch, QString &msg); // 访客IP地址
void proc_cmd24(ChannelHub &hub, int ch, QString &msg); // 获取用户文件名
void proc_cmd26(ChannelHub &hub, int ch, QString &msg); // 文件换名
void proc_cmd28(ChannelHub &hub, int ch, QString &msg); // 文件复制
