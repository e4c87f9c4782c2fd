// The utility windows opened from the main window's menu.
#include "main/Principal.h"

#include "browsers/ManNavegadores.h"
#include "catalogue/CatalogueMerge.h"
#include "catalogue/LinkExport.h"
#include "catalogue/LinkListModel.h"
#include "catalogue/SyncConflicts.h"
#include "dialogs/Acercade.h"
#include "dialogs/BorrarBD.h"
#include "dialogs/ComprobarEnlaces.h"
#include "dialogs/Configuracion.h"
#include "dialogs/Duplicados.h"
#include "dialogs/ManColores.h"
#include "import/LeerFavoritos.h"
#include "main/Countdown.h"
#include "platform/AppError.h"
#include "platform/LocalFiles.h"
#include "platform/Platform.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/TextUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>

// After the import window closes, the group it reports is selected. The inner block ends the
// countdown pause and destroys the window before the selector is touched.
void TFormPrincipal::MImportarFavoritosExecute()
{
    QString code;
    {
        const CountdownPause pause(*m_countdown);
        TFormLeerFavoritos window(m_md, this);
        m_platform.runModal(window);
        code = window.CodigoGrupo;
    }
    // An empty group code leaves the group submenu and the selector untouched.
    if (code.isEmpty())
        return;
    SubMenuGrupos();
    selectGroupCode(code);
}

// Exports the links currently listed to HTML or XBEL, as chosen by the file's extension.
void TFormPrincipal::MExportarEnlacesExecute()
{
    const CountdownPause pause(*m_countdown);
    const QString file
        = m_platform.saveFileName(QStringLiteral("Exportar enlaces"), QStringLiteral("Trevalia-enlaces.html"),
            QStringLiteral("Favoritos en HTML (*.html *.htm);;Marcadores XBEL (*.xbel)"));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    // The list as it stands; with nothing chosen and nothing typed, that is every link.
    if (!m_model->isOpen())
        ComboGruposSelect();
    // Written whole or not at all.
    QSaveFile output(file);
    // Open and commit failures both throw this same AppError, with the reason taken from
    // LocalFiles::writeFailure.
    const auto failed = [&output, &file] {
        return AppError(
            QStringLiteral("No se puede escribir %1: %2").arg(file, LocalFiles::writeFailure(output, file)));
    };
    // If the function throws before commit, the QSaveFile is destroyed uncommitted, so any file
    // already at that path stays as it was.
    if (!output.open(QIODevice::WriteOnly))
        throw failed();
    // The test ignores case, so ".XBEL" also gives XBEL. Every other extension, not only .html and
    // .htm, gives the Netscape format.
    const ExportFormat format = file.endsWith(QStringLiteral(".xbel"), Qt::CaseInsensitive)
        ? ExportFormat::Xbel
        : ExportFormat::Netscape;
    const qint64 written = exportLinks(m_md.Enlaces(), m_model->ids(), output, m_platform.now(), format);
    // A negative count is treated as a failed export, as is a failed commit.
    if (written < 0 || !output.commit())
        throw failed();
    m_platform.showInformation(QStringLiteral("Se han exportado %1 enlaces a %2").arg(written).arg(file));
}

// The file dialog starts in the folder that holds the current catalogue.
void TFormPrincipal::MIncorporarCatalogoExecute()
{
    const CountdownPause pause(*m_countdown);
    const QString file = m_platform.openFileName(QStringLiteral("Incorporar otro catálogo"),
        QFileInfo(m_md.Enlaces().fileName()).absolutePath(),
        QStringLiteral("Catálogos de Trevalia (*.abs);;Todos los archivos (*)"));
    if (file.isEmpty())
        return;
    takeIn(file);
}

// Merges another catalogue into this one, refreshes the selector and the list, and then reports
// the counts.
void TFormPrincipal::takeIn(const QString& file)
{
    CatalogueMergeReport report;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The scope guard restores the cursor even if mergeCatalogue throws. Because the block
        // closes before the message box, the wait cursor is gone by the time the box appears.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        report = mergeCatalogue(m_md, file);
        // The selector offers the groups that came in and keeps showing what it showed.
        const QString shown = ComboGrupos->currentText();
        CargarGrupoCombo();
        // If the group shown earlier no longer exists, findText returns -1, and
        // setCurrentIndex(-1) leaves the selector with no current item.
        ComboGrupos->setCurrentIndex(ComboGrupos->findText(shown));
        refreshList();
        showCount();
    }
    QString told
        = QStringLiteral("Se han incorporado %1 enlaces de %2; %3 ya estaban en este catálogo. Se han "
                         "creado %4 grupos.")
              .arg(report.added)
              .arg(file)
              .arg(report.present)
              .arg(report.groupsMade);
    // Each entry of report.renamed is added to the message on its own line.
    if (!report.renamed.isEmpty())
        told += u'\n' + report.renamed.join(u'\n');
    m_platform.showInformation(told);
}

