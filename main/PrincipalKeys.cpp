// The main window's keyboard: the search box, the group selector and the list.
#include "main/Principal.h"

#include "catalogue/LinkListModel.h"
#include "components/Guarded.h"
#include "main/Countdown.h"
#include "platform/Platform.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Serves the five widgets connectControls installs this filter on; returning true consumes the
// event, and every event not consumed here falls through to the base filter.
bool TFormPrincipal::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == EBusqueda) {
        // Both press and release go to searchBoxKey: it acts on F1 and F2 on release and on every
        // other key on press.
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
            return searchBoxKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::MouseButtonPress)
            m_countdown->restart();
    } else if (watched == ComboGrupos && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Down past the last item sets index -1, leaving nothing selected; setting the index does
        // not emit activated, so no search runs here.
        if (key->key() == Qt::Key_Down) {
            const int next = ComboGrupos->currentIndex() + 1;
            ComboGrupos->setCurrentIndex(next < ComboGrupos->count() ? next : -1);
            return true;
        }
        // Up stops at item 0 and is consumed even there.
        if (key->key() == Qt::Key_Up) {
            if (ComboGrupos->currentIndex() > 0)
                ComboGrupos->setCurrentIndex(ComboGrupos->currentIndex() - 1);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            BotBorrarFiltro->click();
            return true;
        }
        // A key that types text moves focus to the search box; the event itself is not consumed
        // here.
        if (!key->text().isEmpty()) {
            EBusqueda->setFocus();
            return false;
        }
    } else if (watched == DBGrid1) {
        if (type == QEvent::KeyPress)
            return gridKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::FocusIn) {
            // Focus arriving on an empty list is passed on to the search box.
            if (m_model->rowCount() == 0)
                EBusqueda->setFocus();
            m_countdown->restart();
        }
        if (type == QEvent::FocusOut) {
            // Focus lost to a popup, such as the context menu, or to another window keeps the
            // selection; any other loss clears it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                DBGrid1->clearSelection();
        }
    } else if (watched == DBGrid1->viewport() && type == QEvent::MouseMove) {
        m_countdown->restartInterval();
    } else if (watched == LSegundos && type == QEvent::MouseButtonDblClick) {
        m_countdown->toggle();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TFormPrincipal::searchBoxKey(QKeyEvent* key)
{
    if (key->type() == QEvent::KeyRelease) {
        if (key->key() == Qt::Key_F1 || key->key() == Qt::Key_F2) {
            ComboGrupos->setCurrentIndex(key->key() == Qt::Key_F1 ? 1 : 2);
            guarded(m_platform, [this] { ComboGruposSelect(); });
            return true;
        }
        return false;
    }
    // Any key that produces text counts as activity and restarts the countdown.
    if (!key->text().isEmpty())
        m_countdown->restart();
    // Alt with a letter is an underlined letter of a menu or a button, never text (AltGr
    // does not count as Alt).
    if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier)
        && !key->text().isEmpty())
        return true;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With exactly one row listed, Enter opens it at once; the search then runs again in every
        // case.
        if (m_model->rowCount() == 1) {
            DBGrid1->setFocus();
            DBGrid1->selectRow(0);
            MAbrirEnlace->trigger();
        }
        guarded(m_platform, [this] { ComboGruposSelect(); });
        return true;
    case Qt::Key_Escape:
        BotBorrarFiltro->click();
        return true;
    case Qt::Key_Down:
        if (m_model->rowCount() > 0) {
            DBGrid1->setCurrentIndex(m_model->index(0, LinkListModel::Titulo));
            DBGrid1->setFocus();
        }
        return true;
    case Qt::Key_Delete:
        // Clearing the text raises textChanged, which leads to EBusquedaChange unless a silent
        // change is under way.
        EBusqueda->clear();
        return true;
    case Qt::Key_Insert:
        MNuevoEnlace->trigger();
        return true;
    default:
        return false;
    }
}

bool TFormPrincipal::gridKey(QKeyEvent* key)
{
    // Editing and opening need at least one row; the other keys act on an empty list too.
    const bool hasRows = m_model->rowCount() > 0;
    switch (key->key()) {
    case Qt::Key_Escape:
        BotBorrarFiltro->click();
        return true;
    case Qt::Key_Insert:
        MNuevoEnlace->trigger();
        return true;
    case Qt::Key_Delete:
        MBorrarEnlace->trigger();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The keypad's Enter is Enter; Shift does not change what Enter does.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier && hasRows)
            MEditarEnlace->trigger();
        // Plain Enter adds the current row to the selection and opens only when exactly one row
        // ends up selected, so Enter over several selected rows opens nothing.
        if ((modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && hasRows) {
            const QModelIndex current = DBGrid1->currentIndex();
            if (current.isValid())
                DBGrid1->selectionModel()->select(
                    current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            if (selectedRows().size() == 1)
                MAbrirEnlace->trigger();
        }
        // Enter is consumed whatever the modifiers or row count, so the view never sees it.
        return true;
    }
    default:
        return false;
    }
}
