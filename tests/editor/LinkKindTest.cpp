/*
 * Checks how TipoEnlace sorts a typed link into a kind. Web addresses are told by their scheme
 * letters, local paths by what is on disk, by their extension and by the execute bit. Strings that
 * match nothing are also covered, along with the hint it adds when slashes lean the wrong way.
 * Files are made by touch inside a TempFolder, so each result depends on what exists at the moment
 * of the call.
 */
#include "editor/LinkKind.h"

#include "TempFolder.h"
#include "TestSystem.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString WebHint = QStringLiteral("Las barras en las direcciones web son /");
const QString NetworkHint = QStringLiteral("Las barras en las direcciones de red son \\");

// Creates or empties the file and writes the given bytes. When asked, it adds the owner's execute
// bit after closing. It returns the full path, so the result can go straight to TipoEnlace.
QString touch(
    const TempFolder& folder, const QString& name, bool executable = false, const QByteArray& bytes = {})
{
    const QString path = folder.file(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

TEST(LinkKind, WebAddressesByTheirFirstFourLetters)
{
    EXPECT_EQ(TipoEnlace(QStringLiteral("https://ejemplo.com")).name, QStringLiteral("Página Web"));
    // A mixed-case scheme still counts as a web address, while "httpejemplo.com" below, with no
    // "://", is not identified and gets no hint.
    EXPECT_EQ(TipoEnlace(QStringLiteral("hTTp://ejemplo.com")).name, QStringLiteral("Página Web"));
    EXPECT_EQ(TipoEnlace(QStringLiteral("https://ejemplo.com")).hint, QString());
    const LinkKind noSlashes = TipoEnlace(QStringLiteral("httpejemplo.com"));
    EXPECT_EQ(noSlashes.name, QStringLiteral("no identificado"));
    EXPECT_EQ(noSlashes.hint, QString());
    const LinkKind backslash = TipoEnlace(QStringLiteral("http://ejemplo.com\\precios"));
    EXPECT_EQ(backslash.name, QStringLiteral("Página Web"));
    EXPECT_EQ(backslash.hint, WebHint);
}

TEST(LinkKind, ABareHostWithAPathGetsTheNetworkHint)
{
    const LinkKind kind = TipoEnlace(QStringLiteral("ejemplo.com/precios"));
    EXPECT_EQ(kind.name, QStringLiteral("no identificado"));
    EXPECT_EQ(kind.hint, NetworkHint);
    // The hint is 42 characters long, so it ends in a single backslash, not an escaped pair.
    EXPECT_EQ(kind.hint.size(), 42);
    // A Linux path is written with slashes: no hint for it.
    EXPECT_EQ(TipoEnlace(QStringLiteral("/no/existe.txt")).hint, QString());
}

TEST(LinkKind, ExistingFilesAndFolders)
{
    TempFolder folder;
    // The text file is an Archivo and the .exe a Programa by extension alone, with no execute bit
    // set on either.
    EXPECT_EQ(TipoEnlace(touch(folder, QStringLiteral("notas.txt"))).name, QStringLiteral("Archivo"));
    EXPECT_EQ(TipoEnlace(touch(folder, QStringLiteral("juego.exe"))).name, QStringLiteral("Programa"));
    // A shell script with the execute bit counts as a program only where the test system honours
    // that bit; elsewhere it is a plain file.
    EXPECT_EQ(TipoEnlace(touch(folder, QStringLiteral("lanzar"), true, "#!/bin/sh\n")).name,
        TestSystem::hasExecutePermission() ? QStringLiteral("Programa") : QStringLiteral("Archivo"));
    EXPECT_EQ(
        TipoEnlace(touch(folder, QStringLiteral("acta.odt"), true, "PK")).name, QStringLiteral("Archivo"))
        << "the execute bit of a FAT or NTFS mount makes no program";
    EXPECT_EQ(TipoEnlace(touch(folder, QStringLiteral("Notas.LNK"))).name, QStringLiteral("Acceso directo"));
    EXPECT_EQ(TipoEnlace(touch(folder, QStringLiteral("Diario.url"))).name, QStringLiteral("Página Web"));
    EXPECT_EQ(TipoEnlace(folder.path()).name, QStringLiteral("Carpeta"));
    EXPECT_EQ(TipoEnlace(folder.file(QStringLiteral("falta.txt"))).name, QStringLiteral("no identificado"));
    // The environment variable is not expanded, so the path is not found and stays unidentified.
    EXPECT_EQ(TipoEnlace(QStringLiteral("%windir%\\notepad.exe")).name, QStringLiteral("no identificado"));
}
