/*
 * Drives the launcher side of TMD through a fake platform. Each test builds a catalogue in a
 * temporary folder and calls AbrirLink, RunAsAdmin, ExisteEnlace, BuscarIcono2 or BorrarCarpeta.
 * It then checks what the fake recorded: the shell requests in opened, the boxes in messages, and
 * the elevated and trashed lists. AbrirLink returns an empty string on success and the text to
 * show otherwise, so tests compare it with QString() or with the fixed missing-link text. Links
 * that ExisteEnlace must find are stored first through PostDireccion.
 */
#include "store/MDatos.h"

#include "platform/AppError.h"
#include "store/BrowserTable.h"
#include "store/LinkTable.h"

#include "FakePlatform.h"
#include "TempFolder.h"
#include "TestSystem.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class Launcher : public ::testing::Test
{
protected:
    TempFolder folder;
    FakePlatform platform;
    // Declared after folder and platform so that both exist before TMD is built on them; the
    // catalogue database is created inside the temporary folder.
    TMD md {platform, folder.path()};

    // Creates an empty file so that existence checks pass, and returns its full path; the QFile
    // closes when it leaves scope.
    QString file(const QString& name)
    {
        const QString path = folder.file(name);
        QFile created(path);
        created.open(QIODevice::WriteOnly);
        return path;
    }

    // Posts a new link with only title and address set, and returns the id PostDireccion gives it,
    // for lookups that must find a stored row.
    qint64 store(const QString& titulo, const QString& direccion)
    {
        Link link;
        link.titulo = titulo;
        link.direccion = direccion;
        return md.PostDireccion(link);
    }
};

// The exact text AbrirLink returns for an address it takes as a file that is not there.
const QString Missing = QStringLiteral("Este enlace no existe o no es accesible en este momento");

} // namespace

// Each ShellRequest compares as program, argument and start folder. When a browser is named or
// made the default, the browser's path is the program and the address its argument. With neither,
// the address itself goes to the system with no program.
TEST_F(Launcher, AWebAddressOpensInItsBrowserOrTheSystems)
{
    BrowserTable(md.Enlaces()).insert({QStringLiteral("FIREFOX"), QStringLiteral("/usr/bin/firefox")});
    EXPECT_EQ(md.AbrirLink(QStringLiteral("https://elpais.com"), QStringLiteral("FIREFOX")), QString());
    EXPECT_EQ(md.AbrirLink(QStringLiteral("https://elpais.com"), QString()), QString());
    // Only the cached constants change here; AbrirLink picks up the default browser from them
    // without any reload.
    md.constantes.navegadordefecto = QStringLiteral("FIREFOX");
    EXPECT_EQ(md.AbrirLink(QStringLiteral("https://bbva.es"), QString()), QString());
    EXPECT_EQ(platform.opened,
        QList<ShellRequest>({{QStringLiteral("/usr/bin/firefox"), QStringLiteral("https://elpais.com"), {}},
            {QStringLiteral("https://elpais.com"), {}, {}},
            {QStringLiteral("/usr/bin/firefox"), QStringLiteral("https://bbva.es"), {}}}));
    EXPECT_TRUE(platform.messages.isEmpty());
}

// A browser name absent from the browser table does not stop the open: one information box names
// it, and the address goes to the system as if no browser were given.
TEST_F(Launcher, AnUnknownBrowserIsToldAndTheSystemOpensTheLink)
{
    md.AbrirLink(QStringLiteral("https://elpais.com"), QStringLiteral("OPERA"));
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {QStringLiteral("El navegador OPERA no existe en la tabla de navegadores (CONSTANTES)\n"
                                    "           Se abrirá con el navegador por defecto del sistema")});
    EXPECT_EQ(platform.opened, QList<ShellRequest>({{QStringLiteral("https://elpais.com"), {}, {}}}));
}

// Addresses without a scheme are taken as file paths, so a host-and-path text and an absent file
// both return the missing text with nothing opened. A path with no extension is passed on
// unchecked as a folder, and an empty address succeeds without any request.
TEST_F(Launcher, MissingFilesAreNotOpenedButFoldersArePassedOn)
{
    EXPECT_EQ(md.AbrirLink(QStringLiteral("ejemplo.com/precios"), QString()), Missing);
    EXPECT_EQ(md.AbrirLink(QStringLiteral("C:\\Datos\\informe.pdf"), QString()), Missing);
    EXPECT_EQ(md.AbrirLink(folder.file(QStringLiteral("borrado.pdf")), QString()), Missing);
    EXPECT_TRUE(platform.opened.isEmpty());
    EXPECT_EQ(md.AbrirLink(QStringLiteral("C:\\Datos\\Antigua"), QString()), QString());
    EXPECT_EQ(md.AbrirLink(QString(), QString()), QString());
    EXPECT_EQ(platform.opened, QList<ShellRequest>({{QStringLiteral("C:\\Datos\\Antigua"), {}, {}}}));
}