// Offers to merge each synchronisation conflict copy found beside the catalogue that has not been
// offered before.
void TFormPrincipal::offerConflictCopies()
{
    const QString offered = m_platform.cacheFolder() + QStringLiteral("/copias-en-conflicto.txt");
    for (const QString& copy : SyncConflicts::notOffered(m_md.Enlaces().fileName(), offered)) {
        // The copy is marked before the question is asked. It is therefore offered only once, even
        // when the user declines or the merge throws.
        SyncConflicts::markOffered(copy, offered);
        const CountdownPause pause(*m_countdown);
        if (!m_platform.confirm(
                QStringLiteral("Un servicio de sincronización ha dejado junto al catálogo una copia "
                               "en conflicto:\n%1\n¿Quieres incorporar a este catálogo los enlaces "
                               "que solo tiene esa copia? Después se apartará como %2.")
                    .arg(copy, QFileInfo(copy).fileName() + QStringLiteral(".incorporado"))))
            continue;
        takeIn(copy);
        // A copy that cannot be set aside is reported, and the remaining copies are still offered.
        if (!SyncConflicts::setAside(copy))
            m_platform.showInformation(QStringLiteral("No se ha podido apartar %1.").arg(copy));
    }
}

void TFormPrincipal::MBuscarDuplicadosExecute()
{
    int removed = 0;
    {
        const CountdownPause pause(*m_countdown);
        TFormDuplicados window(m_md, this);
        m_platform.runModal(window);
        removed = window.Quitados;
    }
    // The list and the count are refreshed only when the window reports that it removed at least
    // one link.
    if (removed > 0) {
        refreshList();
        showCount();
    }
}

void TFormPrincipal::MComprobarEnlacesExecute()
{
    // The list as it stands; with nothing chosen and nothing typed, that is every link.
    if (!m_model->isOpen())
        ComboGruposSelect();
    // These are the ids of the list as it stands after the step above, taken from the model.
    const QList<LinkToCheck> links = LinkCheck::linksOf(m_md.Enlaces(), m_model->ids());
    openLinkCheck([&links](TFormComprobarEnlaces& window) { window.check(links); });
}

void TFormPrincipal::MComprobarSeleccionExecute()
{
    const QList<qint64> chosen = selectedIds();
    const QList<LinkToCheck> links
        = LinkCheck::linksOf(m_md.Enlaces(), std::vector<qint64>(chosen.begin(), chosen.end()));
    openLinkCheck([&links](TFormComprobarEnlaces& window) { window.check(links); });
}

void TFormPrincipal::MEnlacesQueFallanExecute()
{
    openLinkCheck([](TFormComprobarEnlaces& window) { window.showStored(); });
}

// Shows the link-check window and passes it a callback that edits one link by id. The callback
// returns false for an id that no longer exists. Otherwise it returns editLink's result, with the
// second argument true when the link's tipo is "F". begin runs before runModal, so the check is
// already set up when the window appears.
void TFormPrincipal::openLinkCheck(const std::function<void(TFormComprobarEnlaces&)>& begin)
{
    {
        const CountdownPause pause(*m_countdown);
        TFormComprobarEnlaces window(
            m_md,
            [this](qint64 id) {
                const std::optional<Link> link = LinkTable(m_md.Enlaces()).find(id);
                return link && editLink(id, link->tipo == u"F");
            },
            this);
        begin(window);
        m_platform.runModal(window);
    }
    // The marks of the links checked change, and links may have been deleted or edited.
    refreshList();
    showCount();
}

// Reloads the selector and selects the item whose text matches code, then applies it with
// ComboGruposSelect. For each item, the token ExtraerToken takes around "-" is trimmed by
// QuitarBlancos before comparing. The search starts at item 1, so the first item is never matched.
// If no item matches, the selector is still reloaded but its selection is not set.
void TFormPrincipal::selectGroupCode(const QString& code)
{
    CargarGrupoCombo();
    for (int position = 1; position < ComboGrupos->count(); ++position) {
        if (QuitarBlancos(ExtraerToken(ComboGrupos->itemText(position), QStringLiteral("-"), 1, 1)) == code) {
            ComboGrupos->setCurrentIndex(position);
            ComboGruposSelect();
            return;
        }
    }
}

void TFormPrincipal::MManNavegadoresExecute()
{
    {
        const CountdownPause pause(*m_countdown);
        TFormManNavegadores window(m_md, this);
        m_platform.runModal(window);
    }
    // A new default browser takes effect at once.
    m_md.CargarConstantes();
    SubMenuNavegadores();
}

void TFormPrincipal::MAcercadeExecute()
{
    const CountdownPause pause(*m_countdown);
    TFormAcercade box(m_md, this);
    m_platform.runModal(box);
}

// A CountdownPause is not used here, because CargarInicio may set the countdown's state itself.
void TFormPrincipal::MConfiguracionExecute()
{
    // The state is read before pausing; reading it afterwards would always report paused.
    const bool wasRunning = m_countdown->isRunning();
    m_countdown->pause();
    {
        TFormConfiguracion window(m_md, this);
        m_platform.runModal(window);
    }
    // Constants are reloaded before CargarInicio runs.
    m_md.CargarConstantes();
    CargarInicio();
    // The countdown goes on as it was before the window, whatever the new start state says.
    if (wasRunning)
        m_countdown->resume();
    else
        m_countdown->pause();
}

// Unlike the other windows, the colours window does not pause the countdown.
void TFormPrincipal::MColoresExecute()
{
    {
        TFormManColores window(m_md, this);
        m_platform.runModal(window);
    }
    // The colours are applied after the window has been destroyed.
    PonerColores();
}

void TFormPrincipal::MBorrarBDExecute()
{
    {
        const CountdownPause pause(*m_countdown);
        TFormBorrarBD window(m_md, this);
        m_platform.runModal(window);
    }
    // The filter button is clicked however the window was closed, so its handler always runs
    // afterwards.
    BotBorrarFiltro->click();
}
