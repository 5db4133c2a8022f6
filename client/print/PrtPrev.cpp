#include "PrtPrev.h"

#include "GbkCodec.h"
#include "Numbers.h"
#include "PrintJob.h"
#include "Prompt.h"
#include "PrtSet.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kButtonRowTwips = 300;
constexpr int kStatusRowTwips = 216;
constexpr int kButtonW = 290, kButtonH = 280;
constexpr int kFitFloor = 100;     // twips left for the page however small the window
constexpr int kResizeFloor = 1000; // below this the layout is left as it was
const QStringList kZooms = {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"),
                            QStringLiteral("100"), QStringLiteral("125"), QStringLiteral("150"),
                            QStringLiteral("175"), QStringLiteral("200"), QStringLiteral("页宽"),
                            QStringLiteral("页高"), QStringLiteral("整页")};

PrtPrev *g_instance = nullptr;
std::function<void(QWidget *)> g_printerSetup;

int px(double twips)
{
    return int(std::lround(twips / kTwipsPerPixel));
}

int tw(int pixels)
{
    return pixels * kTwipsPerPixel;
}

QIcon glyphIcon(int index, QStyle *style)
{
    switch (index) {
    case 0: return style->standardIcon(QStyle::SP_BrowserReload);
    case 5: return style->standardIcon(QStyle::SP_MediaSkipBackward);
    case 6: return style->standardIcon(QStyle::SP_MediaSeekBackward);
    case 7: return style->standardIcon(QStyle::SP_MediaSeekForward);
    case 8: return style->standardIcon(QStyle::SP_MediaSkipForward);
    case 10: return style->standardIcon(QStyle::SP_DialogCloseButton);
    default: break;
    }
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    if (index == 1 || index == 2) { // a magnifier with plus or minus
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
        p.drawLine(QPointF(4, 6), QPointF(8, 6));
        if (index == 1)
            p.drawLine(QPointF(6, 4), QPointF(6, 8));
    } else { // a printer; with a gear mark for the set-up
        p.drawRect(QRectF(4.5, 1.5, 7, 4));
        p.drawRect(QRectF(1.5, 5.5, 13, 6));
        p.fillRect(QRectF(4.5, 9.5, 7, 5), Qt::white);
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        if (index == 4)
            p.fillRect(QRectF(11, 6.5, 3, 2), Qt::darkGreen);
    }
    return QIcon(pm);
}

} // namespace

void PreviewCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!image.isNull())
        p.drawImage(0, 0, image);
}

PrtPrev *PrtPrev::instance()
{
    if (!g_instance)
        g_instance = new PrtPrev;
    return g_instance;
}

PrtPrev *PrtPrev::existing()
{
    return g_instance;
}

void PrtPrev::unload()
{
    PrtPrev *w = g_instance;
    if (!w)
        return;
    g_instance = nullptr;
    w->hide();
    if (w->m_rendering) {
        // The render in progress still draws on this window's canvas.
        w->m_unloadPending = true;
        return;
    }
    w->done(QDialog::Rejected);
    w->deleteLater();
}

