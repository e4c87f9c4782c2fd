#include "app/SingleInstance.h"
#include "app/StartOptions.h"
#include "components/AssistiveNames.h"
#include "components/FocusMarks.h"
#include "components/ScreenFit.h"
#include "main/Countdown.h"
#include "main/Principal.h"
#include "platform/LocalFiles.h"
#include "platform/Paths.h"
#include "platform/QtPlatform.h"
#include "store/MDatos.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

int main(int argc, char* argv[])
{
    // The terminal is answered before any window system is needed.
    // Kept byte for byte: a catalogue's name that is not UTF-8 still names the same file.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << LocalFiles::fromNative(argv[i]);
    const StartOptions options = readStartOptions(arguments);
    if (options.answer) {
        std::fputs(qUtf8Printable(*options.answer), options.exitCode == 0 ? stdout : stderr);
        return options.exitCode;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trevalia"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/trevalia-128.png")));
    QApplication::setDesktopFileName(QStringLiteral("trevalia"));
    // Qt's own dialogs (colours, files) speak the program's language too.
    QApplication::setStyle(new FocusMarks);
    // Every window within its screen, also on a small or scaled one.
    application.installEventFilter(new ScreenFit(&application));
    application.installEventFilter(new AssistiveNames(&application));
    QTranslator qtSpanish;
    if (qtSpanish.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtSpanish);

    const QString databaseFile = databaseLocation(options.databaseFile, Paths::programFolder(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    SingleInstance instance(databaseFile);
    const SingleInstance::Request request
        = options.newLink ? SingleInstance::Request::NewLink : SingleInstance::Request::Show;
    if (!options.newInstance && instance.handOverOrListen(request))
        return 0;

    QtPlatform platform;
    TMD md(platform, Paths::programFolder(), databaseFile);
    TFormPrincipal window(md);
    // Inactivity ends the program at once, without the steps of closing the window.
    QObject::connect(
        &window.countdown(), &Countdown::expired, &application, [] { QCoreApplication::exit(0); });
    QObject::connect(
        &instance, &SingleInstance::requested, &window, [&window](SingleInstance::Request asked) {
            window.answerStart(asked == SingleInstance::Request::NewLink);
        });
    window.show();
    if (options.newLink)
        QTimer::singleShot(0, &window, [&window] { window.answerStart(true); });
    return QApplication::exec();
}
