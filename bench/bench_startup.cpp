// Start-up benchmark: from the moment a new process is started until the login window is on
// screen, active and has a box with the keyboard focus, on a program folder that already holds a
// database with one user (an ordinary day's start).
//
// The start-up window always shows for a fixed time (its bar grows in 50 steps of 15 ms); the
// figure that matters is the time around it, so the child process also reports how long the
// start-up window was on screen and the result is printed with and without it. The raw figure is
// a bare Qt process showing one focused line edit: what any Qt Widgets program pays to start.
//
// The parent runs each child several times and prints medians. Children run on the same platform
// plugin as the parent (offscreen when headless).
#include "app/programstart.h"
#include "benchsupport.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "login/frmLogin.h"
#include "login/frmSplash.h"
#include "platform/qtplatform.h"
#include "session/windowregistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int runs = 9;
constexpr double fixedSplashMs = 700.0;

bool readyForInput(const QWidget *window)
{
    const QWidget *focus = QApplication::focusWidget();
    return window != nullptr && window->isVisible() && window->isActiveWindow() && focus != nullptr
           && window->isAncestorOf(focus);
}

// Times the start-up window's stay on screen by its show and hide events.
class SplashWatch : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (qobject_cast<frmSplash *>(watched)) {
            if (event->type() == QEvent::Show && !m_clock.isValid())
                m_clock.start();
            else if (event->type() == QEvent::Hide && m_clock.isValid() && m_shownMs < 0)
                m_shownMs = double(m_clock.nsecsElapsed()) / 1e6;
        }
        return false;
    }
    double shownMs() const { return m_shownMs; }

private:
    QElapsedTimer m_clock;
    double m_shownMs = -1;
};

// Polls every millisecond until `ready` holds, prints "ready <splash ms>" and ends the process
// at once: the figure is taken, and closing the program's windows the normal way would ask the
// user whether to end the program.
int reportWhenReady(QApplication &application, const std::function<bool()> &ready,
                    const SplashWatch *splash)
{
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        if (!ready())
            return;
        std::printf("ready %.3f\n", splash ? splash->shownMs() : 0.0);
        std::fflush(stdout);
        std::_Exit(0);
    });
    poll.start();
    return application.exec();
}

int runProgramChild(int argc, char *argv[], const QString &folder)
{
    QApplication application(argc, argv);
    SplashWatch splash;
    application.installEventFilter(&splash);
    QtPlatform qtPlatform;
    setPlatform(&qtPlatform);
    ProgramFolder::set(folder);
    startProgram();
    return reportWhenReady(
        application, [] { return readyForInput(windows().existing<frmLogin>()); }, &splash);
}

int runBareChild(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    auto *box = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    box->setFocus();
    return reportWhenReady(application, [&] { return readyForInput(&window); }, nullptr);
}

struct ChildRun {
    double totalMs = 0;
    double splashMs = 0;
};

ChildRun runChild(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForReadyRead(10000))
        qFatal("the child process never became ready");
    const double totalMs = double(clock.nsecsElapsed()) / 1e6;
    const QByteArray line = child.readLine().trimmed();
    if (!line.startsWith("ready "))
        qFatal("unexpected answer from the child process: %s", line.constData());
    if (!child.waitForFinished(10000))
        qFatal("the child process did not end");
    return {totalMs, line.mid(6).toDouble()};
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], "--program") == 0)
        return runProgramChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && qstrcmp(argv[1], "--bare") == 0)
        return runBareChild(argc, argv);

    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    {
        Database data(QStringLiteral("prepare"), QDir(folder.path()).filePath(QStringLiteral("kelo.db")));
        if (!data.isOpen() || !data.insertUser(QStringLiteral("AHMET"), QStringLiteral("1234"),
                                               QStringLiteral("Yönetici"), ActingManager{}))
            qFatal("could not prepare the database");
    }

    std::vector<double> bare, total, splash, rest;
    runChild({QStringLiteral("--bare")});  // warms the file cache for both
    runChild({QStringLiteral("--program"), folder.path()});
    for (int i = 0; i < runs; ++i) {
        bare.push_back(runChild({QStringLiteral("--bare")}).totalMs);
        const ChildRun program = runChild({QStringLiteral("--program"), folder.path()});
        total.push_back(program.totalMs);
        splash.push_back(program.splashMs);
        rest.push_back(program.totalMs - program.splashMs);
    }
    std::printf("start-up to login ready (%d runs, medians): %.0f ms in all, start-up window shown "
                "%.0f ms\n",
                runs, median(total), median(splash));
    std::printf("  without the start-up window's fixed %.0f ms: %.0f ms (goal: under 300 ms)\n",
                fixedSplashMs, median(total) - fixedSplashMs);
    goalFigure("start-up to login ready, without the fixed start-up window",
               median(total) - fixedSplashMs, "ms", 300);
    std::printf("  without the start-up window's measured stay: %.0f ms; bare Qt process with one "
                "focused box: %.0f ms; ratio %.2f\n",
                median(rest), median(bare), median(rest) / median(bare));
    return 0;
}
