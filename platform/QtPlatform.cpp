/*
 * Provides the platform services on Qt: opening files and programs, running a program with
 * elevated rights, moving folders to the trash, file icons, the clipboard, message and file
 * dialogs, modal runs, environment, time, disk space and the cache folder. Failures to open, start
 * or elevate are thrown as AppError with a message for the user, mostly built by systemErrorText
 * with a code, while the trash reports its outcome as a bool. Elevation and the trash each have a
 * Windows body using the shell API and another body using pkexec and QFile::moveToTrash. Dialogs
 * take the active window as parent and the application name as title.
 */
#include "platform/QtPlatform.h"

#include "platform/AppError.h"
#include "platform/FileSystems.h"
#include "platform/Paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

namespace {

QWidget* activeWindow()
{
    return QApplication::activeWindow();
}

QString applicationTitle()
{
    return QApplication::applicationName();
}

// An existing path, or an absolute one even when missing, becomes a file URL directly; anything
// else, such as a bare host name, is left to QUrl::fromUserInput to interpret.
QUrl urlOf(const QString& address)
{
    if (QFileInfo::exists(address) || QDir::isAbsolutePath(address))
        return QUrl::fromLocalFile(address);
    return QUrl::fromUserInput(address);
}

// How long pkexec may take to say no before the program counts as started.
constexpr int RefusalWaitMs = 3000;

// The code goes on the first line and the reason on the second; code 2 is used for any program
// that cannot be started.
QString systemErrorText(int code, const QString& reason)
{
    return QStringLiteral("Error de Sistema.  Código: %1.\n%2").arg(code).arg(reason);
}

} // namespace

void QtPlatform::shellOpen(const ShellRequest& request)
{
    // Parameters, a working folder or a program as the file mean a detached process; anything else
    // goes to the desktop's handler for its type. The parameters are passed as one argument, not
    // split at spaces.
    if (!request.parameters.isEmpty() || !request.workingFolder.isEmpty() || Paths::isProgram(request.file)) {
        const QStringList arguments
            = request.parameters.isEmpty() ? QStringList() : QStringList {request.parameters};
        if (!QProcess::startDetached(request.file, arguments, request.workingFolder))
            throw AppError(systemErrorText(2, QStringLiteral("No se puede iniciar %1.").arg(request.file)));
        return;
    }
    // A false answer means no handler took the file or address.
    if (!QDesktopServices::openUrl(urlOf(request.file)))
        throw AppError(QStringLiteral("El sistema no sabe abrir %1.").arg(request.file));
}

#ifdef Q_OS_WIN

void QtPlatform::runAsAdmin(const QString& program, const QString& parameters)
{
    // The shell asks the user for elevation; it answers at once, and the program runs on by itself.
    const std::wstring file = QDir::toNativeSeparators(program).toStdWString();
    const std::wstring arguments = parameters.toStdWString();
    SHELLEXECUTEINFOW request = {};
    request.cbSize = sizeof(request);
    // NO_UI keeps the shell from showing its own error box, so a failure reaches the caller only
    // as the thrown AppError; DDEWAIT makes the call finish its exchange with the shell before
    // returning.
    request.fMask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
    request.lpVerb = L"runas";
    request.lpFile = file.c_str();
    // No parameters are passed as a null pointer rather than an empty string.
    request.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&request)) {
        // A refusal at the elevation prompt also ends here, with the system's own code and text.
        const int code = int(GetLastError());
        throw AppError(systemErrorText(code, qt_error_string(code)));
    }
}

bool QtPlatform::moveFolderToTrash(const QString& path)
{
    // The shell's file operation takes a list of paths, each ended by a zero, and a zero after the last.
    const std::wstring from
        = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString() + L'\0';
    SHFILEOPSTRUCTW operation = {};
    operation.hwnd = GetDesktopWindow();
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // ALLOWUNDO sends the folder to the recycle bin instead of deleting it; the other flags keep
    // confirmation and progress boxes away.
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
    // Only a folder is accepted, and success needs all of a zero result, no aborted operation and
    // the path no longer existing.
    return QFileInfo(path).isDir() && SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted
        && !QFileInfo::exists(path);
}

#else

