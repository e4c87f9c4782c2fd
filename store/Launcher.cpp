// The data module's operations on what a link points to.
#include "store/MDatos.h"

#include "formats/ShellLink.h"
#include "platform/AppError.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "store/BrowserTable.h"
#include "store/LinkTable.h"
#include "store/TextUtils.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// The position after the last separator or ":" of an address, where its name begins.
qsizetype nameStart(const QString& address)
{
    // The later of the two positions wins, so a ":" that follows the last separator also marks
    // where the name begins.
    return std::max(Paths::lastSeparator(address), address.lastIndexOf(u':')) + 1;
}

QString extensionOf(const QString& address)
{
    const qsizetype start = nameStart(address);
    const qsizetype dot = address.lastIndexOf(u'.');
    // Only a dot inside the name counts, so a dot in a folder or host part gives no extension; the
    // extension keeps its dot, as in ".EXE".
    return dot >= start ? address.mid(dot) : QString();
}

bool isFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace

QString TMD::AbrirLink(const QString& address, const QString& browser)
{
    // An empty browser falls back to the configured default; the warning is shown only when a
    // non-empty name is missing from the table.
    const QString name = browser.isEmpty() ? constantes.navegadordefecto : browser;
    QString program;
    if (const std::optional<Browser> found = BrowserTable(m_enlaces).find(name))
        program = found->ruta;
    else if (!name.isEmpty())
        m_platform.showInformation(QStringLiteral("El navegador ") + name
            + QStringLiteral(" no existe en la tabla de navegadores (CONSTANTES)") + u'\n'
            + QStringLiteral("           Se abrirá con el navegador por defecto del sistema"));

    // Any address that holds "HTTP", in any letter case and anywhere in it, is treated as web.
    const bool web = address.toUpper().contains(QStringLiteral("HTTP"));
    // Only non-web addresses with an extension are checked for existence, and this happens before
    // any variable is expanded; addresses without an extension go to the shell unchecked.
    if (!extensionOf(address).isEmpty() && !web && !QFileInfo::exists(address))
        return QStringLiteral("Este enlace no existe o no es accesible en este momento");
    // An empty address has no extension, so it gets past the check above and returns here with
    // nothing to report.
    if (address.isEmpty())
        return {};

    const QString target = expandFirstVariable(address, m_platform.variables());

    ShellRequest request {target, {}, {}};
    // A web address with a known browser runs that browser, passing the address as its argument;
    // in every other case the shell opens the target itself.
    if (web && !program.isEmpty())
        request = {program, target, {}};
    else if (extensionOf(target).toUpper() == QStringLiteral(".EXE") || Paths::isProgram(target))
        request.workingFolder = target.left(nameStart(target));
    try {
        m_platform.shellOpen(request);
    } catch (const AppError& error) {
        // A link that did not open is said, not passed over in silence.
        return error.message();
    }
    // The empty text tells the caller that the link opened.
    return {};
}

void TMD::RunAsAdmin(const QString& program, const QString& parameters)
{
    m_platform.runAsAdmin(program, parameters);
}

qint64 TMD::ExisteEnlace(const QString& title, const QString& address)
{
    // When no title is given, the address's file name takes its place.
    QString titulo = title.isEmpty() ? NombreFichero(address) : title;
    QString direccion = address;
    // A shortcut is matched by what it points to, under the title ">" followed by the shortcut's
    // own file name in upper case.
    if (const std::optional<QString> target = shortcutTarget(direccion)) {
        titulo = u'>' + MayusculasEsp(NombreFichero(direccion));
        direccion = *target;
    }
    // The title is raised and cut the same way LinkTable stores it, so the exact equality in
    // existeEnlace can match.
    titulo = LinkTable::storedTitle(titulo);
    Cursor cursor = m_enlaces.query(LinkQueries::existeEnlace(titulo, direccion));
    // 0 stands for no such link.
    return cursor.next() ? cursor.integer(u"id") : 0;
}

TMD::IconoEnlace TMD::BuscarIcono2(const QString& address)
{
    IconoEnlace result;
    if (isFile(address)) {
        const QImage icon = m_platform.associatedIcon(address);
        if (icon.isNull()) {
            m_platform.showInformation(QStringLiteral("no puedo mostrar el icono"));
            return result;
        }
        // The icon is drawn onto white, so its transparent pixels come out white; nicono keeps its
        // default value.
        result.bitmap = QImage(icon.size(), QImage::Format_ARGB32);
        result.bitmap.fill(Qt::white);
        QPainter painter(&result.bitmap);
        painter.drawImage(0, 0, icon);
    } else if (QFileInfo(address).isDir()) {
        // Folders take default picture 2 and anything else that is not a file takes picture 1, the
        // same numbers as DefaultPictures::Folder and DefaultPictures::Web.
        result.nicono = 2;
    } else {
        result.nicono = 1;
    }
    return result;
}

bool TMD::BorrarCarpeta(const QString& path)
{
    return m_platform.moveFolderToTrash(path);
}
