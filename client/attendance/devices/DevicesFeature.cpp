#include "DevicesFeature.h"

#include "DevGridEditor.h"
#include "DeviceTable.h"
#include "LockDriver.h"
#include "LockFrm.h"

#include <ClientShell.h>
#include <FeatureRegistry.h>
#include <FlexGrid.h>
#include <FrmKq.h>
#include <ParaFrm.h>
#include <Prompt.h>
#include <QtSerialPort.h>
#include <ShellServer.h>
#include <loginfrm.h>

#include <QCoreApplication>

bool FrmKqLink::isOpen() const
{
    const FrmKq *w = FrmKq::current();
    return w && w->isVisible();
}

void FrmKqLink::open()
{
    if (!isOpen() && m_open)
        m_open();
}

bool FrmKqLink::appendEntry(const QString &entry)
{
    FrmKq *w = FrmKq::current();
    return w && w->KqBuf()->appendEntry(entry);
}

void FrmKqLink::ScanIDByCode(const QString &code, QString &name, QString &department)
{
    name.clear();
    department.clear();
    if (FrmKq *w = FrmKq::current()) {
        ScanTable::Found found;
        w->ScanCardByCode(code, found);
        name = found.Xm;
        department = found.bm;
    }
}

QString FrmKqLink::kqqdTag() const
{
    const FrmKq *w = FrmKq::current();
    return w ? w->Kqqd()->Tag() : QString();
}

void FrmKqLink::setKqqdTag(const QString &tag)
{
    if (FrmKq *w = FrmKq::current())
        w->Kqqd()->setTag(tag);
}

namespace {

// The link lives as long as the settings window that the driver sits on.
class LinkHolder : public QObject
{
public:
    LinkHolder(std::function<void()> openWindow, QObject *parent) : QObject(parent), link(std::move(openWindow)) {}
    FrmKqLink link;
};

} // namespace

LockDriver &RegisterDevices(FeatureRegistry &features, ClientShell &shell, QWidget *owner)
{
    ParaFrm &para = shell.para();
    FrmKqLink &link =
        (new LinkHolder([&features, owner] { features.show(QStringLiteral("FrmKq"), owner); }, &para))->link;
    loginfrm &login = shell.login();

    auto *driver = new LockDriver(para,
                                  {[&login](const QString &right) { return login.hasPrivilege(right); }, &link,
                                   [&para] {
                                       return std::make_unique<QtSerialPort>(
                                           [&para](int n) { return SerialDeviceFor(para, n); });
                                   },
                                   [&login](const QString &cz, const QString &bz) { login.SaveLogRec(cz, bz); },
                                   [&login] { return !login.isVisible(); }},
                                  &para);
    // Openings that never reached the server are lost with the program: the
    // operator hears how many, so they can be written down by hand.
    login.setExitProgram([driver] {
        if (const int n = driver->unlockQueue().waiting())
            Prompt::show(UnstoredOpeningsText(n), QStringLiteral("提示"), Prompt::Ok, Prompt::Warning);
        QCoreApplication::exit(0);
    });
    new DevGridEditor(*para.DevGrid(), &para);
    // The shell has set the timer's connection and login checks and the
    // calendar's loader; the devices add only their own work.
    para.setDeviceWork([driver] { driver->Timer1_Timer(); });

    features.registerWindow(QStringLiteral("LockFrm"), [&para, &link] {
        auto *w = new LockFrm(para, link);
        w->Form_Load();
        return w;
    });
    return *driver;
}
