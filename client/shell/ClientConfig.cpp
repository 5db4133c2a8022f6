#include "ClientConfig.h"

#include "ClientTagText.h"
#include "GbkCodec.h"
#include "LoginDigest.h"
#include "Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Stand-ins for the limits when the file sets nonsense: too few departments
// would make every department list useless.
constexpr int kDeptMaxFloor = 10;
const QString kDeptMaxDefault = QStringLiteral("100");
const QString kEmplMaxDefault = QStringLiteral("1000");

QList<SettingDef> buildDefs()
{
    using K = SettingKind;
    return {
        {u"ServerIP"_qs, u"IP地址"_qs, K::Text, u"127.0.0.1"_qs},
        {u"ServerPort"_qs, u"端口号"_qs, K::Port, QString::number(kDefaultServerPort)},
        {u"XtsjLj"_qs, u"系统数据文件夹"_qs, K::Text, u"tessel\\"_qs},
        {u"GzrDB"_qs, u"工作日数据库"_qs, K::Text, u"gzrdy.qex"_qs},
        {u"KqxxPath"_qs, u"考勤信息文件夹"_qs, K::Text, u"kqxx\\"_qs},
        {u"KqtjLj"_qs, u"考勤结果文件夹"_qs, K::Text, u"kqtj\\"_qs},
        {u"KqzpPath"_qs, u"考勤照片文件夹"_qs, K::Text, u"kqzp\\"_qs},
        {u"YgxxPath"_qs, u"员工信息文件夹"_qs, K::Text, u"Ygxx\\"_qs},
        {u"KqCg"_qs, u"考勤成功通知音"_qs, K::Text, u"Wave\\成功.wav"_qs},
        {u"KqSb"_qs, u"考勤失败通知音"_qs, K::Text, u"Wave\\失败.wav"_qs},
        {u"YgJmxx"_qs, u"员工简明信息数据库"_qs, K::Text, u"YgJmxx.qex"_qs},
        {u"YgJmxxLs"_qs, u"员工简明信息数据库历史"_qs, K::Text, u"YgJmxxLs.qex"_qs},
        {u"Ygxx"_qs, u"员工信息数据库"_qs, K::Text, u"Ygxx.QEX"_qs},
        {u"YgxxLs"_qs, u"员工信息数据库历史"_qs, K::Text, u"YgxxLs.QEX"_qs},
        {u"YgZp"_qs, u"员工照片文件夹"_qs, K::Text, u"ygzp\\"_qs},
        {u"Mgzp"_qs, u"门岗照片文件夹"_qs, K::Text, u"mgzp\\"_qs},
        {u"DogFile"_qs, u"门岗报警通知音"_qs, K::Text, u"Wave\\狗叫.wav"_qs},
        {u"DeptMax"_qs, u"最多部门数"_qs, K::WholeNumber, kDeptMaxDefault},
        {u"EmplMax"_qs, u"单部门员工最大数"_qs, K::WholeNumber, kEmplMaxDefault},
        {u"KqQdSx"_qs, u"考勤清单实时更新"_qs, K::BoxState, u"1"_qs},
        {u"ErrPause"_qs, u"考勤错误暂停"_qs, K::BoxState, u"1"_qs},
        {u"Yhdwmc"_qs, u"用户单位名称"_qs, K::Text, QString()},
        {u"LockDly"_qs, u"开锁延时"_qs, K::Number, u"20"_qs},
        {u"ServerID"_qs, QString(), K::Text, QString::fromUtf16(kDefaultProdId)},
        {u"Syslog"_qs, QString(), K::Text, u"KqLogRec\\"_qs},
        {u"XtgsLj"_qs, QString(), K::Text, u"format\\"_qs},
        {u"Flmcxx"_qs, QString(), K::Text, u"Flmcxx.qex"_qs},
        {u"Ygsr"_qs, QString(), K::Text, u"Wave\\生日歌.mid"_qs},
    };
}

// A number written in full: blanks around it allowed, nothing else. The
// writer leaves a key alone when its text is not such a number.
bool strictNumber(const QString &text, double &out)
{
    const QString t = text.trimmed();
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

QString plainNumber(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 9e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

// The file form of a number: a blank in place of the sign when not negative.
QString fileNumber(double v)
{
    const QString n = plainNumber(v);
    return v < 0 ? n : u' ' + n;
}

QString readValue(const SettingDef &def, const QString &found, const QString &current)
{
    switch (def.kind) {
    case SettingKind::Text:
        return found;
    case SettingKind::WholeNumber: {
        const QString n = WholeNumberText(found, -32768, 32767);
        return n.isEmpty() ? current : n;
    }
    case SettingKind::Port: {
        const QString n = WholeNumberText(found, 1, 65535);
        return n.isEmpty() ? current : n;
    }
    case SettingKind::Number:
        return LeadingNumberText(found);
    case SettingKind::BoxState: {
        const qint64 s = RoundHalfEven(NumberValue(found));
        return (s >= 0 && s <= 2) ? QString::number(s) : current;
    }
    }
    return current;
}

// The value the writer merges for a setting; false leaves the key as it is.
bool writtenValue(const SettingDef &def, const QString &text, QString &out)
{
    switch (def.kind) {
    case SettingKind::Text:
        out = text;
        return true;
    case SettingKind::WholeNumber:
    case SettingKind::Port:
    case SettingKind::Number:
    case SettingKind::BoxState: {
        double v = 0;
        if (!strictNumber(text, v))
            return false;
        out = fileNumber(def.kind == SettingKind::Number ? v : double(RoundHalfEven(v)));
        return true;
    }
    }
    return false;
}

QString debugValue(const QString &joined, const QString &key)
{
    return WholeNumberText(ClientGetTagValue(joined, key), -32768, 32767);
}

QStringList splitLines(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("\r\n|\r|\n"));
    return text.split(re);
}

bool readFileText(const QString &path, QString &out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    out = GbkCodec::decode(bytes);
    return true;
}

} // namespace

