#include "CommandLine.h"
#include "CommandRunner.h"
#include "SignalWatcher.h"
#include "SingleInstance.h"

#include "core/AppDir.h"
#include "core/Version.h"
#include "ui/desktop/TrayPresence.h"
#include "ui/dialogs/Messages.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/Startup.h"
#include "ui/mainwindow/SyncControl.h"
#include "ui/widgets/ImageList.h"

#include <QApplication>
#include <QFileInfo>
#include <QSessionManager>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

// The sanitizers' allocators ignore glibc's settings and never move the break.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define MAREVO_TUNED_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void writeTo(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

int runCommand(const CommandLine::Options &options)
{
    CommandRunner::Environment environment;
    environment.executableDir = QCoreApplication::applicationDirPath();
    environment.readPassPhrase = CommandRunner::readPassPhraseFromStdin;
    environment.writeOut = [](const QByteArray &bytes) { writeTo(stdout, bytes); };
    environment.writeErr = [](const QByteArray &bytes) { writeTo(stderr, bytes); };
    return CommandRunner::run(options, environment);
}

// Printing and exporting need no display and take no part in the one-organiser rule.
int runWithoutWindows(int argc, char *argv[], const CommandLine::Options &options)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("marevo-notes"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MAREVO_VERSION));
    return runCommand(options);
}

// After the last save: every file flushed and closed, the instance lock and socket given back. The
// operating system then frees the large lists far sooner than their destructors would, one by one.
// Under the sanitizers the program ends the ordinary way, so that its leak check still runs.
int leave(int exitCode, MainWindow &mainWindow, std::optional<SingleInstance> &instance)
{
    mainWindow.dataFolder().waitForSaves();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    Q_UNUSED(instance);
    return exitCode;
#else
    instance.reset();
    std::fflush(nullptr);
    std::_Exit(exitCode);
#endif
}

