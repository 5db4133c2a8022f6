#include "BarCodeMaker.h"

#include "BarCodeCtrl.h"
#include "Code39.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace {
// The canvas is 100 twips taller than the barcode, the window 20 twips wider
// and taller than the canvas (15 twips a pixel).
constexpr int kCanvasExtra = 7;
constexpr int kWindowExtra = 1;
}

BarCodeMaker::BarCodeMaker(const QString &outputFolder, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_barCode(new QLineEdit(this))
    , m_picture1(new QLabel(this))
    , m_barCodeCtrl1(new BarCodeCtrl(m_picture1))
    , m_outputFolder(outputFolder)
{
    setObjectName(QStringLiteral("BarCodeMaker"));
    setWindowTitle(QStringLiteral("BarCodeMaker"));
    m_barCode->setObjectName(QStringLiteral("BarCode"));
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture1->setAutoFillBackground(true);
    QPalette paper = m_picture1->palette();
    paper.setColor(QPalette::Window, Qt::white);
    m_picture1->setPalette(paper);
    m_picture1->move(0, 0);
    m_barCodeCtrl1->move(0, 0);
    // Below the canvas, outside the window: the box drives the window, it is
    // not for typing.
    m_barCode->hide();
    connect(m_barCode, &QLineEdit::textChanged, this, &BarCodeMaker::BarCode_Change);
}

bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
            return false;
    return true;
}

QString BarCodeMaker::outputFile(const QString &tag) const
{
    // Tags are built from employee numbers; a number must not choose the
    // folder, nor be written under another name than the one the operator
    // is told of.
    if (!IsPlainFileName(tag))
        return QString();
    return QDir(m_outputFolder).filePath(tag);
}

void BarCodeMaker::BarCode_Change(const QString &text)
{
    if (text.isEmpty())
        return;
    m_fileSaved = false;
    m_refusal.clear();
    if (const QString refused = Code39::uncarried(text); !refused.isEmpty())
        m_refusal = QStringLiteral("条码不能表示这些字符：") + refused;
    else if (!m_tag.isEmpty() && !IsPlainFileName(m_tag))
        m_refusal = QStringLiteral("编号不能用作文件名：") + m_tag;
    if (!m_refusal.isEmpty()) {
        m_picture1->clear();
        m_barCode->clear();
        return;
    }
    m_barCodeCtrl1->setText(text);
    m_picture1->clear();
    const QSize code = m_barCodeCtrl1->size();
    m_picture1->resize(code.width(), code.height() + kCanvasExtra);
    resize(code.width() + kWindowExtra, code.height() + kCanvasExtra + kWindowExtra);
    m_barCodeCtrl1->update();
    QCoreApplication::processEvents();

    const QImage drawn = CopyToClipboard(m_picture1);
    m_picture1->setPixmap(QPixmap::fromImage(drawn));
    if (!m_tag.isEmpty())
        SavePic(m_tag);
    m_barCode->clear();
}

QString BarCodeMaker::resultMessage(const QString &number) const
{
    const QString file = number + QStringLiteral(".BMP");
    if (!m_refusal.isEmpty())
        return QStringLiteral("编号") + number + QStringLiteral("不能生成条码，") + m_refusal;
    if (!m_fileSaved)
        return QStringLiteral("条码文件") + file + QStringLiteral("保存失败");
    return QStringLiteral("已生成名为") + file + QStringLiteral("的条码文件") +
           QStringLiteral("，请最好选用激光打印机打印！");
}

QImage BarCodeMaker::CopyToClipboard(QWidget *p)
{
    const QImage image = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image);
    return image;
}

void BarCodeMaker::SavePic(const QString &file)
{
    const QString path = outputFile(file);
    if (path.isEmpty())
        return;
    // No message here; a caller that tells the operator the file was made can
    // ask fileSaved() first.
    m_fileSaved = m_picture1->pixmap().toImage().save(path, "BMP");
}

QString WriteEmployeeBarcode(const QString &number, QWidget *owner, bool *saved)
{
    const QString folder = QDir::currentPath();
    const QString name = number + QStringLiteral(".BMP");
    BarCodeMaker maker(folder, owner);
    maker.setWindowFlag(Qt::Tool);
    maker.setTag(name);
    maker.show();
    maker.BarCode()->setText(u'*' + number + u'*');
    maker.hide();
    if (saved)
        *saved = maker.fileSaved();
    if (!maker.refusal().isEmpty())
        return maker.resultMessage(number);
    if (!maker.fileSaved())
        return QStringLiteral("条码文件") + name + QStringLiteral("无法写入文件夹") + QDir::toNativeSeparators(folder)
            + QStringLiteral("！");
    return QStringLiteral("已生成名为") + name + QStringLiteral("的条码文件（在文件夹")
        + QDir::toNativeSeparators(folder) + QStringLiteral("中），请最好选用激光打印机打印！");
}