const QList<SettingDef> &SettingDefs()
{
    static const QList<SettingDef> defs = buildDefs();
    return defs;
}

const SettingDef *FindSetting(const QString &control)
{
    for (const SettingDef &d : SettingDefs())
        if (d.control == control)
            return &d;
    return nullptr;
}

QStringList DeviceGridHeaders()
{
    return {u"序号"_qs,     u"位置"_qs,     u"状态"_qs,      u"接受数据"_qs, u"发送数据"_qs,
            u"端口"_qs,     u"参数"_qs,     u"功能说明"_qs,  u"控制门锁"_qs, u"输出设备1"_qs,
            u"控制方式1"_qs, u"开锁延时1"_qs, u"输出设备2"_qs, u"控制方式2"_qs, u"开锁延时2"_qs,
            u"设备路径"_qs};
}

bool IsDeviceStateColumn(int col)
{
    return col >= 2 && col <= 4;
}

QString DeviceCellKey(int row, int col)
{
    return DeviceGridHeaders().value(col) + QString::number(row, 16).toUpper();
}

QString WholeNumberText(const QString &value, qint64 min, qint64 max)
{
    double v = 0;
    if (!strictNumber(value, v))
        return {};
    const qint64 n = RoundHalfEven(v);
    if (n < min || n > max)
        return {};
    return QString::number(n);
}

QString LeadingNumberText(const QString &value)
{
    return plainNumber(NumberValue(value));
}

void ApplyDefaults(SettingsAccess &store)
{
    for (const SettingDef &d : SettingDefs())
        store.setValue(d.control, d.defaultValue);
}

void ApplyLowerLimits(SettingsAccess &store)
{
    if (NumberValue(store.value(u"DeptMax"_qs)) < kDeptMaxFloor)
        store.setValue(u"DeptMax"_qs, kDeptMaxDefault);
    if (NumberValue(store.value(u"EmplMax"_qs)) < 0)
        store.setValue(u"EmplMax"_qs, kEmplMaxDefault);
}

DebugSwitches ReadConfigText(SettingsAccess &store, const QString &joined)
{
    for (const SettingDef &d : SettingDefs()) {
        if (d.key.isEmpty())
            continue;
        const QString found = ClientGetTagValue(joined, d.key);
        if (!found.isEmpty())
            store.setValue(d.control, readValue(d, found, store.value(d.control)));
    }
    // Every row the file holds: a row whose place was cleared keeps the rows
    // below it, which the save wrote beside it.
    for (int row = 1; row < kDeviceRows; ++row)
        for (int col = 1; col < kDeviceCols; ++col)
            store.setDeviceCell(row, col,
                                IsDeviceStateColumn(col) ? QString()
                                                         : ClientGetTagValue(joined, DeviceCellKey(row, col)));
    ApplyLowerLimits(store);
    DebugSwitches sw;
    sw.debugMode = debugValue(joined, u"调试方式"_qs).toInt();
    sw.debugTrace = debugValue(joined, u"调试跟踪"_qs).toInt();
    return sw;
}

DebugSwitches LoadClientConfig(SettingsAccess &store, const QString &cfgFile)
{
    ApplyDefaults(store);
    QString text;
    if (!QFileInfo(cfgFile).isFile() || !readFileText(cfgFile, text)) {
        ApplyLowerLimits(store);
        return {};
    }
    QString joined = text;
    joined.remove(u'\r');
    joined.remove(u'\n');
    return ReadConfigText(store, joined);
}

QString ConfigTextToSave(const SettingsAccess &store, const QString &oldFileText)
{
    QString text;
    for (const QString &line : splitLines(oldFileText))
        if (!line.isEmpty())
            text += line + kCrLf;

    auto merge = [&](const SettingDef &d) {
        QString v;
        if (writtenValue(d, store.value(d.control), v))
            text = ClientSetTagValue(text, d.key, v);
    };
    for (const SettingDef &d : SettingDefs()) {
        if (d.key.isEmpty())
            continue;
        if (d.control == u"LockDly") {
            // The device table sits between the organisation name and the
            // unlock delay in the file.
            for (int row = 1; row < kDeviceRows; ++row)
                for (int col = 1; col < kDeviceCols; ++col)
                    if (!IsDeviceStateColumn(col))
                        text = ClientSetTagValue(text, DeviceCellKey(row, col), store.deviceCell(row, col));
        }
        merge(d);
    }
    return text + kCrLf;
}

bool SaveClientConfig(const SettingsAccess &store, const QString &cfgFileIn)
{
    const QString cfgFile = cfgFileIn.isEmpty() ? u"ZuvUdo.Cfg"_qs : cfgFileIn;
    QString old;
    if (QFileInfo(cfgFile).isFile() && !readFileText(cfgFile, old))
        old.clear();
    const QByteArray bytes = GbkCodec::encode(ConfigTextToSave(store, old));
    QSaveFile f(cfgFile);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
