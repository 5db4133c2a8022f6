#include "PrtSet.h"

#include "Numbers.h"
#include "PrintReplay.h"
#include "PrtPrev.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

PrtSet *g_dialog = nullptr;

// Places are given in twips, 15 to the pixel.
QRect place(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, std::max(1, width / 15), std::max(1, height / 15));
}

int pageOf(const QComboBox *box)
{
    return int(RoundHalfEven(NumberValue(box->currentText())));
}

QPixmap printerPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 2.5, 15, 10));
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(2.5, 11.5, 27, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 19.5, 15, 10));
    p.fillRect(QRectF(24, 14, 3, 2), Qt::darkGreen);
    return pm;
}

} // namespace

PrtSet *PrtSet::instance()
{
    if (!g_dialog)
        g_dialog = new PrtSet;
    return g_dialog;
}

PrtSet *PrtSet::existing()
{
    return g_dialog;
}

void PrtSet::unload()
{
    PrtSet *d = g_dialog;
    if (!d)
        return;
    PrintAbort = true;
    g_dialog = nullptr;
    d->hide();
    d->done(QDialog::Rejected);
    d->deleteLater();
}

PrtSet::PrtSet(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("打印机参数设定"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(place(0, 0, 4395, 2685).size());
    QFont labelFont(QStringLiteral("黑体"));
    labelFont.setPointSizeF(10.5);

    auto label = [&](const QString &text, QRect r) {
        auto *l = new QLabel(text, this);
        l->setFont(labelFont);
        l->setGeometry(r.adjusted(0, -2, 0, 4));
        return l;
    };
    auto line = [&](int y) {
        auto *f = new QFrame(this);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        f->setGeometry(0, y / 15 - 1, 4410 / 15, 3);
    };
    label(QStringLiteral("总计可打印页数："), place(1575, 165, 1680, 210));
    m_tPag = new QLineEdit(this);
    m_tPag->setObjectName(QStringLiteral("tPag"));
    m_tPag->setReadOnly(true);
    m_tPag->setGeometry(place(3312, 135, 768, 315));
    line(480);
    auto *cmd4 = new QPushButton(QStringLiteral("只选择当前预览页"), this);
    cmd4->setToolTip(QStringLiteral("select activee (viewed) page"));
    cmd4->setGeometry(place(2025, 585, 2130, 375));
    label(QStringLiteral("起始页码："), place(2145, 1170, 1050, 210));
    m_sPag = new QComboBox(this);
    m_sPag->setObjectName(QStringLiteral("sPag"));
    m_sPag->setEditable(true);
    m_sPag->setGeometry(place(3312, 1110, 768, 330));
    label(QStringLiteral("结束页码："), place(2145, 1545, 1050, 210));
    m_ePag = new QComboBox(this);
    m_ePag->setObjectName(QStringLiteral("ePag"));
    m_ePag->setEditable(true);
    m_ePag->setGeometry(place(3312, 1470, 768, 330));
    line(1845);
    auto *cmd1 = new QPushButton(QStringLiteral("开始打印"), this);
    cmd1->setObjectName(QStringLiteral("Command1"));
    cmd1->setToolTip(QStringLiteral("print"));
    cmd1->setGeometry(place(765, 1980, 1320, 375));
    auto *cmd3 = new QPushButton(QStringLiteral("打印机设定"), this);
    cmd3->setToolTip(QStringLiteral("select printer"));
    cmd3->setGeometry(place(2520, 1980, 1320, 375));
    m_tBar = new QFrame(this);
    m_tBar->setFrameShape(QFrame::Box);
    m_tBar->setGeometry(place(0, 2475, 4425, 150));
    m_pBar = new QFrame(this);
    m_pBar->setAutoFillBackground(true);
    QPalette pal = m_pBar->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    m_pBar->setPalette(pal);
    m_pBar->setGeometry(place(0, 2520, 4425, 75));
    auto *picture = new QLabel(this);
    picture->setPixmap(printerPicture());
    picture->setGeometry(place(720, 900, 480, 480));

    // Load: the lists follow the preview's page list at this moment.
    const int pages = PrtPrev::existing() ? PrtPrev::existing()->ePag()->count() : 0;
    m_tPag->setText(QString::number(pages));
    for (int i = 1; i <= pages; ++i) {
        m_sPag->addItem(QString::number(i));
        m_ePag->addItem(QString::number(i));
    }
    m_sPag->setCurrentIndex(pages > 0 ? 0 : -1);
    m_ePag->setCurrentIndex(pages > 0 ? pages - 1 : -1);

    connect(m_sPag, &QComboBox::activated, this, &PrtSet::rangeCheck);
    connect(m_sPag, &QComboBox::editTextChanged, this, &PrtSet::rangeCheck);
    connect(m_ePag, &QComboBox::activated, this, &PrtSet::rangeCheck);
    connect(cmd1, &QPushButton::clicked, this, &PrtSet::Command1_Click);
    connect(cmd3, &QPushButton::clicked, this, &PrtSet::Command3_Click);
    connect(cmd4, &QPushButton::clicked, this, &PrtSet::Command4_Click);
}

PrtSet::~PrtSet()
{
    if (g_dialog == this)
        g_dialog = nullptr;
}

QString PrtSet::total() const
{
    return m_tPag->text();
}

void PrtSet::rangeCheck()
{
    const int start = pageOf(m_sPag);
    const int end = pageOf(m_ePag);
    if (end < start)
        m_ePag->setCurrentIndex(m_sPag->currentIndex());
}

void PrtSet::Command4_Click()
{
    PrtPrev *prev = PrtPrev::existing();
    const int shown = prev ? prev->ePag()->currentIndex() : -1;
    m_sPag->setCurrentIndex(shown);
    rangeCheck();
    m_ePag->setCurrentIndex(shown);
    rangeCheck();
}

void PrtSet::Command3_Click()
{
    PrtPrev::PrinterSetup(this);
}

void PrtSet::Command1_Click()
{
    const int start = pageOf(m_sPag);
    const int end = pageOf(m_ePag);
    if (end < start)
        return;
    PrintAbort = false;
    PrintPages(start, end);
}

void PrtSet::setProgress(double fraction)
{
    m_pBar->resize(int(std::lround(m_tBar->width() * fraction)), m_pBar->height());
}

int PrtSet::progressWidth() const
{
    return m_pBar->width();
}

int PrtSet::trackWidth() const
{
    return m_tBar->width();
}

void PrtSet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PrtSet::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    unload();
}

void PrtSet::reject()
{
    unload();
}
