// The main window's controls, how they are laid out, coloured and connected.
#include "main/Principal.h"

#include "catalogue/LinkListModel.h"
#include "components/Controls.h"
#include "components/Guarded.h"
#include "components/RadioGroup.h"
#include "components/SchemeColours.h"
#include "components/UpperCaseValidator.h"
#include "main/Countdown.h"
#include "main/LinkGridDelegate.h"
#include "platform/Platform.h"
#include "store/MDatos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace {

// Tooltip of the list, inviting the user to drop links on it.
const QString GridHint = QStringLiteral("Arrastra aquí los enlaces que quieras");

// Works on a copy of the widget's font so its family and size are kept and only the weight
// changes.
void setBold(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace

// Builds three stacked frames in the central widget: the search panel, the list panel and a help
// strip. m_model and m_delegate must exist first, since the table is bound to them and its row
// height comes from the delegate's font.
void TFormPrincipal::buildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // No margins or spacing, so the three panels meet edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    Panel1 = named(new QFrame(central), "Panel1");
    auto* top = new QGridLayout(Panel1);
    top->setContentsMargins(8, 6, 8, 4);
    top->setVerticalSpacing(3);

    LTitulo = named(new QLabel(QStringLiteral("BÚSQUEDA DE ENLACES"), Panel1), "LTitulo");
    setBold(LTitulo);
    CKBuscaAuto = named(new QCheckBox(QStringLiteral("Búsq. &auto"), Panel1), "CKBuscaAuto");
    CKBuscaAuto->setToolTip(QStringLiteral("Busca mientras escribe si está activado"));
    // Click focus only keeps the check box out of the Tab chain.
    CKBuscaAuto->setFocusPolicy(Qt::ClickFocus);
    BotBorrarFiltro = flatButton("BotBorrarFiltro", QString(), Panel1);
    BotBorrarFiltro->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    BotBorrarFiltro->setToolTip(QStringLiteral("Elimina filtro. Muestra TODOS"));
    EBusqueda = named(new QLineEdit(Panel1), "EBusqueda");
    EBusqueda->setValidator(new UpperCaseValidator(EBusqueda));
    EBusqueda->setToolTip(QStringLiteral("Introduce texto para buscar coincidencias con enlaces"));
    // The search box and the selector share the fixed width 330 so they line up in grid rows 1 and
    // 3.
    EBusqueda->setFixedWidth(330);
    BotBuscar = flatButton("BotBuscar", QString(), Panel1);
    BotBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BotBuscar->setAccessibleName(QStringLiteral("Buscar"));
    LTextoBusqueda
        = named(new QLabel(QStringLiteral("Escribe parte del nombre o dirección del enlace"), Panel1),
            "LTextoBusqueda");
    CKDireccion = named(new QCheckBox(QStringLiteral("dirección"), Panel1), "CKDireccion");
    // The direction box, LBuscar, the two time labels and LSeleccionaEnlace start hidden; LBuscar
    // is shown by the auto-search box when that is unchecked.
    CKDireccion->hide();
    LBuscar = named(new QLabel(QStringLiteral("Pulsa INTRO o botón buscar"), Panel1), "LBuscar");
    LBuscar->hide();
    BotGrupo = flatButton("BotGrupo", QStringLiteral("&Grupo:"), Panel1);
    setBold(BotGrupo);
    BotGrupo->setToolTip(QStringLiteral("Muestra pantalla para seleccionar grupo"));
    ComboGrupos = named(new QComboBox(Panel1), "ComboGrupos");
    setBold(ComboGrupos);
    ComboGrupos->setMaxVisibleItems(15);
    ComboGrupos->setFixedWidth(330);
    ComboGrupos->setToolTip(QStringLiteral("Botón derecho del ratón para gestión de grupos"));
    ROrden = named(new RadioGroup(QStringLiteral("&Orden"),
                       {QStringLiteral("prior + g&rupo"), QStringLiteral("prior + &titulo"),
                           QStringLiteral("&recientes")},
                       Panel1),
        "ROrden");
    ROrden->setToolTip(QStringLiteral("Ordenar resultado"));
    // The first order option is selected at start.
    ROrden->setItemIndex(0);
    const QString timeHint = QStringLiteral(
        "Cierra la aplicación al pasar el tiempo determinado. Puede cambiarse en Constantes");
    LTiempo1 = named(new QLabel(QStringLiteral("Cierra automático en:"), Panel1), "LTiempo1");
    LTiempo1->setToolTip(timeHint);
    LTiempo1->hide();
    LSegundos = named(new QLabel(Panel1), "LSegundos");
    LSegundos->setToolTip(timeHint);
    LSegundos->hide();
    BotCerrar = flatButton("BotCerrar", QStringLiteral("&Cerrar"), Panel1);
    BotCerrar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    setBold(BotCerrar);
    BotGuia = flatButton("BotGuia", QStringLiteral("Guía"), Panel1);
    BotGuia->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    BotEscape = flatButton("BotEscape", QStringLiteral("Esc = Todos"), Panel1);
    BotFavoritos = flatButton("BotFavoritos", QStringLiteral("F1 = Favoritos"), Panel1);
    BotAnadirEnlace = flatButton("BotAnadirEnlace", QStringLiteral("&Nuevo Enlace"), Panel1);
    setBold(BotAnadirEnlace);
    BotAnadirEnlace->setToolTip(QStringLiteral("Abre pantalla para introducir un nuevo enlace"));
    LSeleccionaEnlace = named(
        new QLabel(QStringLiteral("Selecciona enlace y (doble-click o intro)"), Panel1), "LSeleccionaEnlace");
    setBold(LSeleccionaEnlace);
    LSeleccionaEnlace->hide();
    LNum = named(new QLabel(Panel1), "LNum");
    LNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LNum->setMinimumWidth(80);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(BotBorrarFiltro);
    searchRow->addWidget(EBusqueda);
    searchRow->addWidget(BotBuscar);
    searchRow->addStretch();
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(BotGrupo);
    groupRow->addWidget(ComboGrupos);
    groupRow->addStretch();
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(LTiempo1);
    timeRow->addWidget(LSegundos);
    timeRow->addStretch();
    auto* buttonsRow = new QHBoxLayout;
    buttonsRow->addWidget(BotEscape);
    buttonsRow->addWidget(BotFavoritos);
    buttonsRow->addStretch();
    buttonsRow->addWidget(BotAnadirEnlace);
    buttonsRow->addWidget(BotGuia);
    buttonsRow->addWidget(BotCerrar);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(LSeleccionaEnlace);
    resultRow->addStretch();
    resultRow->addWidget(LNum);

    // The grid has two columns: the left holds the title, search, hint and group rows, the right
    // the auto-search box and, spanning rows 1 to 3, the order options; rows 4 to 6 span both
    // columns.
    top->addWidget(LTitulo, 0, 0);
    top->addWidget(CKBuscaAuto, 0, 1, Qt::AlignRight);
    top->addLayout(searchRow, 1, 0);
    auto* hints = new QHBoxLayout;
    // The hints are indented 30 pixels under the search row.
    hints->setContentsMargins(30, 0, 0, 0);
    hints->addWidget(LTextoBusqueda);
    hints->addWidget(CKDireccion);
    hints->addWidget(LBuscar);
    hints->addStretch();
    top->addLayout(hints, 2, 0);
    top->addLayout(groupRow, 3, 0);
    top->addWidget(ROrden, 1, 1, 3, 1);
    top->addLayout(timeRow, 4, 0, 1, 2);
    top->addLayout(buttonsRow, 5, 0, 1, 2);
    top->addLayout(resultRow, 6, 0, 1, 2);
    layout->addWidget(Panel1);

    Panel2 = named(new QFrame(central), "Panel2");
    auto* listLayout = new QVBoxLayout(Panel2);
    listLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = named(new QTableView(Panel2), "DBGrid1");
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegate(m_delegate);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setShowGrid(false);
    DBGrid1->setFrameShape(QFrame::NoFrame);
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows keep a fixed height, the line height of the delegate's font plus 3 pixels, since the
    // view itself does not size them.
    DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_delegate->gridFont()).height() + 3);
    DBGrid1->setWordWrap(false);
    DBGrid1->setMouseTracking(true);
    DBGrid1->setToolTip(GridHint);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Widths of the first seven model columns; every column from index 7 on is hidden, so with
    // ColumnCount 9 columns 7 and 8 would not show, and with ColumnCount 5 the last two widths go
    // unused.
    const int widths[] = {10, 30, 25, 380, 250, 43, 20};
    for (int column = 0; column < LinkListModel::ColumnCount; ++column) {
        if (column < int(std::size(widths)))
            DBGrid1->setColumnWidth(column, widths[column]);
        else
            DBGrid1->setColumnHidden(column, true);
    }
    listLayout->addWidget(DBGrid1);
    // PanelInfo is a child of Panel2 but not in its layout: placed by fixed geometry at 100,40
    // with size 560 by 60, it floats over the list and starts hidden.
    PanelInfo = named(
        new QLabel(QStringLiteral("No hay enlaces que cumplan con la búsqueda"), Panel2), "PanelInfo");
    setBold(PanelInfo);
    PanelInfo->setAlignment(Qt::AlignCenter);
    PanelInfo->setFrameShape(QFrame::Panel);
    PanelInfo->setGeometry(100, 40, 560, 60);
    PanelInfo->hide();
    // Stretch 1 gives the list panel all the height the other two panels leave.
    layout->addWidget(Panel2, 1);

    Panel4 = named(new QFrame(central), "Panel4");
    auto* help = new QHBoxLayout(Panel4);
    help->setContentsMargins(8, 3, 8, 3);
    Label4 = named(
        new QLabel(
            QStringLiteral("Selección múltiple:  Ctrl+click  Bot.dcho.  y   Cllick+fecha abajo / arriba "),
            Panel4),
        "Label4");
    Label5 = named(new QLabel(QStringLiteral("Botón derecho para operaciones"), Panel4), "Label5");
    setBold(Label5);
    help->addWidget(Label4);
    help->addStretch();
    help->addWidget(Label5);
    layout->addWidget(Panel4);

    // Tab goes from the search box to the selector and then to the list.
    setTabOrder(EBusqueda, ComboGrupos);
    setTabOrder(ComboGrupos, DBGrid1);
}

