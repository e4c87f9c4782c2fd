// The windows the main window opens: the link editor, the group windows, the pictures.
#include "main/Principal.h"

#include "catalogue/LinkListModel.h"
#include "components/RadioGroup.h"
#include "editor/AltaDirecciones.h"
#include "groups/BuscarGrupos.h"
#include "groups/ManGrupos.h"
#include "icons/IconosEnlaces.h"
#include "main/Countdown.h"
#include "platform/Platform.h"
#include "store/MDatos.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

// The countdown is held by the pause for the whole function, the editor and the refresh after it
// included; the scope guard clears m_addingLink on every way out, a thrown exception included.
void TFormPrincipal::MNuevoEnlaceExecute()
{
    const CountdownPause pause(*m_countdown);
    m_addingLink = true;
    const auto done = qScopeGuard([this] { m_addingLink = false; });
    TFormAltaDirecciones editor(m_md, this);
    editor.Modo = QStringLiteral("ALTA");
    const QModelIndex current = DBGrid1->currentIndex();
    // Selector items past index 1 give the new link the group code of the current row, or an empty
    // group when no row is current; item 1 is favourites, so the new link starts as one; item 0
    // sets neither.
    if (ComboGrupos->currentIndex() > 1)
        editor.setGrupo(current.isValid()
                ? m_model->index(current.row(), LinkListModel::CodGrupo).data().toString()
                : QString());
    if (ComboGrupos->currentIndex() == 1)
        editor.setFavorito(true);
    m_platform.runModal(editor);
    if (editor.Guardado) {
        // After a store the order switches to its third option, recent, so the new link is
        // expected at row 0 and is made current there.
        ROrden->setItemIndex(2);
        refreshList();
        showCount();
        if (m_model->rowCount() > 0)
            DBGrid1->setCurrentIndex(m_model->index(0, LinkListModel::Titulo));
        CargarGrupoCombo();
    }
    // Runs whether or not the link was stored: when the catalogue holds links but the no-results
    // panel is showing, the filter is cleared so the full list comes back.
    if (m_md.NumRegDirecciones() != 0 && PanelInfo->isVisible())
        BotBorrarFiltro->click();
}

void TFormPrincipal::MEditarEnlaceExecute()
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return;
    const qint64 id = m_model->idAt(current.row());
    // A row whose Tipo column reads "F" is opened as a favourite.
    const bool saved = editLink(
        id, m_model->index(current.row(), LinkListModel::Tipo).data().toString() == QStringLiteral("F"));
    // Refreshed either way: a link another copy deleted meanwhile leaves the list.
    refreshList();
    showCount();
    if (!saved)
        return;
    // The id is looked up again because the refresh may have moved its row; a negative row means
    // it is no longer listed and nothing is made current.
    const int row = m_model->rowOf(id);
    if (row >= 0)
        DBGrid1->setCurrentIndex(m_model->index(row, LinkListModel::Titulo));
}

bool TFormPrincipal::editLink(qint64 id, bool favourite)
{
    TFormAltaDirecciones editor(m_md, this);
    editor.Modo = QStringLiteral("EDITAR");
    // The editor takes the id as text.
    editor.IdEnlace = QString::number(id);
    editor.setFavorito(favourite);
    m_platform.runModal(editor);
    return editor.Guardado;
}

void TFormPrincipal::MManGruposExecute()
{
    {
        const CountdownPause pause(*m_countdown);
        TFormManGrupos window(m_md, this);
        m_platform.runModal(window);
    }
    CargarGrupoCombo();
    BotBorrarFiltro->click();
}

void TFormPrincipal::MIconosEnlacesExecute()
{
    TFormIconosEnlaces library(m_md, this);
    m_platform.runModal(library);
    // The current search runs again once the library window closes.
    ComboGruposSelect();
}

void TFormPrincipal::BotGrupoClick()
{
    const CountdownPause pause(*m_countdown);
    TFormBuscarGrupos picker(m_md, this);
    // Cleared before the run, so an empty value afterwards means no group was chosen and nothing
    // changes.
    picker.GrupoElegido.clear();
    m_platform.runModal(picker);
    if (!picker.GrupoElegido.isEmpty())
        selectGroup(picker.GrupoElegido);
}
