#include "AboutBox.h"

#include "AboutAnimation.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

AboutContacts DefaultAboutContacts()
{
    return {QStringLiteral("示例软件工作室"), QStringLiteral("support@example.com"),
            QStringLiteral("https://www.example.com/"), QStringLiteral("员工考勤与门禁管理"),
            QStringLiteral("技术支持：000-0000000")};
}

AboutBox::AboutBox(const AboutContacts &contacts, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_swf(new AboutAnimation(this))
    , m_web(contacts.web)
    , m_open([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("aboutfrm"));
    setWindowTitle(QString::fromUtf16(kAboutCaption));
    m_swf->setTitle(QStringLiteral("Orvel"));
    m_swf->setSubtitle(contacts.organisation);

    const QString texts[5] = {contacts.organisation, QString::fromUtf16(kMailPrefix) + contacts.mail,
                              QString::fromUtf16(kWebPrefix) + contacts.web, contacts.note, contacts.phones};
    auto *box = new QVBoxLayout(this);
    box->addWidget(m_swf, 1);
    for (int i = 0; i < 5; ++i) {
        m_labels[i] = new QLabel(texts[i], this);
        m_labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        m_labels[i]->setVisible(!texts[i].isEmpty());
        box->addWidget(m_labels[i]);
    }
    box->setContentsMargins(12, 12, 12, 12);
    // Every label and the animation take their own clicks, so that a click
    // on a line without a link never reaches the background below it.
    for (QLabel *label : m_labels)
        label->installEventFilter(this);
    m_swf->installEventFilter(this);
    m_labels[1]->setCursor(Qt::PointingHandCursor);
    makeWebLink(m_labels[2]);
    resize(440, 400);
}

QUrl AboutBox::webAddress() const
{
    return QUrl(m_web);
}

QString AboutBox::mailAddress() const
{
    const QString text = m_labels[1]->text();
    const QString prefix = QString::fromUtf16(kMailPrefix);
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

void AboutBox::openWeb()
{
    if (m_open)
        m_open(webAddress());
}

void AboutBox::openMail()
{
    // The address goes as the path of a mailto link, so nothing in it can
    // turn into a second argument or command.
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(mailAddress());
    if (m_open)
        m_open(mail);
    hide();
}

void AboutBox::makeWebLink(QWidget *w)
{
    w->setCursor(Qt::PointingHandCursor);
    w->installEventFilter(this);
    m_webLinks.insert(w);
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return true;
        if (watched == m_labels[1])
            openMail();
        else if (m_webLinks.contains(watched))
            openWeb();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AboutBox::mousePressEvent(QMouseEvent *event)
{
    if (m_backgroundOpensWeb && event->button() == Qt::LeftButton)
        openWeb();
    QWidget::mousePressEvent(event);
}
