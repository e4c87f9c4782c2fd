// The main window's actions on links, and the menus that offer them.
#include "main/Principal.h"

#include "catalogue/LinkListModel.h"
#include "catalogue/LinkOperations.h"
#include "components/Guarded.h"
#include "dialogs/AsignaPrioridad.h"
#include "dialogs/VerEnlace.h"
#include "groups/AltaGrupos.h"
#include "main/Countdown.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "store/BrowserTable.h"
#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/TextUtils.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QString GuideName = QStringLiteral("Guia simplificada Trevalia.pdf");
} // namespace

// Returns the grid's current row, or none when nothing is current or when the index lies past the
// model's last row.
std::optional<int> TFormPrincipal::currentRow() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid() || current.row() >= m_model->rowCount())
        return std::nullopt;
    return current.row();
}

QString TFormPrincipal::columnText(int row, int column) const
{
    return m_model->index(row, column).data().toString();
}

// Prepares the link menu for the current row. The row is added to the selection, the single-link
// actions are shown and the optional ones hidden, and then each optional action is shown according
// to the address and the current slice. With two or more rows selected, the actions that need one
// link are hidden again and the texts carry the count. For example, 3 selected rows give "Borrar (
// 3 )  Enlaces".
void TFormPrincipal::PopMenuPonerPopup()
{
    const std::optional<int> row = currentRow();
    if (!row)
        return;
    // Select with Rows adds the row to any existing selection instead of replacing it, so the
    // count below includes it.
    DBGrid1->selectionModel()->select(
        m_model->index(*row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString address = columnText(*row, LinkListModel::Direccion);
    const int count = int(selectedRows().size());

    for (QAction* shown : {Abrirenlace1, BorrarEnlace1, EditarEnlace1, VerEnlace, AsignarPrioridad1})
        shown->setVisible(true);
    AsignarGrupo1->menuAction()->setVisible(true);
    for (QAction* hidden : {AbrirUbicacion1, Abrircomoadministrador1, AnadirFavorPersonal1,
             QuitarFavorPersonal1, AadirFavorito1, Borrargrupo1, BorrarGrupoYEnlaces1, BorraFisicamente})
        hidden->setVisible(false);
    Abrircon1->menuAction()->setVisible(false);

    // Selector positions are 0 for all links, 1 for favourites, 2 for links without group, and 3
    // onward for the groups. Adding a favourite is offered only at position 1, and the group
    // deletions only above position 1.
    const int position = ComboGrupos->currentIndex();
    AadirFavorito1->setVisible(position == 1);
    if (position > 1) {
        Borrargrupo1->setText(QStringLiteral("Borrar el grupo ") + ComboGrupos->currentText());
        Borrargrupo1->setVisible(true);
        BorrarGrupoYEnlaces1->setText(
            QStringLiteral("Borrar grupo y enlaces de: ") + ComboGrupos->currentText());
        BorrarGrupoYEnlaces1->setVisible(true);
    }
    PegarEnlace1->setVisible(m_platform.clipboardFormatCount() > 0);
    // The physical delete is offered only for an existing folder, and only when the settings allow
    // deleting folders.
    if (QFileInfo(address).isDir())
        BorraFisicamente->setVisible(m_md.constantes.BorrarCarpetas);
    if (Paths::containsSeparator(address))
        AbrirUbicacion1->setVisible(true);
    // The test is case-insensitive on the whole address, so both http and https addresses get the
    // open-with submenu.
    if (address.toUpper().contains(QStringLiteral("HTTP")))
        Abrircon1->menuAction()->setVisible(true);
    if (Paths::isProgram(address))
        Abrircomoadministrador1->setVisible(true);
    // Tipo "F" marks a personal favourite, so exactly one of the add and remove actions is shown.
    const bool favourite = columnText(*row, LinkListModel::Tipo) == QStringLiteral("F");
    AnadirFavorPersonal1->setVisible(!favourite);
    QuitarFavorPersonal1->setVisible(favourite);

    if (count < 2) {
        BorrarEnlace1->setText(QStringLiteral("Borrar Enlace"));
        CopiarEnlace->setText(QStringLiteral("Copiar Enlace"));
        Abrirenlace1->setText(QStringLiteral("Abrir enlace..."));
        return;
    }
    // With several links the physical delete is withheld, even for folders.
    BorraFisicamente->setVisible(false);
    BorrarEnlace1->setText(QStringLiteral("Borrar ( %1 )  Enlaces").arg(count));
    CopiarEnlace->setText(QStringLiteral("Copiar Enlaces al portapapeles"));
    Abrirenlace1->setText(QStringLiteral("Abrir ( %1 )  Enlaces...").arg(count));
    for (QAction* hidden : {AbrirUbicacion1, Abrircomoadministrador1, EditarEnlace1, VerEnlace})
        hidden->setVisible(false);
    Abrircon1->menuAction()->setVisible(false);
    for (QAction* shown : {Abrirenlace1, BorrarEnlace1, AnadirFavorPersonal1, QuitarFavorPersonal1})
        shown->setVisible(true);
    AsignarGrupo1->menuAction()->setVisible(true);
}

// The submenu is rebuilt from the browser table, and browsers whose program file does not exist
// are left out.
void TFormPrincipal::SubMenuNavegadores()
{
    Abrircon1->clear();
    for (const Browser& browser : BrowserTable(m_md.Enlaces()).all()) {
        if (QFileInfo(browser.ruta).isFile())
            Abrircon1->addAction(browser.nombre);
    }
}

// Each group entry is "code -name". GruposClick takes the caption's first "-" token back out as
// the code.
void TFormPrincipal::SubMenuGrupos()
{
    AsignarGrupo1->clear();
    AsignarGrupo1->addAction(QStringLiteral("NUEVO GRUPO"));
    AsignarGrupo1->addSeparator();
    AsignarGrupo1->addAction(QStringLiteral("SIN GRUPO"));
    for (const Group& group : GroupTable(m_md.Enlaces()).all())
        AsignarGrupo1->addAction(group.codgrupo + QStringLiteral(" -") + group.nomgrupo);
}

// Opens the current link's address with the named browser's program. When the name is not in the
// table, the program path passed is empty.
void TFormPrincipal::NavegadorClick(const QString& browser)
{
    const std::optional<int> row = currentRow();
    if (!row)
        return;
    const std::optional<Browser> found = BrowserTable(m_md.Enlaces()).find(browser);
    m_platform.shellOpen({found ? found->ruta : QString(), columnText(*row, LinkListModel::Direccion), {}});
}

void TFormPrincipal::MAbrirAdministradorExecute()
{
    if (const std::optional<int> row = currentRow())
        m_md.RunAsAdmin(columnText(*row, LinkListModel::Direccion), QString());
}

void TFormPrincipal::MAbrirUbicacionExecute()
{
    const std::optional<int> row = currentRow();
    if (!row)
        return;
    const QString address = columnText(*row, LinkListModel::Direccion);
    if (!Paths::containsSeparator(address))
        return;
    // The location ends at the last path separator or the last colon, whichever comes later, and
    // keeps that character. For example, with the last separator at position 7 of C:\Docs\a.txt,
    // left(8) opens C:\Docs\.
    const qsizetype end = std::max(Paths::lastSeparator(address), address.lastIndexOf(u':'));
    m_platform.shellOpen({address.left(end + 1), {}, {}});
}

void TFormPrincipal::MAnadirFavoritoExecute()
{
    setFavourite(true);
}

void TFormPrincipal::MQuitarFavoritoExecute()
{
    setFavourite(false);
}

QList<qint64> TFormPrincipal::selectedIds() const
{
    QList<qint64> ids;
    for (const int row : selectedRows())
        ids.append(m_model->idAt(row));
    return ids;
}

// Applies a change to the ids of the selected rows. With nothing selected the user is told and
// nothing changes. The list is refreshed in both cases, but the selection is cleared only after a
// change.
void TFormPrincipal::changeSelection(const std::function<void(LinkOperations&, const QList<qint64>&)>& change)
{
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty()) {
        m_platform.showInformation(QStringLiteral("No hay nada seleccionado"));
    } else {
        LinkOperations operations(m_md);
        change(operations, ids);
        DBGrid1->clearSelection();
    }
    refreshList();
}

void TFormPrincipal::setFavourite(bool favourite)
{
    changeSelection(
        [favourite](LinkOperations& links, const QList<qint64>& ids) { links.setFavourite(ids, favourite); });
}

void TFormPrincipal::MBorrarFavoritosExecute()
{
    if (!m_platform.confirm(QStringLiteral("¿Quieres borrar TODA la lista de favoritos?")))
        return;
    LinkOperations(m_md).clearFavourites();
    ComboGruposSelect();
}

// The choice is cleared before the dialog runs, so it stays empty unless the dialog sets it, and
// an empty choice changes nothing. The countdown is paused only while the dialog is open, because
// the pause's scope ends before the change is applied.
void TFormPrincipal::MAsignarPrioridadExecute()
{
    QString priority;
    {
        const CountdownPause pause(*m_countdown);
        TFormAsignaPrioridad dialog(m_md, this);
        dialog.PrioridadElegida.clear();
        m_platform.runModal(dialog);
        priority = dialog.PrioridadElegida;
    }
    if (!priority.isEmpty())
        changeSelection([&priority](LinkOperations& links, const QList<qint64>& ids) {
            links.setPriority(ids, priority);
        });
}

void TFormPrincipal::MQuitarPrioridadesExecute()
{
    if (!m_platform.confirm(QStringLiteral("¿Quieres eliminar las prioridades de TODOS los enlaces?")))
        return;
    LinkOperations(m_md).clearPriorities();
    ComboGruposSelect();
}

// The caption is the submenu entry clicked. NUEVO GRUPO opens the group dialog and uses the group
// created, or SIN GRUPO when none was created. SIN GRUPO gives an empty code. Any other caption
// gives its first "-" token with the blanks removed.
void TFormPrincipal::GruposClick(const QString& caption)
{
    QString chosen = caption;
    QString created;
    if (chosen == QStringLiteral("NUEVO GRUPO")) {
        TFormAltaGrupos alta(m_md, this);
        alta.GrupoCreado.clear();
        m_platform.runModal(alta);
        created = alta.GrupoCreado;
        chosen = created.isEmpty() ? QStringLiteral("SIN GRUPO") : created;
    }
    const QString code = chosen == QStringLiteral("SIN GRUPO")
        ? QString()
        : QuitarBlancos(ExtraerToken(chosen, QStringLiteral("-"), 1, 1));
    // setGroup is called even with no rows selected; the selection is cleared only when ids came
    // from it.
    const QList<qint64> ids = selectedIds();
    LinkOperations(m_md).setGroup(ids, code);
    if (!ids.isEmpty())
        DBGrid1->clearSelection();
    // A newly created group becomes the current slice, so the user sees the links just moved into
    // it.
    if (!created.isEmpty())
        selectGroup(created);
    refreshList();
    showCount();
}

void TFormPrincipal::MNuevoGrupoExecute()
{
    QString created;
    {
        const CountdownPause pause(*m_countdown);
        TFormAltaGrupos alta(m_md, this);
        alta.GrupoCreado.clear();
        m_platform.runModal(alta);
        created = alta.GrupoCreado;
    }
    if (!created.isEmpty())
        selectGroup(created);
}

void TFormPrincipal::MBorrarGrupoExecute()
{
    deleteSelectedGroup(false);
}

void TFormPrincipal::MBorrarGrupoyEnlacesExecute()
{
    deleteSelectedGroup(true);
}

// Asks with the selector's current text, then removes the group by that text's first "-" token,
// optionally together with its links. The selector is then rebuilt and the clear-filter button is
// clicked.
void TFormPrincipal::deleteSelectedGroup(bool withLinks)
{
    const QString item = ComboGrupos->currentText();
    const QString question = QStringLiteral("¿Quieres BORRAR EL GRUPO :") + item + CRLF
        + (withLinks ? QStringLiteral(" Todos sus ENLACES serán tambien BORRADOS")
                     : QStringLiteral(" Todos sus ENLACES quedarán asignados a SIN GRUPO"));
    if (!m_platform.confirm(question))
        return;
    GroupOperations(m_md).remove(ExtraerToken(item, QStringLiteral("-"), 1, 1), withLinks);
    CargarGrupoCombo();
    BotBorrarFiltro->click();
}

// With fewer than two ids selected, only the current row is asked about and removed, whether or
// not it is selected. With more, every selected row is removed after one confirmation. In either
// case, a catalogue left empty switches the window to its no-links view.
void TFormPrincipal::MBorrarEnlaceExecute()
{
    const std::optional<int> current = currentRow();
    if (!current)
        return;
    const QList<qint64> ids = selectedIds();
    if (ids.size() < 2) {
        if (m_platform.confirm(QStringLiteral("¿Seguro que quieres borrar el enlace: ")
                + columnText(*current, LinkListModel::Titulo) + QStringLiteral(" ?")))
            LinkOperations(m_md).remove({m_model->idAt(*current)});
        refreshList();
        DBGrid1->clearSelection();
    } else if (m_platform.confirm(
                   QStringLiteral("¿Seguro que quieres los %1 enlaces seleccionados?").arg(ids.size()))) {
        LinkOperations(m_md).remove(ids);
        refreshList();
        showCount();
        DBGrid1->clearSelection();
    }
    if (m_md.NumRegDirecciones() == 0)
        presentResult();
}

void TFormPrincipal::MVerEnlaceExecute()
{
    const std::optional<int> row = currentRow();
    if (!row)
        return;
    TFormVerEnlace viewer(
        m_md, columnText(*row, LinkListModel::Titulo), columnText(*row, LinkListModel::Direccion), this);
    m_platform.runModal(viewer);
}

void TFormPrincipal::MBorrarFisicamenteExecute()
{
    const std::optional<int> row = currentRow();
    if (!row)
        return;
    const QString address = columnText(*row, LinkListModel::Direccion);
    // Pads the address to roughly centre it under the question by taking half its length from 28
    // spaces. For example, a 20-character address gets 18 spaces.
    const QString pad = RepetirTexto(QStringLiteral(" "), 28 - int(address.size() / 2));
    const QString question = QStringLiteral("Se BORRARÁ FÍSICAMENTE la CARPETA y TODO SU CONTENIDO") + CRLF
        + QStringLiteral("Carpetas, subcarpetas y archivos contenidos en ellas") + CRLF + CRLF
        + QStringLiteral("¿   Realmente quieres borrar FISICAMENTE LA CARPETA ? ") + CRLF + CRLF + pad
        + address;
    if (!m_platform.confirm(question))
        return;
    // The link's row is removed only after the folder is gone; if the delete fails, the row stays.
    if (!m_md.BorrarCarpeta(address)) {
        m_platform.showInformation(QStringLiteral("No se ha podido borrar la carpeta"));
        return;
    }
    LinkOperations(m_md).remove({m_model->idAt(*row)});
    refreshList();
    DBGrid1->clearSelection();
    m_platform.showInformation(QStringLiteral("Se ha borrado la carpeta y todo su contenido"));
}

void TFormPrincipal::MAbrirEnlaceExecute()
{
    const QList<int> rows = selectedRows();
    const int count = int(rows.size());
    // Confirmation is asked only for 11 or more links, and not when the limit is below 11, since
    // AbrirEnlacesYa then refuses that many anyway.
    if (count < 11 || m_md.constantes.nummaxabrir < 11
        || m_platform.confirm(QStringLiteral("Seguro que quieres abrir %1 enlaces a la vez?").arg(count)))
        AbrirEnlacesYa(rows);
}

void TFormPrincipal::AbrirEnlacesYa(const QList<int>& rows)
{
    // Above the limit the whole request is refused rather than opening the first links. For
    // example, a limit of 10 with 12 rows opens none.
    const int limit = m_md.constantes.nummaxabrir;
    if (limit < rows.size()) {
        m_platform.showInformation(
            QStringLiteral("Se ha configurado que no se pueden abrir más de %1 enlaces a la vez").arg(limit));
        return;
    }
    // Each link opens with the browser in its own row. A non-empty message from AbrirLink is
    // shown, and the remaining links still open.
    for (const int row : rows) {
        const QString message
            = m_md.AbrirLink(m_model->index(row, LinkListModel::Direccion).data().toString(),
                m_model->index(row, LinkListModel::Navegador).data().toString());
        if (!message.isEmpty())
            m_platform.showInformation(message);
    }
    refreshList();
    showCount();
    DBGrid1->clearSelection();
}

void TFormPrincipal::MGuiaExecute()
{
    m_platform.shellOpen({guidePath(), {}, {}});
}

// The guide's name is appended to the program path. If that file is missing at the first show, the
// guide menu item and button are hidden.
QString TFormPrincipal::guidePath() const
{
    return m_md.RutaPrograma() + GuideName;
}