void PrtPrev::setBusy(bool busy)
{
    if (PrtPrev *w = g_instance) {
        if (busy)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
}

PrtPrev::PrtPrev(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    QFont own(QStringLiteral("Arial"));
    own.setPointSizeF(7.5);
    setFont(own);

    m_prv = new PreviewCanvas(this);
    m_prv->setObjectName(QStringLiteral("Prv"));
    m_prv->setAutoFillBackground(false);

    m_bBar = new QWidget(this);
    m_bBar->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(m_bBar);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(1);
    const QStringList tips = {QStringLiteral("刷新<CR>"), QStringLiteral("放大(+)"), QStringLiteral("缩小(-)"),
                              QStringLiteral("打印"), QStringLiteral("选择打印机"), QStringLiteral("首页"),
                              QStringLiteral("前一页(PgUp)"), QStringLiteral("下一页(PgDn)"),
                              QStringLiteral("尾页"), QString(), QStringLiteral("关闭")};
    for (int i = 0; i <= 10; ++i) {
        if (i == 9)
            continue;
        auto *b = new QToolButton(m_bBar);
        b->setObjectName(QStringLiteral("Cmd%1").arg(i));
        b->setIcon(glyphIcon(i, style()));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(tips[i]);
        b->setFixedSize(px(kButtonW) + 2, px(kButtonH) + 1);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, i] { Cmd_Click(i); });
        m_cmd[i] = b;
        row->addWidget(b);
        if (i == 2 || i == 4 || i == 8)
            row->addSpacing(6);
    }
    m_zVal = new QComboBox(m_bBar);
    m_zVal->setObjectName(QStringLiteral("zVal"));
    m_zVal->setToolTip(QStringLiteral("缩放比例"));
    m_zVal->addItems(kZooms);
    m_zVal->setCurrentIndex(-1);
    m_ePag = new QComboBox(m_bBar);
    m_ePag->setObjectName(QStringLiteral("ePag"));
    m_ePag->setToolTip(QStringLiteral("页码"));
    m_ePag->setMinimumContentsLength(4);
    row->addWidget(m_zVal);
    row->addWidget(m_ePag);
    row->addStretch();
    connect(m_zVal, &QComboBox::currentIndexChanged, this, [this] { Cmd_Click(0); });
    connect(m_ePag, &QComboBox::currentIndexChanged, this, [this] { Cmd_Click(0); });

    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar->setObjectName(QStringLiteral("hBar"));
    m_vBar->setObjectName(QStringLiteral("vBar"));
    connect(m_hBar, &QScrollBar::valueChanged, this, [this] { placeCanvas(); });
    connect(m_vBar, &QScrollBar::valueChanged, this, [this] { placeCanvas(); });

    m_sBar = new QWidget(this);
    m_sBar->setAutoFillBackground(true);
    auto *status = new QHBoxLayout(m_sBar);
    status->setContentsMargins(4, 0, 4, 0);
    status->setSpacing(4);
    m_aPag = new QLabel(m_sBar);
    m_tPag = new QLabel(m_sBar);
    m_zPag = new QLabel(m_sBar);
    status->addWidget(new QLabel(QStringLiteral("page:"), m_sBar));
    status->addWidget(m_aPag);
    status->addWidget(new QLabel(QStringLiteral("of"), m_sBar));
    status->addWidget(m_tPag);
    status->addWidget(new QLabel(QStringLiteral("zoom:"), m_sBar));
    status->addWidget(m_zPag);
    status->addStretch();

    // Keys reach the window before the focused control.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Load: a window of nine tenths of the screen, centred, the page whole.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(int(screen.width() * 0.9), int(screen.height() * 0.9));
    const int canvasW = tw(width()) - (tw(m_vBar->sizeHint().width()) + 50);
    const int canvasH = tw(height()) - (tw(m_hBar->sizeHint().height()) + btnHeight() + kStatusRowTwips);
    m_bBar->setGeometry(0, 0, width(), px(kButtonRowTwips));
    m_sBar->setGeometry(0, height() - px(kStatusRowTwips), width(), px(kStatusRowTwips));
    m_prv->setGeometry(px(25), px(btnHeight()), px(canvasW), px(canvasH));
    m_vBar->setGeometry(px(25 + canvasW), px(btnHeight()), m_vBar->sizeHint().width(), px(canvasH));
    m_hBar->setGeometry(px(25), px(btnHeight() + canvasH), px(canvasW), m_hBar->sizeHint().height());
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
    m_laidOut = true;
    m_zVal->setCurrentIndex(m_zVal->count() - 1);
}

PrtPrev::~PrtPrev()
{
    if (g_instance == this)
        g_instance = nullptr;
}

int PrtPrev::btnHeight() const
{
    return kButtonH;
}

void PrtPrev::setPrinterSetup(std::function<void(QWidget *)> setup)
{
    g_printerSetup = std::move(setup);
}

void PrtPrev::PrinterSetup(QWidget *parent)
{
    if (g_printerSetup) {
        g_printerSetup(parent);
        return;
    }
    if (Prompt::headless())
        return;
    // What the operator picks there is the current printer of every run.
    QPrintDialog dialog(&currentPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("打印机设定"));
    dialog.exec();
}