// The third field of each request is the start folder. A .exe always gets its own folder and a
// document gets none. The two files with the execute bit get it only where the platform honours
// execute permission; the PDF with the execute bit gets none.
TEST_F(Launcher, ProgramsStartInTheirOwnFolderDocumentsInNone)
{
    const QString document = file(QStringLiteral("carta.odt"));
    const QString program = file(QStringLiteral("juego.EXE"));
    // Writes the given first bytes and leaves only owner read and execute, so the file can be
    // judged both by its permission and by its content.
    const auto executable = [this](const QString& name, const QByteArray& bytes) {
        const QString path = folder.file(name);
        QFile created(path);
        created.open(QIODevice::WriteOnly);
        created.write(bytes);
        created.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return path;
    };
    const QString script = executable(QStringLiteral("lanzar"), "#!/bin/sh\n");
    const QString binary = executable(QStringLiteral("herramienta"),
        "\x7F"
        "ELF\x02\x01");
    // Every file of a FAT or NTFS mount carries the execute bit: that makes no program.
    const QString mounted = executable(QStringLiteral("informe.pdf"), "%PDF-1.7");
    // Results are ignored here; only the recorded requests, in this order, are checked.
    for (const QString& address : {document, program, script, binary, mounted})
        md.AbrirLink(address, QString());
    // Where the execute permission means nothing, only the .exe is a program.
    const QString programFolder = TestSystem::hasExecutePermission() ? folder.path() : QString();
    EXPECT_EQ(platform.opened,
        QList<ShellRequest>({{document, {}, {}}, {program, {}, folder.path()}, {script, {}, programFolder},
            {binary, {}, programFolder}, {mounted, {}, {}}}));
}

// The dot makes the name look as if it had an extension. Because the folder exists, it is opened
// rather than reported missing.
TEST_F(Launcher, AnExistingFolderWithADotInItsNameOpens)
{
    const QString project = folder.file(QStringLiteral("Proyecto v1.2"));
    ASSERT_TRUE(QDir().mkpath(project));
    EXPECT_EQ(md.AbrirLink(project, QString()), QString());
    EXPECT_EQ(platform.opened, QList<ShellRequest>({{project, {}, {}}}));
}

// When the shell throws, AbrirLink returns the error's text as its result instead of letting the
// exception escape.
TEST_F(Launcher, ALinkTheSystemCannotOpenIsSaid)
{
    platform.shellFailure = QStringLiteral("El sistema no sabe abrir https://elpais.com.");
    EXPECT_EQ(md.AbrirLink(QStringLiteral("https://elpais.com"), QString()), platform.shellFailure);
}

// Only APPDATA is set in the fake environment, so its value replaces the variable before the
// request is made. The expanded path has no extension and is passed on without an existence check.
TEST_F(Launcher, OnlyADefinedVariableIsExpanded)
{
    platform.environment.insert(QStringLiteral("APPDATA"), QStringLiteral("C:\\Users\\ana\\AppData"));
    md.AbrirLink(QStringLiteral("%APPDATA%\\Microsoft"), QString());
    // A file address with a variable fails the existence test, which comes first.
    EXPECT_EQ(md.AbrirLink(QStringLiteral("%WINDIR%\\notepad.exe"), QString()), Missing);
    // Percent escapes of a web address are no variable: the address stays as it is.
    md.AbrirLink(QStringLiteral("https://buscar.es/?q=a%20b%20c"), QString());
    EXPECT_EQ(platform.opened,
        QList<ShellRequest>({{QStringLiteral("C:\\Users\\ana\\AppData\\Microsoft"), {}, {}},
            {QStringLiteral("https://buscar.es/?q=a%20b%20c"), {}, {}}}));
}

// The first call is let through and recorded as the program alone, since its parameters are empty.
// Once the fake refuses, RunAsAdmin must let the AppError through with its text unchanged.
TEST_F(Launcher, RunAsAdminPassesTheRefusalOn)
{
    md.RunAsAdmin(QStringLiteral("/usr/bin/gparted"), QString());
    EXPECT_EQ(platform.elevated, QStringList {QStringLiteral("/usr/bin/gparted")});
    platform.adminRefusal
        = QStringLiteral("Error de Sistema.  Código: 126.\nLa operación ha sido cancelada por el usuario.");
    try {
        md.RunAsAdmin(QStringLiteral("/usr/bin/gparted"), QString());
        FAIL() << "a refusal must be reported";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), platform.adminRefusal);
    }
}

