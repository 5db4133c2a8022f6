#include "ServerMain.h"
#include "TerminationWatch.h"

#include <PlainTextLabels.h>
#include <QtTranslations.h>

#include <QApplication>
#include <QFile>

#include <malloc.h>

namespace {
// A record write on its own gives its file's cached text and bytes (megabytes
// on a busy day) new blocks and frees the old ones; only writes grouped
// together edit the text in place. Blocks of that size come from the system's
// fresh pages by default, a page fault for every 4 KB of every write; kept
// in the heap instead, the next write takes the freed block again. Files up
// to this size, and this much free memory kept at the heap's top.
constexpr int kHeapBlockLimit = 64 * 1024 * 1024;
constexpr int kHeapKeep = 128 * 1024 * 1024;
} // namespace

int main(int argc, char *argv[])
{
    mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, kHeapKeep);
    // Every status line carries the local time. Without TZ the C library
    // looks at the zone file again on each conversion, a file-system call per
    // line that costs a busy server a third of its speed.
    if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");

    QApplication app(argc, argv);
    InstallQtChineseTranslations(app);
    KeepLabelsPlain(app);
    // The window spends most of its life hidden behind the tray icon, so the
    // program ends when the window is unloaded, not when no window is left.
    app.setQuitOnLastWindowClosed(false);
    TerminationWatch stop(&app);
    Server_main window(QCoreApplication::arguments().mid(1).join(u' '));
    QObject::connect(&stop, &TerminationWatch::terminated, &window, &QWidget::close);
    QObject::connect(&window, &Server_main::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