void PrtPrev::Cmd_Click(int Index)
{
    auto select = [this](QComboBox *box, int index) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    };
    const int z = m_zVal->currentIndex();
    const int p = m_ePag->currentIndex();
    const int pages = m_ePag->count();
    switch (Index) {
    case 0:
        PreviewShow();
        break;
    case 1:
    case 2: {
        // From a percent, along the list to the nearest entry that shows the
        // page larger (放大) or smaller (缩小) than now. From a fit entry,
        // which stands at the end of the list whatever percent it gives, to
        // the entry nearest in size beyond the current one: the operator
        // asked for a larger or a smaller page, and a step that keeps the
        // size, or none at the list's end, would leave him clicking for nothing.
        const bool larger = Index == 1;
        const long now = std::lround(PreviewZoom());
        const auto beyond = [&](long zoom) { return larger ? zoom > now : zoom < now; };
        const bool fitted = z >= 0 && !kZooms.value(z).front().isDigit();
        const auto zoomAt = [&](int i) {
            select(m_zVal, i);
            return std::lround(PreviewZoom());
        };
        int best = -1;
        if (fitted) {
            long bestZoom = 0;
            for (int i = 0; i < m_zVal->count(); ++i)
                if (const long zoom = zoomAt(i);
                    beyond(zoom) && (best < 0 || (larger ? zoom < bestZoom : zoom > bestZoom))) {
                    best = i;
                    bestZoom = zoom;
                }
        } else {
            const int step = larger ? 1 : -1;
            for (int i = z < 0 ? (larger ? 0 : -1) : z + step; best < 0 && i >= 0 && i < m_zVal->count(); i += step)
                if (beyond(zoomAt(i)))
                    best = i;
        }
        if (best >= 0) {
            select(m_zVal, best);
            PreviewShow();
            return;
        }
        select(m_zVal, z);
        break;
    }
    case 3: {
        PrtSet *dlg = PrtSet::instance();
        dlg->exec();
        break;
    }
    case 4:
        PrinterSetup(this);
        break;
    case 5:
        if (p <= 0)
            return;
        select(m_ePag, 0);
        PreviewShow();
        break;
    case 6:
        if (p <= 0)
            return;
        select(m_ePag, p - 1);
        PreviewShow();
        break;
    case 7:
        if (p >= pages - 1)
            return;
        select(m_ePag, p + 1);
        PreviewShow();
        break;
    case 8:
        if (p >= pages - 1)
            return;
        select(m_ePag, pages - 1);
        PreviewShow();
        break;
    case 10:
        unload();
        break;
    default:
        break;
    }
}

float PrtPrev::PreviewZoom()
{
    const PrintState &st = printState();
    const QString entry = m_zVal->currentText();
    auto fitHeight = [&] {
        int available = tw(m_hBar->y()) - tw(m_prv->y()) - 50;
        available = std::max(available, kFitFloor);
        return float(available) * 100.0f / (st.paperHeight * float(kTwipsPerCm));
    };
    auto fitWidth = [&] {
        int available = tw(m_vBar->x()) - 100;
        available = std::max(available, kFitFloor);
        return float(available) * 100.0f / (st.paperWidth * float(kTwipsPerCm));
    };
    if (entry == u"页高")
        return fitHeight();
    if (entry == u"页宽")
        return fitWidth();
    if (entry == u"整页")
        return std::min(fitHeight(), fitWidth());
    return std::clamp(float(NumberValue(entry)), 25.0f, 200.0f);
}

float PrtPrev::PreviewScale() const
{
    const float scaleHeight = printState().paperHeight * float(kTwipsPerCm);
    return scaleHeight > 0 ? float(tw(m_prv->height())) / scaleHeight : 1.0f;
}

void PrtPrev::clearCanvas()
{
    m_prv->image.fill(Qt::white);
    m_prv->update();
}

void PrtPrev::PreviewShow()
{
    if (m_rendering) {
        // Asked again while a render yields: draw once more when it ends.
        m_renderAgain = true;
        return;
    }
    const PrintState &st = printState();
    const int w = px(st.paperWidth * kTwipsPerCm * PreviewZoom() / 100);
    const int h = px(st.paperHeight * kTwipsPerCm * PreviewZoom() / 100);
    m_prv->resize(std::max(w, 1), std::max(h, 1));
    {
        const QSignalBlocker bh(m_hBar), bv(m_vBar);
        m_hBar->setValue(0);
        m_vBar->setValue(0);
    }
    placeCanvas();
    PreviewPage();
}