void QtPlatform::runAsAdmin(const QString& program, const QString& parameters)
{
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    // Code 2 matches the message shellOpen gives for a program that cannot be started.
    if (pkexec.isEmpty())
        throw AppError(systemErrorText(2, QStringLiteral("No se encuentra pkexec.")));
    // The program is pkexec's first argument; the parameters follow as one argument, not split at
    // spaces.
    QStringList arguments {program};
    if (!parameters.isEmpty())
        arguments << parameters;

    // pkexec answers at once when the user refuses; once allowed it becomes the program,
    // which runs on by itself while the window stays responsive.
    auto* process = new QProcess(QCoreApplication::instance());
    QEventLoop loop;
    std::optional<int> exitCode;
    // exitCode stays empty when pkexec is still running as the wait ends; the connection has loop
    // as its context, so it ends with loop and the captured locals are never touched after this
    // call.
    QObject::connect(process, &QProcess::finished, &loop, [&exitCode, &loop](int code) {
        exitCode = code;
        loop.quit();
    });
    // A program still running when this call returns keeps the process object alive under the
    // application until it finishes.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(pkexec, arguments);
    // A process that never started will not emit finished, so deleteLater would not run: it is
    // deleted here before throwing.
    if (!process->waitForStarted()) {
        const QString reason = process->errorString();
        delete process;
        throw AppError(systemErrorText(2, reason));
    }
    // The wait ends at whichever comes first, pkexec finishing or the three seconds passing; an
    // exit after the timer is not reported.
    QTimer::singleShot(RefusalWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    // An empty exitCode equals no number, so a program still running falls through every check and
    // returns normally.
    if (exitCode == 126)
        throw AppError(
            systemErrorText(126, QStringLiteral("La operación ha sido cancelada por el usuario.")));
    // pkexec also answers 127 when the file cannot be run at all.
    if (exitCode == 127 && !Paths::isProgram(program))
        throw AppError(systemErrorText(127, QStringLiteral("%1 no es un programa.").arg(program)));
    // Any other exit code, including that of a program that ran and failed quickly, returns
    // normally.
    if (exitCode == 127)
        throw AppError(systemErrorText(127, QStringLiteral("No se ha concedido la autorización.")));
}

bool QtPlatform::moveFolderToTrash(const QString& path)
{
    // Qt 6.4 silently "trashes" into ./files/ when the user's data folder is missing.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString trashedPath;
    if (!QFile::moveToTrash(path, &trashedPath))
        return false;
    // The move must name a destination, leave nothing at the old path and land under a path
    // containing "Trash"; a destination elsewhere is reported as failure.
    return !trashedPath.isEmpty() && !QFileInfo::exists(path)
        && trashedPath.contains(QStringLiteral("Trash"));
}

#endif

QImage QtPlatform::associatedIcon(const QString& path)
{
    const QFileIconProvider provider;
    // The icon the desktop shows for the path, drawn at 32 by 32 pixels.
    return provider.icon(QFileInfo(path)).pixmap(32, 32).toImage();
}

void QtPlatform::clearClipboard()
{
    QApplication::clipboard()->clear();
}

int QtPlatform::clipboardFormatCount()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // No clipboard data counts as zero formats.
    return data ? int(data->formats().size()) : 0;
}

QStringList QtPlatform::clipboardFiles()
{
    QStringList files;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return files;
    // Only local file URLs are kept, with native separators; other URLs are skipped, so the list
    // may be empty though the clipboard holds URLs.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << QDir::toNativeSeparators(url.toLocalFile());
    }
    return files;
}

QString QtPlatform::clipboardText()
{
    return QApplication::clipboard()->text();
}

void QtPlatform::setClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

void QtPlatform::showInformation(const QString& text)
{
    QMessageBox::information(activeWindow(), applicationTitle(), text);
}

void QtPlatform::showError(const QString& text)
{
    QMessageBox::critical(activeWindow(), applicationTitle(), text);
}

bool QtPlatform::confirm(const QString& text)
{
    QMessageBox box(
        QMessageBox::Question, applicationTitle(), text, QMessageBox::Yes | QMessageBox::No, activeWindow());
    // The buttons speak the program's language, whatever translations Qt has installed.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    // No is the default, so Enter alone does not confirm.
    box.setDefaultButton(QMessageBox::No);
    // Any answer other than Yes, Escape included, gives false.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPlatform::inputBox(
    const QString& caption, const QString& prompt, const QString& initial)
{
    bool accepted = false;
    const QString text
        = QInputDialog::getText(activeWindow(), caption, prompt, QLineEdit::Normal, initial, &accepted);
    // A cancelled dialog gives no value, while an accepted empty text gives an empty string.
    if (!accepted)
        return std::nullopt;
    return text;
}

QString QtPlatform::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    // A cancelled dialog gives an empty string, which stays empty after the separator conversion.
    return QDir::toNativeSeparators(QFileDialog::getOpenFileName(activeWindow(), caption, folder, filter));
}

QString QtPlatform::openPictureName(const QString& folder)
{
    return openFileName(QStringLiteral("Abrir imagen"), folder, QStringLiteral("Bitmaps (*.bmp)"));
}

QString QtPlatform::saveFileName(const QString& caption, const QString& proposedName, const QString& filter)
{
    // A home without a documents folder gets the file in the home itself, not in whatever
    // folder the program was started from.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // The proposed name is joined to the folder so the dialog opens there with the name filled in;
    // an absolute proposedName is used as it is.
    return QDir::toNativeSeparators(
        QFileDialog::getSaveFileName(activeWindow(), caption, QDir(folder).filePath(proposedName), filter));
}

std::optional<QColor> QtPlatform::pickColour(const QColor& initial)
{
    const QColor colour = QColorDialog::getColor(initial, activeWindow());
    // Cancelling gives an invalid colour, which becomes no value.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

int QtPlatform::runModal(QDialog& dialog)
{
    // A window manager need not give the focus back when a modal window closes: the window
    // below takes it again, and the control that had it, so typing goes on where it was.
    const QPointer<QWidget> before = QApplication::focusWidget();
    const int result = dialog.exec();
    // The QPointer turns null when the widget was destroyed while the dialog ran, and a hidden
    // widget is not given the focus back.
    if (before && before->isVisible()) {
        before->window()->activateWindow();
        before->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}

std::optional<QString> QtPlatform::environmentVariable(const QString& name)
{
    // An empty or unset name gives no value; a variable set to an empty text gives an empty
    // string, which keeps unset and empty apart.
    if (name.isEmpty() || !qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return std::nullopt;
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QDateTime QtPlatform::now()
{
    return QDateTime::currentDateTime();
}

qint64 QtPlatform::freeDiskSpace(const QString& path)
{
    return FileSystems::bytesAvailable(path);
}

QString QtPlatform::cacheFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The folder is made on each call so that callers can write into it at once; a failure to make
    // it is not reported.
    QDir().mkpath(folder);
    return folder;
}

void QtPlatform::terminate()
{
    // Asks the main event loop to end with code 0; this call returns, and the program stops once
    // control goes back to the loop.
    QCoreApplication::exit(0);
}
