#pragma once

#include <QString>

class SettingsAccess;

// Columns of the device table `DevGrid`; rows 1 to 10 are the devices.
namespace DevCol {
inline constexpr int Number = 0;   // 序号
inline constexpr int Place = 1;    // 位置
inline constexpr int Status = 2;   // 状态
inline constexpr int Received = 3; // 接受数据
inline constexpr int Sent = 4;     // 发送数据
inline constexpr int Port = 5;     // 端口
inline constexpr int Params = 6;   // 参数
inline constexpr int Remark = 7;   // 功能说明
inline constexpr int Lock = 8;     // 控制门锁
inline constexpr int Output1 = 9;  // 输出设备1 (RTS)
inline constexpr int Mode1 = 10;   // 控制方式1
inline constexpr int Delay1 = 11;  // 开锁延时1
inline constexpr int Output2 = 12; // 输出设备2 (DTR)
inline constexpr int Mode2 = 13;   // 控制方式2
inline constexpr int Delay2 = 14;  // 开锁延时2
inline constexpr int Device = 15;  // 设备路径: the device the row's COMn opens
} // namespace DevCol

inline constexpr int kFirstDevice = 1;
inline constexpr int kLastDevice = 10;

inline const QString kPortOpen = QStringLiteral("端口打开");
inline const QString kPortFailed = QStringLiteral("端口打开失败");

// Output k (1 or 2) of a device row: its name, mode and countdown columns.
inline int OutputNameCol(int k) { return k == 1 ? DevCol::Output1 : DevCol::Output2; }
inline int OutputModeCol(int k) { return k == 1 ? DevCol::Mode1 : DevCol::Mode2; }
inline int OutputDelayCol(int k) { return k == 1 ? DevCol::Delay1 : DevCol::Delay2; }

// The first output, rows before outputs and output 1 before output 2, whose
// name equals `name`: its row and output number, or row 0 when none has it.
struct OutputRef
{
    int row = 0;
    int output = 0;
    bool found() const { return row > 0; }
};
OutputRef FindOutput(const SettingsAccess &table, const QString &name);
// Whether the port of device row `row` is open: the driver opened it for a
// row naming the same 端口 (the outputs of a second row on one port drive
// through the first row's control). A countdown written to an output whose
// port is not open would log an opening of a door that stays shut.
bool OutputPortOpen(const SettingsAccess &table, int row);
// What the console and the list of openings say of such an output.
inline const QString kPortNotOpen = QStringLiteral("端口没有打开");

// The whole number after "COM" in a 端口 text ("com2" gives 2); 0 when there
// is none ("COMX").
int ComPortNumber(const QString &portText);
// The device "COMn" opens: the 设备路径 of the first row naming that port
// with one (a USB adapter, /dev/ttyUSB0), else the system's n-th serial line.
QString SerialDeviceFor(const SettingsAccess &table, int portNumber);
