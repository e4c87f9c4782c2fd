/*
 * Builds and drives the main window. The constructor sets up the controls, menus and drop target.
 * The first show applies the colours, sizes the window to the screen and loads the start state
 * from the settings. The group selector and the search box choose what is listed:
 * ComboGruposSelect maps the selector position to a slice, CargarQuery builds the list statement
 * and reopens the model, and presentResult switches between the list and the empty-result panel
 * and picks which menu the grid offers. refreshList reloads the rows while keeping the current
 * link where it still exists.
 */
#include "main/Principal.h"

#include "catalogue/LinkListModel.h"
#include "catalogue/PictureCache.h"
#include "components/Guarded.h"
#include "components/LinkDropTarget.h"
#include "components/RadioGroup.h"
#include "main/Countdown.h"
#include "main/LinkGridDelegate.h"
#include "platform/Platform.h"
#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/SettingsTable.h"
#include "store/TextUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>

namespace {

QString loadListFont()
{
    // The font is registered once per process. When it cannot be loaded, the application font's
    // family is used instead.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/ABeeZee-latin.woff"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QApplication::font().family() : families.first();
    }();
    return family;
}

} // namespace

TFormPrincipal::TFormPrincipal(TMD& md, QWidget* parent)
    : QMainWindow(parent)
    , m_md(md)
    , m_platform(md.platform())
    , m_pictures(std::make_unique<PictureCache>(md.Enlaces()))
    , m_model(new LinkListModel(md.Enlaces(), *m_pictures, this))
    , m_delegate(new LinkGridDelegate(loadListFont(), this))
    , m_countdown(new Countdown(this))
{
    setObjectName(QStringLiteral("FormPrincipal"));
    setWindowTitle(QStringLiteral("Trevalia"));
    buildControls();
    buildMenus();
    connectControls();
    keepMenuLetters();
    m_statement = initialListStatement();
    new TLinkDropTarget(Panel2, DropFormat::File | DropFormat::URL,
        [this](const DroppedLinks& links) { DropTargetDrop(links); });
    m_platform.clearClipboard();
}

TFormPrincipal::~TFormPrincipal() = default;

void TFormPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The setup below runs on the first show only; later shows skip it.
    if (m_shown)
        return;
    m_shown = true;
    guarded(m_platform, [this] {
        PonerColores();
        if (!QFileInfo::exists(guidePath())) {
            MGuia->setVisible(false);
            BotGuia->hide();
        }
        const QScreen* screen = this->screen();
        const QRect whole = screen ? screen->geometry() : QRect(0, 0, 1000, 1000);
        // The height is the screen height less 500, kept between 500 and 825. A 1080-pixel screen
        // gives 580, and a 1440-pixel one gives 825, capped from 940.
        setFixedSize(760, std::clamp(whole.height() - 500, 500, 825));
        move((screen ? screen->availableGeometry() : whole).center() - rect().center());
        DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        SubMenuNavegadores();
        CargarInicio();
        if (m_md.constantes.BorrarInicioClipBoard)
            m_platform.clearClipboard();
        // The model is opened here with default inputs only when CargarInicio left it closed.
        if (!m_model->isOpen())
            m_model->open(ListInputs());
    });
    // Once the window is on screen.
    QTimer::singleShot(0, this, [this] { guarded(m_platform, [this] { offerConflictCopies(); }); });
}

void TFormPrincipal::closeEvent(QCloseEvent* event)
{
    guarded(m_platform, [this] { GuardarPreferencias(); });
    if (m_md.constantes.BorrarFinClipBoard)
        m_platform.clearClipboard();
    QMainWindow::closeEvent(event);
}

