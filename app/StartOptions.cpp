/*
 * Turns the program's arguments into a StartOptions and chooses the catalogue's file.
 * readStartOptions parses with QCommandLineParser. A failed parse, help or version fills answer,
 * which the caller prints instead of opening a window. Help and version still read the other
 * options. databaseLocation then settles the path: the given name, the program's folder, or the
 * data folder, in that order.
 */
#include "app/StartOptions.h"

#include "BuildSettings.h"
#include "platform/Paths.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

const QString Help = QStringLiteral(
    "Uso: trevalia [opciones]\n"
    "Trevalia: catálogo personal de enlaces (páginas web, documentos, carpetas y programas).\n"
    "\n"
    "Opciones:\n"
    "  --database FICHERO   Abre el catálogo guardado en FICHERO.\n"
    "  --nueva-instancia    Abre otra ventana aunque el programa ya esté abierto.\n"
    "  --nuevo-enlace       Abre el editor para dar de alta un enlace nuevo (en la ventana ya\n"
    "                       abierta, si la hay).\n"
    "  -h, --help           Muestra esta ayuda.\n"
    "  -v, --version        Muestra la versión del programa.\n"
    "\n"
    "Sin --database, el catálogo es Trevalia.abs junto al programa si esa carpeta admite\n"
    "escritura; si no, Trevalia.abs en la carpeta de datos del usuario\n"
    "(~/.local/share/Trevalia/ en Linux).\n");

} // namespace

StartOptions readStartOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    // With ParseAsLongOptions a single dash before a word counts as two, so -database is read as
    // --database and not as the letters d, a, t….
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The value name makes --database take a value. A bare --database at the end fails the parse
    // with no unknown option, which leads to the "falta el valor" reason below.
    const QCommandLineOption database(QStringLiteral("database"), QString(), QStringLiteral("FICHERO"));
    const QCommandLineOption newInstance(QStringLiteral("nueva-instancia"));
    const QCommandLineOption newLink(QStringLiteral("nuevo-enlace"));
    const QCommandLineOption help(QStringList {QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList {QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({database, newInstance, newLink, help, version});

    StartOptions options;
    // A failed parse ends with exit code 2, its reason and then the help text. For example, "--foo
    // --bar" gives "opción desconocida: foo, bar".
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        const QString reason = unknown.isEmpty()
            ? QStringLiteral("falta el valor de una opción")
            : QStringLiteral("opción desconocida: ") + unknown.join(QStringLiteral(", "));
        options.answer = QStringLiteral("trevalia: %1\n\n").arg(reason) + Help;
        options.exitCode = 2;
        return options;
    }
    // When both are given, help takes precedence over version. Neither stops the fields below from
    // being filled.
    if (parser.isSet(help))
        options.answer = Help;
    else if (parser.isSet(version))
        options.answer = QStringLiteral("Trevalia %1\n").arg(QStringLiteral(TREVALIA_VERSION));
    options.databaseFile = parser.value(database);
    options.newInstance = parser.isSet(newInstance);
    options.newLink = parser.isSet(newLink);
    return options;
}

QString databaseLocation(const QString& given, const QString& programFolder, const QString& dataFolder)
{
    // Made absolute as text: the name's bytes are kept as they were given.
    if (!given.isEmpty())
        return QDir::toNativeSeparators(
            QDir::cleanPath(QDir::isAbsolutePath(given) ? given : QDir::currentPath() + u'/' + given));
    const QFileInfo besideProgram(QDir(programFolder).filePath(QStringLiteral("Trevalia.abs")));
    // A program installed for the machine keeps each user's catalogue in the user's folder, even
    // when it runs with the rights to write beside itself.
    const bool portable = !Paths::isInstalledProgramFolder(programFolder) && Paths::canWrite(programFolder)
        && (!besideProgram.exists() || Paths::canWrite(besideProgram.filePath()));
    if (portable)
        return QDir::toNativeSeparators(besideProgram.absoluteFilePath());
    // The data folder is created here because this is the only branch that needs it.
    QDir().mkpath(dataFolder);
    return QDir::toNativeSeparators(QDir(dataFolder).filePath(QStringLiteral("Trevalia.abs")));
}
