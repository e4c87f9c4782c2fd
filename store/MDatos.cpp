/*
 * Builds the data module: the catalogue connection, seeded with default settings and two pictures
 * when it is new, then the colour and settings caches read from its constantes row, with rejected
 * values, a read-only catalogue and unsafe locks each told to the user once. The settings and
 * colour methods build a SettingsTable over the connection for a single call. Storing a link
 * always passes through DireccionesBeforePost before LinkTable inserts or updates it.
 */
#include "store/MDatos.h"

#include "platform/AppError.h"
#include "platform/Platform.h"
#include "store/DefaultPictures.h"
#include "store/LinkTable.h"
#include "store/PictureTable.h"
#include "store/SettingsTable.h"
#include "store/TextUtils.h"

#include <QFileInfo>

// The default catalogue is the program folder joined directly to "Trevalia.abs", so the folder
// must already end with its separator.
TMD::TMD(Platform& platform, const QString& programFolder)
    : TMD(platform, programFolder, programFolder + QStringLiteral("Trevalia.abs"))
{ }

TMD::TMD(Platform& platform, const QString& programFolder, const QString& databaseFile,
    FileSystems::Probe fileSystem)
    : m_platform(platform)
    , m_rutaPrograma(programFolder)
    , m_listaIconos(DefaultPictures::load())
    , m_enlaces(
          databaseFile, [this](Database& database) { seedNewDatabase(database); }, std::move(fileSystem))
{
    QStringList rejected;
    // Colours are read before settings: if LeerColores throws, CargarConstantes is skipped, and
    // rejected keeps only what was appended before the error.
    try {
        rejected << LeerColores();
        rejected << CargarConstantes();
    } catch (const AppError& error) {
        m_platform.showError(error.message());
    }
    if (!rejected.isEmpty())
        m_platform.showInformation(
            QStringLiteral("Estos valores de la configuración no son válidos y se usa en su lugar el valor "
                           "predeterminado:\n")
            + rejected.join(u'\n'));
    if (!m_enlaces.readOnlyReason().isEmpty())
        m_platform.showInformation(m_enlaces.readOnlyReason()
            + QStringLiteral("\nEl catálogo se abre sólo para leer: los cambios no se podrán guardar."));
    if (m_enlaces.unsafeLocks())
        m_platform.showInformation(QStringLiteral(
            "El catálogo está en una carpeta de red que no garantiza los bloqueos: si se usa a la "
            "vez desde otro equipo, los cambios de uno pueden estropear los del otro. Úselo "
            "desde un solo equipo cada vez."));
}

QStringList TMD::CargarConstantes()
{
    return SettingsTable(m_enlaces).load(constantes);
}

void TMD::RestaurarConstantesPredetermindas()
{
    SettingsTable(m_enlaces).restoreDefaults();
}

QStringList TMD::LeerColores()
{
    return SettingsTable(m_enlaces).loadColours(colores);
}

void TMD::GuardarColores()
{
    SettingsTable(m_enlaces).saveColours(colores);
}

void TMD::ColoresPredeterminados()
{
    colores = ColourScheme::defaults();
    GuardarColores();
}

int TMD::NumRegDirecciones()
{
    try {
        // Any AppError while counting gives 0, so callers cannot tell an empty catalogue from a
        // failed count.
        return LinkTable(m_enlaces).count();
    } catch (const AppError&) {
        return 0;
    }
}

void TMD::DireccionesBeforePost(Link& link)
{
    LinkTable::prepare(link, m_platform.now());
}

qint64 TMD::PostDireccion(Link& link)
{
    DireccionesBeforePost(link);
    LinkTable links(m_enlaces);
    // An id of 0 marks a new link; insert's id is written back into the link. For an update the
    // link's own id is returned, whatever update reports.
    if (link.id == 0)
        link.id = links.insert(link);
    else
        links.update(link);
    return link.id;
}

void TMD::seedNewDatabase(Database& database)
{
    // QList::value gives a null image when the default picture list lacks that index.
    SettingsTable(database).insertDefaults();
    PictureTable pictures(database);
    pictures.insert({DefaultPictures::Web, QStringLiteral("Página web"),
        DefaultPictures::toBmp(m_listaIconos.value(DefaultPictures::Web))});
    pictures.insert({DefaultPictures::Folder, QStringLiteral("Carpeta"),
        DefaultPictures::toBmp(m_listaIconos.value(DefaultPictures::Folder))});
}
