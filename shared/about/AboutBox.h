#pragma once

#include <QSet>
#include <QUrl>
#include <QWidget>

#include <functional>

class AboutAnimation;
class QLabel;

// The supplier's lines of the about boxes. The addresses are placeholders
// until the supplier's own are set.
struct AboutContacts
{
    QString organisation;
    QString mail;
    QString web;
    QString note;
    QString phones;
};
AboutContacts DefaultAboutContacts();

inline constexpr char16_t kAboutCaption[] = u"关于Orvel";
inline constexpr char16_t kMailPrefix[] = u"电子邮件：";
inline constexpr char16_t kWebPrefix[] = u"公司网站：";

// The about box `aboutfrm` of both programs: the animation `swf` above the
// supplier's lines. `Label3` (the web address) opens the web page in the
// desktop's browser; `Label2` (the mail address) opens a new mail and hides
// the box. Either program adds further web links of its own.
class AboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit AboutBox(const AboutContacts &contacts = DefaultAboutContacts(), QWidget *parent = nullptr);

    // Links open through this; the desktop's handler unless a test puts its
    // own in place. It returns whether the link could be opened.
    void setLinkOpener(std::function<bool(const QUrl &)> opener) { m_open = std::move(opener); }

    // The web address the links open: the one `Label3` shows.
    QUrl webAddress() const;
    // The whole address `Label2` shows after its prefix.
    QString mailAddress() const;

    void openWeb();
    void openMail();

    // Clicks on `w` open the web page.
    void makeWebLink(QWidget *w);
    // Clicks on the box's own background open the web page.
    void setBackgroundOpensWeb(bool on) { m_backgroundOpensWeb = on; }

    AboutAnimation *swf() const { return m_swf; }
    QLabel *Label1() const { return m_labels[0]; }
    QLabel *Label2() const { return m_labels[1]; }
    QLabel *Label3() const { return m_labels[2]; }
    QLabel *Label4() const { return m_labels[3]; }
    QLabel *Label5() const { return m_labels[4]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    AboutAnimation *m_swf;
    QLabel *m_labels[5];
    QSet<QObject *> m_webLinks;
    QString m_web;
    std::function<bool(const QUrl &)> m_open;
    bool m_backgroundOpensWeb = false;
};