// Needs buildControls to have run, and the menu actions too, since MGuia and MNuevoEnlace are
// passed to connect directly; PopupMenuGrupos and m_gridMenu are read only when a menu is
// requested.
void TFormPrincipal::connectControls()
{
    ComboGrupos->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-click on the selector opens the group menu at the pointer.
    connect(ComboGrupos, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenuGrupos->popup(ComboGrupos->mapToGlobal(at)); });
    connect(BotGuia, &QPushButton::clicked, MGuia, &QAction::trigger);
    connect(BotAnadirEnlace, &QPushButton::clicked, MNuevoEnlace, &QAction::trigger);
    connect(BotCerrar, &QPushButton::clicked, this, &QWidget::close);
    // Each handler that loads or changes the list runs through guarded with the platform object.
    connect(BotBuscar, &QPushButton::clicked, this,
        [this] { guarded(m_platform, [this] { ComboGruposSelect(); }); });
    connect(BotBorrarFiltro, &QPushButton::clicked, this,
        [this] { guarded(m_platform, [this] { BotBorrarFiltroClick(); }); });
    // The Esc button clicks the clear-filter button, so both take the same guarded path.
    connect(BotEscape, &QPushButton::clicked, BotBorrarFiltro, &QPushButton::click);
    connect(BotFavoritos, &QPushButton::clicked, this, [this] {
        // Setting the index does not emit activated, so the favourites search is run explicitly.
        ComboGrupos->setCurrentIndex(1);
        guarded(m_platform, [this] { ComboGruposSelect(); });
    });
    connect(
        BotGrupo, &QPushButton::clicked, this, [this] { guarded(m_platform, [this] { BotGrupoClick(); }); });
    // activated fires on a user's choice only, so the index changes made in code elsewhere do not
    // run the search through here.
    connect(ComboGrupos, &QComboBox::activated, this,
        [this] { guarded(m_platform, [this] { ComboGruposSelect(); }); });
    connect(ROrden, &RadioGroup::itemChanged, this,
        [this] { guarded(m_platform, [this] { ComboGruposSelect(); }); });
    connect(EBusqueda, &QLineEdit::textChanged, this, [this] {
        // While m_silentSearchChange is set, text changes do not reach EBusquedaChange.
        if (!m_silentSearchChange)
            guarded(m_platform, [this] { EBusquedaChange(); });
    });
    connect(CKBuscaAuto, &QCheckBox::clicked, this, [this] {
        EBusqueda->setFocus();
        // The press-Enter hint shows only while automatic search is off.
        LBuscar->setVisible(!CKBuscaAuto->isChecked());
    });
    connect(CKDireccion, &QCheckBox::clicked, this, [this] {
        LTextoBusqueda->setText(CKDireccion->isChecked()
                ? QStringLiteral("Escribe parte del nombre o dirección del enlace")
                : QStringLiteral("Escribe parte del nombre del enlace"));
        // The search runs again only when the check box holds focus, and focus then returns to the
        // search box.
        if (CKDireccion->hasFocus()) {
            guarded(m_platform, [this] { ComboGruposSelect(); });
            EBusqueda->setFocus();
        }
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        // Double-click opens only when exactly one row is selected.
        if (selectedRows().size() == 1)
            MAbrirEnlace->trigger();
    });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_gridMenu->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current, const QModelIndex& previous) {
            // Moving to another column restarts the countdown and a change of row updates the
            // hint; when the view first gets a current index the previous one is invalid, so there
            // is no restart, but its row -1 differs from the new row and the hint updates.
            if (previous.isValid() && current.column() != previous.column())
                m_countdown->restart();
            if (current.row() != previous.row())
                updateListHint();
        });
    // The countdown's text goes straight to the seconds label.
    connect(m_countdown, &Countdown::shown, LSegundos, &QLabel::setText);

    // The viewport is watched apart from the view because mouse moves over the rows are delivered
    // to the viewport.
    for (QWidget* watched : {static_cast<QWidget*>(EBusqueda), static_cast<QWidget*>(ComboGrupos),
             static_cast<QWidget*>(DBGrid1), DBGrid1->viewport(), static_cast<QWidget*>(LSegundos)})
        watched->installEventFilter(this);
}

void TFormPrincipal::PonerColores()
{
    // The scheme comes from the store's colores; some widgets take more than one role, LTitulo
    // background then title, LNum and LBuscar background then hint.
    const SchemeColours colours(m_md.colores);
    colours.background({Panel1, Panel2, Panel4, DBGrid1, LTitulo, LSeleccionaEnlace, PanelInfo, LNum, LBuscar,
        LTextoBusqueda});
    colours.title({LTitulo});
    colours.button({BotGrupo, BotAnadirEnlace, BotCerrar, BotGuia});
    colours.message({LSeleccionaEnlace, PanelInfo, Label4, Label5});
    colours.hint({BotEscape, BotFavoritos, LNum, LBuscar, LTextoBusqueda});
    colours.edit({EBusqueda});
}
