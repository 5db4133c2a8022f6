#include "AdminFeatures.h"

#include "ResultSearch.h"
#include "Userfrm.h"
#include "WorkdayCalendar.h"

#include <CmnGrd.h>
#include <CmnQuery.h>
#include <FeatureRegistry.h>
#include <ParaFrm.h>
#include <loginfrm.h>

void InstallAdminFeatures(ParaFrm &para, loginfrm &login, FeatureRegistry &features)
{
    const LogWriter log = [&login](const QString &Cz, const QString &Bz) { login.SaveLogRec(Cz, Bz); };
    InstallWorkdayCalendar(para, log);
    features.registerWindow(
        QStringLiteral("Userfrm"),
        [&para, &login, log] {
            auto *form = new Userfrm(para, log);
            form->setWindowIcon(login.windowIcon());
            form->setListing(ListOperators);
            return form;
        },
        [](QWidget *window) {
            // Brought to the front again, the window keeps the operator it
            // holds: the list is filled anew with the same rights selected,
            // so a following change never writes an empty privilege list.
            if (auto *form = qobject_cast<Userfrm *>(window)) {
                const QString held = form->privListTag();
                LoadPrivList(form->PrivList);
                form->ShowUserPrivileges(held);
            }
        });
    features.registerAction(QStringLiteral("BrowsLog"), [&para, &login] { BrowsLog(para, &login); });
    // The result and query windows every search shares: a re-login closes
    // them with the feature windows.
    features.registerExisting(QStringLiteral("CmnGrd"), &CmnGrd::instance());
    features.registerExisting(QStringLiteral("CmnQuery"), &CmnQuery::instance());
}
