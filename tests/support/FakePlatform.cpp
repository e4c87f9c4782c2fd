/*
 * Implements the platform calls for tests. Each request is recorded in public lists, and answers
 * come from fields or queues the test fills beforehand. Shell opens, elevation and trash moves are
 * logged only when they succeed. Every box shown is appended to messages with its kind, which
 * shown filters. Dialog answers are taken in order from deques, and a dialog with no answer queued
 * counts as a test failure and gets a cancel-like value.
 */
#include "FakePlatform.h"

#include "platform/AppError.h"

#include <gtest/gtest.h>

namespace {

// Takes answers first in, first out. When the queue is empty it records a non-fatal failure naming
// the dialog and its text, then returns the fallback so the test can go on.
template<typename T> T nextAnswer(std::deque<T>& answers, const char* what, const QString& text, T otherwise)
{
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected " << what << ": " << text.toStdString();
        return otherwise;
    }
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

// Throws before recording, so a failed open never appears in opened.
void FakePlatform::shellOpen(const ShellRequest& request)
{
    if (!shellFailure.isEmpty())
        throw AppError(shellFailure);
    opened.append(request);
}

// Records program and parameters as one text joined by a space, or the program alone when there
// are no parameters.
void FakePlatform::runAsAdmin(const QString& program, const QString& parameters)
{
    if (!adminRefusal.isEmpty())
        throw AppError(adminRefusal);
    elevated.append(parameters.isEmpty() ? program : program + u' ' + parameters);
}

// Only successful moves are recorded, and the same flag is the answer.
bool FakePlatform::moveFolderToTrash(const QString& path)
{
    if (trashWorks)
        trashed.append(path);
    return trashWorks;
}

// Returns the same image for any path; a null image makes the caller find no icon.
QImage FakePlatform::associatedIcon(const QString&)
{
    return fileIcon;
}

// Sets the flag so tests can see that the clear happened, then empties both formats.
void FakePlatform::clearClipboard()
{
    clipboardCleared = true;
    clipboardFileList.clear();
    clipboardString.clear();
}

// Counts each non-empty format, giving 0 to 2.
int FakePlatform::clipboardFormatCount()
{
    return (clipboardFileList.isEmpty() ? 0 : 1) + (clipboardString.isEmpty() ? 0 : 1);
}

QStringList FakePlatform::clipboardFiles()
{
    return clipboardFileList;
}

QString FakePlatform::clipboardText()
{
    return clipboardString;
}

// Setting text drops any file list, leaving a single format.
void FakePlatform::setClipboardText(const QString& text)
{
    clipboardString = text;
    clipboardFileList.clear();
}

void FakePlatform::showInformation(const QString& text)
{
    messages.append({Box::Information, text});
}

void FakePlatform::showError(const QString& text)
{
    messages.append({Box::Error, text});
}

// The box is logged before the answer is taken; with nothing queued the answer is no.
bool FakePlatform::confirm(const QString& text)
{
    messages.append({Box::Confirmation, text});
    return nextAnswer(confirmations, "confirmation", text, false);
}

// Logged as caption and prompt joined by a colon. With no queued answer it returns nullopt, as a
// cancelled box would.
std::optional<QString> FakePlatform::inputBox(const QString& caption, const QString& prompt, const QString&)
{
    messages.append({Box::Input, caption + QStringLiteral(": ") + prompt});
    return nextAnswer(inputs, "input box", caption + QStringLiteral(": ") + prompt, std::optional<QString>());
}

// Shares the fileNames queue with openPictureName, so the answers for both come from one sequence.
QString FakePlatform::openFileName(const QString& caption, const QString&, const QString&)
{
    return nextAnswer(fileNames, "file dialog", caption, QString());
}

// Keeps each proposed name so tests can check what was suggested.
QString FakePlatform::saveFileName(const QString& caption, const QString& proposedName, const QString&)
{
    proposedNames.append(proposedName);
    return nextAnswer(saveNames, "save dialog", caption, QString());
}

QString FakePlatform::openPictureName(const QString&)
{
    return nextAnswer(fileNames, "picture dialog", QString(), QString());
}

// Keeps each starting colour so tests can check what the dialog was opened with.
std::optional<QColor> FakePlatform::pickColour(const QColor& initial)
{
    colourDialogStarts.append(initial);
    return nextAnswer(colours, "colour dialog", QString(), std::optional<QColor>());
}

// Without a modal handler set, any dialog is a failure and returns 0.
int FakePlatform::runModal(QDialog& dialog)
{
    if (!modal) {
        ADD_FAILURE() << "unexpected modal window";
        return 0;
    }
    return modal(dialog);
}

// An unset name gives nullopt, which is distinct from a variable set to an empty text.
std::optional<QString> FakePlatform::environmentVariable(const QString& name)
{
    const auto found = environment.constFind(name);
    if (found == environment.cend())
        return std::nullopt;
    return *found;
}

QDateTime FakePlatform::now()
{
    return clock;
}

// Keeps the order in which the boxes of that kind were shown.
QStringList FakePlatform::shown(Box kind) const
{
    QStringList texts;
    for (const Message& message : messages) {
        if (message.kind == kind)
            texts << message.text;
    }
    return texts;
}

qint64 FakePlatform::freeDiskSpace(const QString&)
{
    return freeSpace;
}

QString FakePlatform::cacheFolder()
{
    return cache;
}

void FakePlatform::terminate()
{
    terminated = true;
}