void TFormPrincipal::CargarInicio()
{
    const Settings& settings = m_md.constantes;
    CargarGrupoCombo();
    // The saved order and group are used only when the settings keep them on exit; otherwise the
    // order is 0 and all links are listed.
    ROrden->setItemIndex(settings.guardaSalir ? settings.orden : 0);
    ComboGrupos->setCurrentIndex(0);
    // With favoritossihay set, the favourites are shown when any exist; otherwise the selector
    // stays on all links.
    if (!settings.favoritossihay) {
        const int position = settings.guardaSalir ? settings.grupo : 0;
        // A stored position past the last group falls back to every link.
        ComboGrupos->setCurrentIndex(position >= 0 && position < ComboGrupos->count() ? position : 0);
    } else if (NumFavoritos() > 0) {
        ComboGrupos->setCurrentIndex(1);
    }
    CKBuscaAuto->setChecked(settings.buscauto);
    LBuscar->setVisible(!settings.buscauto);
    CKDireccion->setChecked(settings.buscardireccion);
    if (settings.buscardireccion)
        LTextoBusqueda->setText(settings.buscauto
                ? QStringLiteral("Escribe parte del nombre o dirección del enlace")
                : QStringLiteral("Escribe parte del nombre o dirección del enlace y pulsa INTRO"));
    else
        LTextoBusqueda->setText(settings.buscauto
                ? QStringLiteral("Escribe parte del nombre del enlace")
                : QStringLiteral("Escribe parte del nombre del enlace y pulsa INTRO"));
    LNum->clear();
    // The time labels are shown only when a countdown time is set.
    LTiempo1->setVisible(settings.tiempo != 0);
    LSegundos->setVisible(settings.tiempo != 0);
    LSegundos->clear();
    m_countdown->VerTiempo(settings.tiempo);
    EBusqueda->setFocus();
    ComboGruposSelect();
}

void TFormPrincipal::CargarGrupoCombo()
{
    ComboGrupos->clear();
    ComboGrupos->addItems(
        {QStringLiteral("TODOS"), QStringLiteral("FAVORITOS"), QStringLiteral("SIN GRUPO")});
    for (const Group& group : GroupTable(m_md.Enlaces()).all())
        ComboGrupos->addItem(group.codgrupo + u'-' + group.nomgrupo);
    // The drop-down shows two rows more than there are entries, up to 30. For example, 5 entries
    // show 7 rows.
    ComboGrupos->setMaxVisibleItems(std::min(ComboGrupos->count() + 2, 30));
    // A rebuilt selector shows no item until one is chosen.
    ComboGrupos->setCurrentIndex(-1);
    // The group submenu of the link menu always lists the same groups.
    SubMenuGrupos();
}

// Positions are -1 for nothing chosen after a rebuild, 0 for all links, 1 for favourites, 2 for
// links without group, and 3 onward for a group. The favourites and group views clear the search
// text silently, because a normal search change moves the selector back to position 0.
void TFormPrincipal::ComboGruposSelect()
{
    DBGrid1->setToolTip(QString());
    switch (const int position = ComboGrupos->currentIndex()) {
    case -1:
        break;
    case 0:
        CargarQuery(ListSlice::all());
        break;
    case 1:
        setSearchTextSilently(QString());
        CargarQuery(ListSlice::favourites());
        break;
    case 2:
        CargarQuery(ListSlice::ofGroup(QString()));
        break;
    default:
        setSearchTextSilently(QString());
        CargarQuery(ListSlice::ofGroup(
            QuitarBlancos(ExtraerToken(ComboGrupos->itemText(position), QStringLiteral("-"), 1, 1))));
    }
    EBusqueda->setFocus();
}

void TFormPrincipal::CargarQuery(const ListSlice& slice)
{
    const ListInputs inputs {raisedText(EBusqueda->text()), CKDireccion->isChecked(), slice,
        ROrden->itemIndex(), m_md.constantes.busquedaflexible};
    // The model is closed before the statement is rebuilt, then reopened with the same inputs;
    // m_statement keeps the statement now in use.
    m_model->close();
    m_statement = listStatement(inputs);
    m_model->open(inputs);
    presentResult();
}

void TFormPrincipal::presentResult()
{
    const bool found = m_model->rowCount() > 0;
    if (found) {
        // The first link of a new result is the current one, so its address is the hint.
        DBGrid1->selectionModel()->setCurrentIndex(
            m_model->index(0, LinkListModel::Titulo), QItemSelectionModel::NoUpdate);
        showCount();
        m_gridMenu = PopMenuPoner;
        BotEscape->show();
        BotFavoritos->show();
        PanelInfo->hide();
        LSeleccionaEnlace->setText(QStringLiteral("Selecciona enlace y (doble-click o intro)"));
        LSeleccionaEnlace->show();
        Label4->show();
        Label5->show();
        return;
    }
    LNum->clear();
    Label4->hide();
    Label5->hide();
    // An empty result while links exist reads as no match. An empty catalogue instead asks for new
    // links and hides the escape and favourites buttons.
    const bool anyLink = m_md.NumRegDirecciones() != 0;
    BotEscape->setVisible(anyLink);
    BotFavoritos->setVisible(anyLink);
    if (anyLink) {
        PanelInfo->setText(QStringLiteral("No hay enlaces que cumplan con la búsqueda"));
        LSeleccionaEnlace->hide();
    } else {
        PanelInfo->setText(QStringLiteral("No hay ningún enlace"));
        LSeleccionaEnlace->setText(QStringLiteral("Agrega nuevos enlaces"));
        LSeleccionaEnlace->show();
    }
    PanelInfo->show();
    PanelInfo->raise();
    EBusqueda->setFocus();
    // The grid then offers the new-link menu instead of the link menu.
    m_gridMenu = PopupMenuNuevo;
}

