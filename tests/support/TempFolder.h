#pragma once

#include <QDir>
#include <QTemporaryDir>

// A fresh folder for one test, removed with it; path() ends with the separator. Paths are
// written as the system writes them, with backslashes on Windows.
class TempFolder
{
public:
    QString path() const { return QDir::toNativeSeparators(m_dir.path()) + QDir::separator(); }
    QString file(const QString& name) const { return QDir::toNativeSeparators(m_dir.filePath(name)); }

private:
    QTemporaryDir m_dir;
};