#ifdef MAREVO_TUNED_HEAP
// A large folder is read into a few hundred megabytes of heap. Touched 4 KiB at a time, its page
// faults cost more than the parse on some machines; backed by huge pages they come 512 at a time.
// The heap is set to grow at once by what the load will take (address space only: nothing is
// resident before it is touched), and that range is advised to use huge pages. A small folder
// keeps ordinary pages, so that its few megabytes stay few. Returns whether it did so.
// (Setting the pad and the trim threshold freezes glibc's map threshold where it was: from then on
// blocks of 128 KiB and more are mapped of their own and given back when freed.)
bool prepareHeapForLoading(const QString &appDir)
{
    constexpr qint64 kLargeFolder = 16 * 1024 * 1024;
    constexpr int kDefaultTopPad = 128 * 1024;
    const qint64 bytes = QFileInfo(appDir + QStringLiteral("data.txt")).size()
                       + QFileInfo(appDir + QStringLiteral("expenditures.txt")).size();
    if (bytes < kLargeFolder)
        return false;
    // The loaded lists and what reading them takes meanwhile stay within four times the files' bytes.
    const size_t reserve = size_t(std::min<qint64>(bytes * 4, INT_MAX));
    mallopt(M_TOP_PAD, int(reserve));
    // Blocks below the map threshold come from the heap's free top; once that is used up the heap
    // grows, by the pad with it.
    const quintptr before = quintptr(sbrk(0));
    constexpr size_t kBlock = 64 * 1024;
    std::vector<void *> blocks;
    while (quintptr(sbrk(0)) == before && blocks.size() < 4096)
        blocks.push_back(std::malloc(kBlock));
    const quintptr end = quintptr(sbrk(0));
    for (void *block : blocks)
        std::free(block);
    // Later growth is by the usual steps; the top is kept until the load is over.
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_TRIM_THRESHOLD, int(reserve));
    constexpr quintptr kHugePage = 2 * 1024 * 1024;
    const quintptr start = (before + kHugePage - 1) & ~(kHugePage - 1);
    const quintptr stop = end & ~(kHugePage - 1);
    if (end > before && stop > start)
        madvise(reinterpret_cast<void *>(start), stop - start, MADV_HUGEPAGE); // advice: may be ignored
    return true;
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    const QStringList arguments = argumentsOf(argc, argv);
    CommandLine::Options options = CommandLine::parse(arguments);
    const bool toolkitOption = CommandLine::mayBeToolkitOption(options, arguments);
    if (CommandLine::runsWithoutWindows(options) && !toolkitOption)
        return runWithoutWindows(argc, argv, options);

    QApplication app(argc, argv);
    if (toolkitOption) {
        // The toolkit has taken its own options out; what is left must be ours.
        options = CommandLine::parse(QApplication::arguments().mid(1));
        if (CommandLine::runsWithoutWindows(options))
            return runCommand(options); // only an error can be left here: usage and 2
    }
    QApplication::setApplicationName(QStringLiteral("marevo-notes"));
    QApplication::setApplicationVersion(QStringLiteral(MAREVO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.marevo.Notes"));
    // The program lives in the notification area: closing the window only hides it.
    QApplication::setQuitOnLastWindowClosed(false);
    ImageList1::initResources();
    // Heard from here on, also while a message box or the pass phrase window waits for an answer.
    SignalWatcher signalWatcher;
    const QMetaObject::Connection endDuringStart =
        QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, &Startup::abandon);

    QString error;
    const QString appDir = AppDir::resolve(options.dataDir, QApplication::applicationDirPath(), &error);
    if (appDir.isEmpty()) {
        Messages::error(nullptr, error);
        return 1;
    }

    std::optional<SingleInstance> instance(std::in_place, appDir);
    if (!instance->acquire()) {
        if (instance->notifyRunning())
            return 0;
        Messages::error(nullptr,
                        QStringLiteral("Marevo Notes is already running for the data folder \"%1\".").arg(appDir));
        return 1;
    }
    instance->listen();

#ifdef MAREVO_TUNED_HEAP
    const bool largeFolder = prepareHeapForLoading(appDir);
    // A file's bytes are made whole for each save, often on the writer thread: mapped of their own,
    // they go back to the system when freed instead of staying in that thread's heap.
    if (!largeFolder)
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    MainWindow mainWindow(appDir);
    mainWindow.setDataDirChosen(!options.dataDir.isEmpty());
    if (const std::optional<int> exitCode = Startup::loadData(mainWindow))
        return *exitCode;
    mainWindow.finishStartup();
#ifdef MAREVO_TUNED_HEAP
    // Reading the files took several times their size on the heap; give it back before idling.
    if (largeFolder)
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    malloc_trim(0);
#endif
    mainWindow.show();

    QObject::connect(&*instance, &SingleInstance::showRequested, &mainWindow, &MainWindow::showFromTray);
    QObject::connect(&*instance, &SingleInstance::importRequested, &mainWindow,
                     [&mainWindow](const QString &calendarFile) { mainWindow.importCalendarFile(calendarFile); });
    TrayPresence *presence = mainWindow.trayPresence();
    QObject::connect(&*instance, &SingleInstance::addNoteRequested, presence, &TrayPresence::addNoteFromOutside);
    QObject::connect(&*instance, &SingleInstance::todayPopupRequested, presence,
                     [presence] { presence->ShowTrayIconPopup(TrayPresence::kBalloonFromKeyMs); });
    QObject::connect(&*instance, &SingleInstance::syncRequested, &mainWindow.syncControl(), &SyncControl::syncNow);
    QObject::disconnect(endDuringStart);
    QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, &mainWindow, &MainWindow::Close1Click);
    // The session is ending: save as "Close" does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainWindow,
                     [&mainWindow](QSessionManager &) { mainWindow.Close1Click(); });
    const int exitCode = app.exec();
    return leave(exitCode, mainWindow, instance);
}