// Keeps the same link current across a reload by finding its id. If the link has gone, the row at
// the same place is used, pulled up to the last row. For example, current row 9 in a list now 7
// rows long becomes row 6. With no current index, or an empty list, nothing is made current.
void TFormPrincipal::refreshList()
{
    const QModelIndex current = DBGrid1->currentIndex();
    const qint64 id = current.isValid() ? m_model->idAt(current.row()) : 0;
    m_model->refresh();
    int row = m_model->rowOf(id);
    if (row < 0 && current.isValid())
        row = std::min(current.row(), m_model->rowCount() - 1);
    if (row >= 0)
        DBGrid1->selectionModel()->setCurrentIndex(
            m_model->index(row, LinkListModel::Titulo), QItemSelectionModel::NoUpdate);
}

void TFormPrincipal::showCount()
{
    LNum->setText(QString::number(m_model->rowCount()));
}

int TFormPrincipal::NumFavoritos()
{
    return LinkTable(m_md.Enlaces()).count(LinkQueries::favoritos());
}

void TFormPrincipal::GuardarPreferencias()
{
    // Order and group are saved only when the settings ask for it and the database gives no
    // read-only reason.
    if (m_md.constantes.guardaSalir && m_md.Enlaces().readOnlyReason().isEmpty())
        SettingsTable(m_md.Enlaces()).saveOrderAndGroup(ROrden->itemIndex(), ComboGrupos->currentIndex());
}

void TFormPrincipal::updateListHint()
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return;
    const QString address = m_model->index(current.row(), LinkListModel::Direccion).data().toString();
    const QString browser = m_model->index(current.row(), LinkListModel::Navegador).data().toString();
    // The hint is the address, followed by the browser name in parentheses when one is set.
    DBGrid1->setToolTip(browser.isEmpty() ? address : address + QStringLiteral(" (") + browser + u')');
}

void TFormPrincipal::setSearchTextSilently(const QString& text)
{
    // The flag is raised only for the length of setText, so only this change is marked as silent.
    m_silentSearchChange = true;
    EBusqueda->setText(text);
    m_silentSearchChange = false;
}

void TFormPrincipal::BotBorrarFiltroClick()
{
    setSearchTextSilently(QString());
    CargarGrupoCombo();
    ComboGrupos->setCurrentIndex(0);
    ComboGruposSelect();
}

void TFormPrincipal::selectGroup(const QString& label)
{
    CargarGrupoCombo();
    const int position = ComboGrupos->findText(label);
    // findText gives -1 for a label that is not found. Only a label past the first entry changes
    // the slice; otherwise the rebuilt selector stays with no entry chosen.
    if (position > 0) {
        ComboGrupos->setCurrentIndex(position);
        ComboGruposSelect();
    }
}

// Brings the window forward. If a modal dialog is open, that dialog is raised instead and nothing
// else happens. A new-link request opens the new-link action only when a link is not already being
// added.
void TFormPrincipal::answerStart(bool newLink)
{
    showNormal();
    raise();
    activateWindow();
    if (QWidget* open = QApplication::activeModalWidget()) {
        open->raise();
        open->activateWindow();
        return;
    }
    if (newLink && !m_addingLink)
        MNuevoEnlace->trigger();
}

// Any search edit moves the selector to all links. With automatic search the list reloads at once;
// otherwise the model is closed until the search is run.
void TFormPrincipal::EBusquedaChange()
{
    if (EBusqueda->text().isEmpty())
        PanelInfo->hide();
    if (ComboGrupos->currentIndex() != 0)
        ComboGrupos->setCurrentIndex(0);
    if (CKBuscaAuto->isChecked())
        ComboGruposSelect();
    else
        m_model->close();
}

QList<int> TFormPrincipal::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    // The rows are sorted ascending, so the actions follow list order rather than the order in
    // which rows were selected.
    std::sort(rows.begin(), rows.end());
    return rows;
}
