#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;

// What the shell is asked to open: a document, folder or address, or a program
// with its parameters and working folder.
struct ShellRequest
{
    QString file;
    QString parameters;
    QString workingFolder;

    bool operator==(const ShellRequest&) const = default;
};

// The shell: opening documents, folders, addresses and programs, and the trash.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual void shellOpen(const ShellRequest& request) = 0;
    // Throws AppError "Error de Sistema.  Código: N.\n<reason>" when the system refuses.
    virtual void runAsAdmin(const QString& program, const QString& parameters) = 0;
    virtual bool moveFolderToTrash(const QString& path) = 0;
    virtual QImage associatedIcon(const QString& path) = 0;
};

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void clearClipboard() = 0;
    virtual int clipboardFormatCount() = 0;
    virtual QStringList clipboardFiles() = 0;
    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;
};

// Message boxes and the system's dialogs, which wait for the user.
class Boxes
{
public:
    virtual ~Boxes() = default;
    virtual void showInformation(const QString& text) = 0;
    virtual void showError(const QString& text) = 0;
    virtual bool confirm(const QString& text) = 0;
    virtual std::optional<QString> inputBox(
        const QString& caption, const QString& prompt, const QString& initial)
        = 0;
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString openPictureName(const QString& folder) = 0;
    // The file to write, proposed as proposedName in the user's documents folder (the home
    // when there is none); empty when the user cancels.
    virtual QString saveFileName(const QString& caption, const QString& proposedName, const QString& filter)
        = 0;
    virtual std::optional<QColor> pickColour(const QColor& initial) = 0;
    virtual int runModal(QDialog& dialog) = 0;
};

// The process's surroundings: its variables, the user's cache, the disks, its end.
class Environment
{
public:
    virtual ~Environment() = default;
    virtual std::optional<QString> environmentVariable(const QString& name) = 0;
    // The variables as a lookup, for the routines that take one.
    std::function<std::optional<QString>(const QString& name)> variables()
    {
        return [this](const QString& name) { return environmentVariable(name); };
    }
    // A writable folder for files the program fetches and may lose (the user's cache).
    virtual QString cacheFolder() = 0;
    // The bytes free on the disk that holds path; -1 when the system does not tell.
    virtual qint64 freeDiskSpace(const QString& path) = 0;
    // Ends the program as soon as control returns to the event loop, without the main
    // window's closing steps.
    virtual void terminate() = 0;
};

// The time every stamp of the catalogue takes.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
};

// Everything the program asks of the operating system, each part a seam of its own: code
// that needs only one part takes only that one. The application picks the real services,
// tests a recording fake.
class Platform : public Shell, public Clipboard, public Boxes, public Environment, public Clock
{
};