void PrtPrev::placeCanvas()
{
    m_prv->move(px(25 - m_hBar->value()), px(btnHeight() + 50 - m_vBar->value()));
    m_bBar->raise();
    m_hBar->raise();
    m_vBar->raise();
    m_sBar->raise();
}

void PrtPrev::fitScrollBar(QScrollBar *bar, int canvasLength, int barLength)
{
    const QSignalBlocker block(bar);
    if (canvasLength > barLength) {
        const int maximum = canvasLength - barLength;
        bar->setRange(0, maximum);
        bar->setSingleStep(20);
        bar->setPageStep(int(std::lround(double(barLength) * maximum / canvasLength)));
    } else {
        bar->setRange(0, 0);
    }
}

void PrtPrev::PreviewPage()
{
    m_rendering = true;
    do {
        m_renderAgain = false;
        ++m_renders;
        int page = 0;
        const int wanted = int(RoundHalfEven(NumberValue(m_ePag->currentText())));
        setBusy(true);
        QImage image(m_prv->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // Every render starts from a clean canvas, so a page looks the same
        // whichever page was shown before it.
        m_canvasState = ReplayCanvasState();
        placeCanvas();
        {
            QPainter painter(&image);
            const PrintState &st = printState();
            painter.scale(image.width() / (st.paperWidth * kTwipsPerCm),
                          image.height() / (st.paperHeight * kTwipsPerCm));
            painter.setRenderHint(QPainter::TextAntialiasing);
            ReplayCanvas canvas{&painter, &m_canvasState, true};
            ReplayPages pages;
            pages.startPage = [&] {
                ++page;
                return true;
            };
            pages.endPage = [&] { return page != wanted; };
            pages.drawing = [&] { return page == wanted; };
            pages.afterCommand = [] { PrintYield(); };
            ReplayJob(PrintJobPath(), canvas, pages);
        }
        m_prv->image = image;
        m_prv->update();
        fitScrollBar(m_hBar, tw(m_prv->width()), tw(m_hBar->width()));
        fitScrollBar(m_vBar, tw(m_prv->height()), tw(m_vBar->height()));
        PrintPageInfo();
        setBusy(false);
    } while (m_renderAgain && !m_unloadPending);
    m_rendering = false;
    if (m_unloadPending) {
        done(QDialog::Rejected);
        deleteLater();
    }
}

void PrtPrev::PrintPageInfo()
{
    m_aPag->setText(m_ePag->currentText());
    m_tPag->setText(QString::number(m_ePag->count()));
    m_zPag->setText(QString::number(std::lround(PreviewZoom())) + u'%');
}

QString PrtPrev::statusText() const
{
    return QStringLiteral("page: %1 of %2 zoom: %3").arg(m_aPag->text(), m_tPag->text(), m_zPag->text());
}

bool PrtPrev::handleKey(int key, Qt::KeyboardModifiers mods)
{
    auto clampTo = [](QScrollBar *bar, int value) {
        bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    };
    switch (key) {
    case Qt::Key_Escape: unload(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (key == Qt::Key_Enter && !(mods & Qt::KeypadModifier))
            return false;
        PreviewShow();
        return true;
    case Qt::Key_Home: m_vBar->setValue(m_vBar->minimum()); return true;
    case Qt::Key_End: m_vBar->setValue(m_vBar->maximum()); return true;
    case Qt::Key_Up: clampTo(m_vBar, m_vBar->value() - m_vBar->pageStep()); return true;
    case Qt::Key_Down: clampTo(m_vBar, m_vBar->value() + m_vBar->pageStep()); return true;
    case Qt::Key_Left: clampTo(m_hBar, m_hBar->value() - m_hBar->pageStep()); return true;
    case Qt::Key_Right: clampTo(m_hBar, m_hBar->value() + m_hBar->pageStep()); return true;
    case Qt::Key_PageUp: Cmd_Click(6); return true;
    case Qt::Key_PageDown: Cmd_Click(7); return true;
    case Qt::Key_Plus:
        if (!(mods & Qt::KeypadModifier))
            return false;
        Cmd_Click(1);
        return true;
    case Qt::Key_Minus:
        if (!(mods & Qt::KeypadModifier))
            return false;
        Cmd_Click(2);
        return true;
    default: return false;
    }
}

bool PrtPrev::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        m_filteredKey = key; // the same event may come back to the window unhandled
        // A key the window acts on is not passed on: a focused page list
        // would otherwise turn one PgDn into two page steps.
        if (handleKey(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PrtPrev::keyPressEvent(QKeyEvent *event)
{
    if (event == m_filteredKey) {
        m_filteredKey = nullptr;
        return;
    }
    if (!handleKey(event->key(), event->modifiers()))
        QDialog::keyPressEvent(event);
}

void PrtPrev::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!m_laidOut)
        return;
    const int cw = tw(width()), ch = tw(height());
    if (cw > kResizeFloor && ch > kResizeFloor) {
        const int vw = tw(m_vBar->width()), hh = tw(m_hBar->height());
        m_bBar->setGeometry(0, 0, width(), px(kButtonRowTwips));
        m_sBar->setGeometry(0, height() - px(kStatusRowTwips), width(), px(kStatusRowTwips));
        m_vBar->setGeometry(px(cw - (vw + 25)), px(btnHeight()), m_vBar->width(),
                            px(ch - (btnHeight() + kStatusRowTwips + hh)));
        m_hBar->setGeometry(px(25), px(ch - (kStatusRowTwips + hh)), px(cw - (vw + 50)), m_hBar->height());
    }
    Cmd_Click(0);
}

void PrtPrev::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    PreviewShow();
}

void PrtPrev::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        PreviewShow();
}

