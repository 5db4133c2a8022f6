#include "PrintFormatFile.h"

#include <Prompt.h>
#include <ServApiCommands.h>

#include <QComboBox>

namespace {
constexpr int kMostFormats = 100;
const QString kTitle = QStringLiteral("打印格式");
} // namespace

QStringList PrintFormatNames(const QString &file)
{
    QStringList names;
    for (int n = 1; n <= kMostFormats; ++n) {
        const QString name = ApiListItems(file, n);
        if (name.isEmpty())
            break;
        if (name != u"纸张" && name != u"库说明")
            names << name;
    }
    return names;
}

QString ReadPrintFormat(const QString &file, const QString &format, QWidget *owner)
{
    const QString text = ApiReadRecord(file, QString(), format);
    if (!text.isEmpty() && !IsErrorReply(text))
        return text;
    Prompt::show(QStringLiteral("打印格式“%1”无法从打印格式数据库“%2”读取，没有打印！").arg(format, file), kTitle,
                 Prompt::Ok, Prompt::Warning, owner);
    return {};
}

void TellNoPrintFormat(const QString &file, QWidget *owner)
{
    Prompt::show(QStringLiteral("打印格式数据库“%1”中没有可以使用的打印格式，无法打印员工卡片！").arg(file), kTitle,
                 Prompt::Ok, Prompt::Warning, owner);
}

bool OfferPrintFormats(QComboBox &chooser, const QString &file, QWidget *owner)
{
    if (chooser.count() == 0) {
        chooser.addItems(PrintFormatNames(file));
        if (chooser.count() > 0)
            chooser.setCurrentIndex(0);
    }
    if (chooser.count() > 0)
        return true;
    TellNoPrintFormat(file, owner);
    return false;
}