// An empty title is computed from the address: the raised file name without extension matches the
// stored INFORME. A given title is raised before comparing, while the address must match exactly,
// case included.
TEST_F(Launcher, ExisteEnlaceComparesTheComputedTitleAndTheExactAddress)
{
    const qint64 informe = store(QStringLiteral("INFORME"), QStringLiteral("C:\\Datos\\informe.pdf"));
    EXPECT_EQ(md.ExisteEnlace(QString(), QStringLiteral("C:\\Datos\\informe.pdf")), informe);
    EXPECT_EQ(md.ExisteEnlace(QStringLiteral("informe"), QStringLiteral("C:\\Datos\\informe.pdf")), informe);
    EXPECT_EQ(md.ExisteEnlace(QString(), QStringLiteral("C:\\DATOS\\INFORME.PDF")), 0);
    EXPECT_EQ(md.ExisteEnlace(QStringLiteral("OTRO"), QStringLiteral("C:\\Datos\\informe.pdf")), 0);

    // A 120-letter title matches the stored 100-letter one, so the title given is cut to 100
    // before the raised comparison.
    const QString longTitle = QString(120, u'a');
    const qint64 stored = store(QString(100, u'A'), QStringLiteral("https://largo.es"));
    EXPECT_EQ(md.ExisteEnlace(longTitle, QStringLiteral("https://largo.es")), stored);

    // Double quotes inside both the title and the address still let the stored row be found.
    const qint64 quoted = store(QStringLiteral("MONITOR 27\""), QStringLiteral("https://tienda.es/\"x\""));
    EXPECT_EQ(
        md.ExisteEnlace(QStringLiteral("Monitor 27\""), QStringLiteral("https://tienda.es/\"x\"")), quoted);

    EXPECT_EQ(LinkQueries::existeEnlace(QStringLiteral("INFORME"), QStringLiteral("C:\\a.pdf")).lines(),
        QStringList({QStringLiteral("Select id,titulo,direccion from direcciones"),
            QStringLiteral("Where (titulo = \"INFORME\")  and ( direccion = \"C:\\a.pdf\") ")}));
}

// A shortcut is compared by what it points at. The stored link has a different title and the
// target path as its address, yet it is found whatever title is passed.
TEST_F(Launcher, ExisteEnlaceComparesAShortcutByItsTarget)
{
    const QString target = file(QStringLiteral("notas.txt"));
    const QString shortcut = folder.file(QStringLiteral("Mis notas.lnk"));
    QFile lnk(shortcut);
    ASSERT_TRUE(lnk.open(QIODevice::WriteOnly));
    // Builds a small shortcut file by hand: the fixed header bytes and four more, zero padding up
    // to offset 0x4C, then a length-prefixed UTF-16 relative path and four closing zero bytes.
    QByteArray bytes = QByteArray::fromHex("4C0000000114020000000000C000000000000046");
    bytes.append(char(0x88)).append(3, '\0');
    bytes.append(QByteArray(0x4C - bytes.size(), '\0'));
    const QString relative = QStringLiteral("notas.txt");
    bytes.append(char(relative.size())).append('\0');
    bytes.append(reinterpret_cast<const char*>(relative.utf16()), relative.size() * 2);
    bytes.append(4, '\0');
    lnk.write(bytes);
    lnk.close();

    const qint64 id = store(QStringLiteral(">MIS NOTAS"), target);
    EXPECT_EQ(md.ExisteEnlace(QString(), shortcut), id);
    EXPECT_EQ(md.ExisteEnlace(QStringLiteral("cualquier título"), shortcut), id);
}

// nicono is 1 for a web address and for a file that does not exist, and 2 for an existing folder.
// It is 0 when the file exists and the platform supplies its icon, which comes back in bitmap.
TEST_F(Launcher, BuscarIcono2GivesTheIconKind)
{
    EXPECT_EQ(md.BuscarIcono2(QStringLiteral("https://elpais.com")).nicono, 1);
    EXPECT_EQ(md.BuscarIcono2(folder.file(QStringLiteral("no-existe.txt"))).nicono, 1);
    EXPECT_EQ(md.BuscarIcono2(folder.path()).nicono, 2);

    platform.fileIcon = QImage(32, 32, QImage::Format_ARGB32);
    platform.fileIcon.fill(Qt::red);
    const TMD::IconoEnlace own = md.BuscarIcono2(file(QStringLiteral("carta.odt")));
    EXPECT_EQ(own.nicono, 0);
    EXPECT_EQ(own.bitmap.size(), QSize(32, 32));
    EXPECT_EQ(own.bitmap.pixelColor(5, 5), QColor(Qt::red));

    // With a null icon from the platform, the kind is still 0 for the existing file, but one
    // information box says the icon cannot be shown.
    platform.fileIcon = QImage();
    EXPECT_EQ(md.BuscarIcono2(folder.file(QStringLiteral("carta.odt"))).nicono, 0);
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {QStringLiteral("no puedo mostrar el icono")});
}

// BorrarCarpeta returns the trash call's answer; the fake records only the paths it moved, so the
// refused one is absent.
TEST_F(Launcher, BorrarCarpetaReportsTheTrashsAnswer)
{
    EXPECT_TRUE(md.BorrarCarpeta(QStringLiteral("/home/ana/Viejo")));
    platform.trashWorks = false;
    EXPECT_FALSE(md.BorrarCarpeta(QStringLiteral("/home/ana/Otro")));
    EXPECT_EQ(platform.trashed, QStringList {QStringLiteral("/home/ana/Viejo")});
}