void PrtPrev::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    unload();
}

void PrtPrev::reject()
{
    unload();
}

// ---- counting and opening ----

int PrintPageCount()
{
    // The print dialog's page range was that of the job it was opened for.
    PrtSet::unload();
    PrtPrev *w = PrtPrev::instance();
    QComboBox *list = w->ePag();
    {
        const QSignalBlocker block(list);
        list->clear();
    }
    const QString path = PrintJobPath();
    {
        QFile touch(path);
        if (touch.open(QIODevice::WriteOnly | QIODevice::Append))
            touch.close();
    }
    // Read as the replay reads it: a text "#startpage" is no page break.
    QPainter idle; // never begun: nothing is drawn
    ReplayCanvasState state;
    ReplayCanvas canvas{&idle, &state, false};
    ReplayPages pages;
    int counter = 0;
    pages.startPage = [&] {
        ++counter;
        return true;
    };
    pages.endPage = [&] {
        const QSignalBlocker block(list);
        list->addItem(QString::number(counter));
        return true;
    };
    pages.drawing = [] { return false; };
    ReplayJob(path, canvas, pages);
    const int n = list->count();
    if (n == 0) {
        // A job whose lines never reached the file is not an empty one.
        Prompt::show(printState().writeFailed ? PrintWriteFailedText() : QStringLiteral("没有可以打印的内容!"),
                     QStringLiteral("无法预览"), Prompt::Ok,
                     printState().writeFailed ? Prompt::Warning : Prompt::Information);
        PrtPrev::unload();
        return 0;
    }
    {
        // Adding the first entry selected it silently; selecting it now renders.
        const QSignalBlocker block(list);
        list->setCurrentIndex(-1);
    }
    list->setCurrentIndex(0);
    return n;
}

void PrintPreview()
{
    PrtPrev::instance();
    PrtPrev::setBusy(true);
    PrtPrev::instance()->clearCanvas();
    const int n = PrintPageCount();
    PrtPrev::setBusy(false);
    if (n == 0)
        return;
    if (PrtPrev *w = PrtPrev::existing())
        w->exec();
}

void PrintDirect()
{
    PrtPrev::instance()->clearCanvas();
    if (PrintPageCount() == 0)
        return;
    PrtPrev::instance()->show();
    PrtSet *dlg = PrtSet::instance();
    dlg->show();
    dlg->Command1_Click();
    if (PrtPrev *w = PrtPrev::existing())
        w->hide();
}
