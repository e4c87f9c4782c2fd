/*
 * Adds a link to the catalogue or edits one, and can also collect many dropped links into a list
 * so they are saved in one go. The constructor builds the widgets, wires them and then puts a drop
 * target on Panel1. Modo is read on the first show: it picks which controls are visible, and in
 * edit mode it loads the record named by IdEnlace. Each edit box both refreshes its helper labels
 * and passes its new text to correctRow for the current list row. BotOKClick checks the title and
 * address, inserts or updates, sets Guardado and closes the dialog as Accepted or Rejected from
 * it.
 */
#include "editor/AltaDirecciones.h"

#include "catalogue/Duplicates.h"
#include "components/BitmapFile.h"
#include "components/Controls.h"
#include "components/Guarded.h"
#include "components/LinkDropTarget.h"
#include "components/PriorityKeys.h"
#include "components/SchemeColours.h"
#include "components/SiguienteControl.h"
#include "components/UpperCaseValidator.h"
#include "editor/LinkKind.h"
#include "groups/AltaGrupos.h"
#include "icons/SelIcono.h"
#include "platform/Platform.h"
#include "store/BrowserTable.h"
#include "store/DefaultPictures.h"
#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/PictureTable.h"
#include "store/TextUtils.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

// Modo is compared with exactly these texts in showEvent, BotOKClick and BotOriginalClick, and is
// also appended to the window title.
const QString Alta = QStringLiteral("ALTA");
const QString Editar = QStringLiteral("EDITAR");
// Shared by the group and the browser arrow buttons, which open their menus either on click or on
// a right click.
const QString MenuHint = QStringLiteral("Botón derecho del ratón para desplegar menú");

// Builds the boxes that are filled only from a menu: they are read-only, have a grey base, and use
// a custom context menu policy so that connectControls can pop up the group or browser menu in
// place of the standard edit menu.
QLineEdit* greyBox(const char* name, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setValidator(new UpperCaseValidator(box));
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    box->setPalette(palette);
    return box;
}

// The object name is set only when one is given, so the plain captions made for the grid stay
// unnamed.
QLabel* label(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* created = new QLabel(text, parent);
    if (name)
        created->setObjectName(QLatin1StringView(name));
    return created;
}

} // namespace

// buildControls must run before connectControls, because every connect uses the widget pointers it
// creates. The drop target needs Panel1 to exist.
TFormAltaDirecciones::TFormAltaDirecciones(TMD& md, QWidget* parent)
    : QDialog(parent)
    , m_md(md)
{
    setObjectName(QStringLiteral("FormAltaDirecciones"));
    buildControls();
    connectControls();
    m_dropTarget = new TLinkDropTarget(
        Panel1, AllDropFormats, [this](const DroppedLinks& links) { DropTargetDrop(links); });
    LSugerencia->clear();
}

// Every widget is a child of Panel1 and is placed on an eleven-row, five-column grid. ListBox1 and
// the batch controls start hidden, and nothing here shows them.
void TFormAltaDirecciones::buildControls()
{
    Panel1 = named(new QWidget(this), "Panel1");
    ETitulo = named(new QLineEdit(Panel1), "ETitulo");
    // These caps limit the title to 100 characters and the address to 300.
    ETitulo->setMaxLength(100);
    ETitulo->setValidator(new UpperCaseValidator(ETitulo));
    EDireccion = named(new QLineEdit(Panel1), "EDireccion");
    EDireccion->setMaxLength(300);
    BotAbrir = named(new QPushButton(Panel1), "BotAbrir");
    BotAbrir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BotAbrir->setToolTip(QStringLiteral("Navegar hasta el  archivo, documento, o ejecutable"));
    BotAbrir->setAutoDefault(false);
    BotProbarEnlace = flatButton("BotProbarEnlace", QStringLiteral("Probar enlace"), Panel1);
    Label7 = label(QStringLiteral("Arrastrar web en dirección"), Panel1, "Label7");
    EGrupo = greyBox("EGrupo", Panel1);
    BotDchoGrupo = named(new QPushButton(QStringLiteral("▼"), Panel1), "BotDchoGrupo");
    BotDchoGrupo->setToolTip(MenuHint);
    BotDchoGrupo->setContextMenuPolicy(Qt::CustomContextMenu);
    BotDchoGrupo->setAutoDefault(false);
    Label5 = label(QStringLiteral("bot dcho ratón  grupo"), Panel1, "Label5");
    ENavegador = greyBox("ENavegador", Panel1);
    BotDchoNavegador = named(new QPushButton(QStringLiteral("▼"), Panel1), "BotDchoNavegador");
    BotDchoNavegador->setToolTip(MenuHint);
    BotDchoNavegador->setContextMenuPolicy(Qt::CustomContextMenu);
    BotDchoNavegador->setAutoDefault(false);
    Label6 = label(QStringLiteral("bot dcho ratón navegador"), Panel1, "Label6");
    EPrioridad = named(new QLineEdit(Panel1), "EPrioridad");
    holdToPriority(EPrioridad);
    Label10 = label(
        QStringLiteral("A prioridad más alta se visualiza primero   numérico  0..999"), Panel1, "Label10");
    CKFavorito = named(new QCheckBox(QStringLiteral("Favorito"), Panel1), "CKFavorito");
    // Right-to-left layout puts the tick box after its caption.
    CKFavorito->setLayoutDirection(Qt::RightToLeft);
    LIDENTIFICA = label(QString(), Panel1, "LIDENTIFICA");
    LIDENTIFICA->setAlignment(Qt::AlignCenter);
    QFont bold = LIDENTIFICA->font();
    bold.setBold(true);
    LIDENTIFICA->setFont(bold);
    LIDENTIFICA->setStyleSheet(QStringLiteral("color: red"));
    LSugerencia = label(QString(), Panel1, "LSugerencia");
    LSugerencia->setStyleSheet(QStringLiteral("color: red"));
    LYaTienes = label(QString(), Panel1, "LYaTienes");
    LYaTienes->setWordWrap(true);
    LYaTienes->setStyleSheet(QStringLiteral("color: blue"));
    // The catalogue is looked at once the typing pauses, not at every key.
    m_samePageDelay = new QTimer(this);
    m_samePageDelay->setSingleShot(true);
    // Each textChanged of EDireccion calls start() again, which restarts this single-shot timer.
    // The duplicate check therefore runs 250 ms after the last keystroke.
    m_samePageDelay->setInterval(250);
    Image1 = named(new QLabel(Panel1), "Image1");
    Image1->setFixedSize(32, 32);
    Image1->setScaledContents(true);
    BotCambiarIcono = flatButton("BotCambiarIcono", QStringLiteral("Cambiar icono"), Panel1);
    BotOriginal = flatButton("BotOriginal", QStringLiteral("original"), Panel1);
    BotOriginal->setToolTip(QStringLiteral("Restaura el icono original"));
    BotGaleria = flatButton("BotGaleria", QStringLiteral("Galería"), Panel1);
    BotImportar
        = flatButton("BotImportar", QStringLiteral("Importar por arrastrar y soltar (MULTIPLE)"), Panel1);
    BotOK = flatButton("BotOK", QStringLiteral("Guardar"), Panel1);
    BotCancelar = flatButton("BotCancelar", QStringLiteral("Cancelar"), Panel1);
    ListBox1 = named(new QListWidget(Panel1), "ListBox1");
    ListBox1->hide();
    BotLimpiarLista = flatButton("BotLimpiarLista", QStringLiteral("X"), Panel1);
    styleText(BotLimpiarLista, Qt::red, true, 20);
    LLimpiarLista = label(QStringLiteral("Borrar lista"), Panel1, "LLimpiarLista");
    BotTodoGruposIgual
        = flatButton("BotTodoGruposIgual", QStringLiteral("Asignar a todos el grupo indicado"), Panel1);
    LArrastrar = label(QStringLiteral("ARRASTAR Y SOLTAR"), Panel1, "LArrastrar");
    styleText(LArrastrar, Qt::blue);
    CKModificar = named(new QCheckBox(QStringLiteral("Modificar"), Panel1), "CKModificar");
    // The batch controls stay hidden until the form is working with a list.
    for (QWidget* batch : {static_cast<QWidget*>(BotLimpiarLista), static_cast<QWidget*>(LLimpiarLista),
             static_cast<QWidget*>(BotTodoGruposIgual), static_cast<QWidget*>(LArrastrar),
             static_cast<QWidget*>(CKModificar)})
        batch->hide();
    // Both menus belong to the dialog. They are emptied and refilled each time they pop up.
    m_groupMenu = new QMenu(this);
    m_browserMenu = new QMenu(this);

    auto* grid = new QGridLayout(Panel1);
    grid->setVerticalSpacing(4);
    grid->addWidget(label(QStringLiteral("Título"), Panel1), 0, 0);
    grid->addWidget(ETitulo, 0, 1, 1, 4);
    grid->addWidget(label(QStringLiteral("Direccion"), Panel1), 1, 0);
    grid->addWidget(EDireccion, 1, 1, 1, 3);
    grid->addWidget(BotAbrir, 1, 4);
    grid->addWidget(BotProbarEnlace, 2, 1);
    grid->addWidget(Label7, 2, 2, 1, 2);
    grid->addWidget(label(QStringLiteral("Grupo"), Panel1), 3, 0);
    grid->addWidget(EGrupo, 3, 1);
    grid->addWidget(BotDchoGrupo, 3, 2);
    grid->addWidget(Label5, 3, 3);
    grid->addWidget(label(QStringLiteral("Navegador"), Panel1), 4, 0);
    grid->addWidget(ENavegador, 4, 1);
    grid->addWidget(BotDchoNavegador, 4, 2);
    grid->addWidget(Label6, 4, 3);
    grid->addWidget(label(QStringLiteral("Prioridad"), Panel1), 5, 0);
    grid->addWidget(EPrioridad, 5, 1);
    grid->addWidget(Label10, 5, 2, 1, 3);
    // The link-kind labels take rows 6 and 7 in columns 2 to 4, beside the favourite tick box and
    // the duplicate notice.
    grid->addWidget(CKFavorito, 6, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    auto* kind = new QVBoxLayout;
    kind->addWidget(label(QStringLiteral("Tipo de enlace;"), Panel1, "Label9"));
    kind->addWidget(LIDENTIFICA);
    kind->addWidget(LSugerencia);
    grid->addLayout(kind, 6, 2, 2, 3);
    grid->addWidget(LYaTienes, 7, 0, 1, 2, Qt::AlignTop);
    auto* icon = new QHBoxLayout;
    icon->setSpacing(8);
    icon->addWidget(Image1);
    icon->addWidget(BotCambiarIcono);
    icon->addWidget(BotOriginal);
    icon->addWidget(BotGaleria);
    icon->addStretch();
    grid->addLayout(icon, 8, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BotImportar);
    buttons->addStretch();
    buttons->addWidget(BotOK);
    buttons->addWidget(BotCancelar);
    grid->addLayout(buttons, 8, 2, 1, 3);
    auto* batch = new QHBoxLayout;
    batch->addWidget(BotLimpiarLista);
    batch->addWidget(LLimpiarLista);
    batch->addWidget(BotTodoGruposIgual);
    batch->addWidget(LArrastrar);
    batch->addStretch();
    batch->addWidget(CKModificar);
    grid->addLayout(batch, 9, 0, 1, 5);
    grid->addWidget(ListBox1, 10, 0, 1, 5);
    // Only column 1 stretches, so the edit boxes take any extra width.
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);

    // The tab order follows the form's rows. Enter also walks this path, through SiguienteControl
    // in eventFilter.
    setTabOrder(ETitulo, EDireccion);
    setTabOrder(EDireccion, EGrupo);
    setTabOrder(EGrupo, ENavegador);
    setTabOrder(ENavegador, EPrioridad);
    setTabOrder(EPrioridad, CKFavorito);
}

// Handlers that open dialogs, read files or throw, such as BotOKClick with its AppError, are
// connected through run, which hands them to guardedSlot with the platform. The batch and import
// handlers are called directly.
void TFormAltaDirecciones::connectControls()
{
    Platform& platform = m_md.platform();
    auto run = [this, &platform](
                   void (TFormAltaDirecciones::*handler)()) { return guardedSlot(platform, this, handler); };
    // A title change only re-evaluates the import button. An address change also does that,
    // through EDireccionChange.
    connect(ETitulo, &QLineEdit::textChanged, this, [this] { updateImportButton(); });
    connect(EDireccion, &QLineEdit::textChanged, this, [this] { EDireccionChange(); });
    connect(EDireccion, &QLineEdit::textChanged, m_samePageDelay, qOverload<>(&QTimer::start));
    // The duplicate lookup reads the catalogue, so it runs inside guarded.
    connect(m_samePageDelay, &QTimer::timeout, this,
        [this] { guarded(m_md.platform(), [this] { showSamePage(); }); });
    connect(BotAbrir, &QPushButton::clicked, this, run(&TFormAltaDirecciones::BotAbrirClick));
    connect(BotProbarEnlace, &QPushButton::clicked, this, run(&TFormAltaDirecciones::BotProbarEnlaceClick));
    connect(BotCambiarIcono, &QPushButton::clicked, this, run(&TFormAltaDirecciones::BotCambiarIconoClick));
    connect(BotGaleria, &QPushButton::clicked, this, run(&TFormAltaDirecciones::BotGaleriaClick));
    connect(BotOriginal, &QPushButton::clicked, this, run(&TFormAltaDirecciones::BotOriginalClick));
    connect(BotOK, &QPushButton::clicked, this, run(&TFormAltaDirecciones::BotOKClick));
    connect(BotImportar, &QPushButton::clicked, this, [this] { BotImportarClick(); });
    connect(BotLimpiarLista, &QPushButton::clicked, this, [this] { BotLimpiarListaClick(); });
    connect(BotTodoGruposIgual, &QPushButton::clicked, this, [this] { BotTodoGruposIgualClick(); });
    connect(CKModificar, &QCheckBox::clicked, this, [this] { CKModificarClick(); });
    // The boxes always show the row that corrections go to, however it became current.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { showRow(row); });
    // The list gets the filter so that Delete can remove a line.
    ListBox1->installEventFilter(this);
    // Each box sends its text to correctRow with its column. The favourite box sends "True" or an
    // empty text, which is the same "True" that AltaNuevoEnlace checks in row[Favorito] to store
    // tipo "F".
    connect(
        ETitulo, &QLineEdit::textChanged, this, [this](const QString& text) { correctRow(Titulo, text); });
    connect(EDireccion, &QLineEdit::textChanged, this,
        [this](const QString& text) { correctRow(Direccion, text); });
    connect(EGrupo, &QLineEdit::textChanged, this, [this](const QString& text) { correctRow(Grupo, text); });
    connect(ENavegador, &QLineEdit::textChanged, this,
        [this](const QString& text) { correctRow(Navegador, text); });
    connect(EPrioridad, &QLineEdit::textChanged, this,
        [this](const QString& text) { correctRow(Prioridad, text); });
    connect(CKFavorito, &QCheckBox::toggled, this,
        [this](bool ticked) { correctRow(Favorito, ticked ? QStringLiteral("True") : QString()); });
    connect(BotCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel, Escape and done(Rejected) all emit rejected, so Guardado is false on every path that
    // does not accept.
    connect(this, &QDialog::rejected, this, [this] { Guardado = false; });

    // The menu is refilled right before it pops up, so groups or browsers added meanwhile appear.
    // Right-click positions are local to the widget and are mapped to global coordinates. The
    // button clicks use a fixed offset of 10,10 inside the button.
    auto popup
        = [this, &platform](QMenu* menu, void (TFormAltaDirecciones::*fill)(), QWidget* at, QPoint offset) {
              guarded(platform, [this, fill] { (this->*fill)(); });
              menu->popup(at->mapToGlobal(offset));
          };
    connect(EGrupo, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
        popup(m_groupMenu, &TFormAltaDirecciones::PopCargarGrupos, EGrupo, at);
    });
    connect(BotDchoGrupo, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
        popup(m_groupMenu, &TFormAltaDirecciones::PopCargarGrupos, BotDchoGrupo, at);
    });
    connect(BotDchoGrupo, &QPushButton::clicked, this, [=, this] {
        popup(m_groupMenu, &TFormAltaDirecciones::PopCargarGrupos, BotDchoGrupo, QPoint(10, 10));
    });
    connect(ENavegador, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
        popup(m_browserMenu, &TFormAltaDirecciones::PopCargarNavegadores, ENavegador, at);
    });
    connect(BotDchoNavegador, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
        popup(m_browserMenu, &TFormAltaDirecciones::PopCargarNavegadores, BotDchoNavegador, at);
    });
    connect(BotDchoNavegador, &QPushButton::clicked, this, [=, this] {
        popup(m_browserMenu, &TFormAltaDirecciones::PopCargarNavegadores, BotDchoNavegador, QPoint(10, 10));
    });
    // Picking a group can open the new-group dialog, so that path is guarded. The browser pick
    // only sets text.
    connect(m_groupMenu, &QMenu::triggered, this, [this, &platform](QAction* action) {
        guarded(platform, [this, action] { NavegadorGruposClick(action->text()); });
    });
    connect(m_browserMenu, &QMenu::triggered, this,
        [this](QAction* action) { NavegadorNavegadoresClick(action->text()); });

    // The boxes get the filter so that Return, Enter and Escape are handled in eventFilter.
    for (QWidget* box : {static_cast<QWidget*>(ETitulo), static_cast<QWidget*>(EDireccion),
             static_cast<QWidget*>(EGrupo), static_cast<QWidget*>(ENavegador),
             static_cast<QWidget*>(EPrioridad), static_cast<QWidget*>(CKFavorito)})
        box->installEventFilter(this);
}

// setGrupo lets the caller fill the group before the dialog is shown. The text change also reaches
// correctRow.
void TFormAltaDirecciones::setGrupo(const QString& codgrupo)
{
    EGrupo->setText(codgrupo);
}

void TFormAltaDirecciones::setFavorito(bool favorito)
{
    CKFavorito->setChecked(favorito);
}

// showEvent fires on every show, but m_shown limits the setup to the first one, so Modo and
// IdEnlace must be set before then. Focus returns to the title on every show.
void TFormAltaDirecciones::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    guarded(m_md.platform(), [this] {
        PonerColores();
        LIDENTIFICA->clear();
        IconoRestaurado = false;
        NumIconoRestaurado = 0;
        setWindowTitle(QStringLiteral("Direcciones generales") + QStringLiteral("     ") + Modo);
        setFixedSize(720, SingleHeight);
        // The menus are filled here once, and again before each popup.
        PopCargarGrupos();
        PopCargarNavegadores();
        const bool editing = Modo == Editar;
        BotImportar->setVisible(!editing);
        Image1->setVisible(editing);
        BotCambiarIcono->setVisible(editing);
        BotOriginal->setVisible(editing);
        // A gallery choice is stored only for an edited link.
        BotGaleria->setVisible(editing);
        if (editing) {
            // LeerRegistroID fills the boxes. EDireccionChange is then called directly so the
            // link-kind labels are set for the loaded address.
            LeerRegistroID();
            EDireccionChange();
        }
    });
    ETitulo->setFocus();
}

// A label can be given both a background role and a hint role. Everything is taken from the scheme
// held in m_md.colores.
void TFormAltaDirecciones::PonerColores()
{
    const SchemeColours colours(m_md.colores);
    colours.background({Panel1, ListBox1, Label5, Label6, Label7, Label10});
    colours.title({LArrastrar});
    colours.hint({Label5, Label6, Label7, Label10, LLimpiarLista});
    colours.button({BotProbarEnlace, BotCambiarIcono, BotOriginal, BotGaleria, BotImportar, BotOK,
        BotCancelar, BotTodoGruposIgual, CKModificar});
    colours.edit({ETitulo, EDireccion, EPrioridad});
}

// Only key presses are handled. In the list, Delete calls BorrarLinea when there are lines, and
// the key is still passed on. In EPrioridad, priorityKey sorts the key: Enter moves focus on, and
// only keys it calls Take reach the box. In the other boxes, Return and Enter move to the next
// control and Escape cancels the dialog.
bool TFormAltaDirecciones::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ListBox1) {
        if (key->key() == Qt::Key_Delete && ListBox1->count() > 0)
            BorrarLinea();
        return QDialog::eventFilter(watched, event);
    }
    if (watched == EPrioridad) {
        const PriorityKey kind = priorityKey(*key);
        if (kind == PriorityKey::Enter)
            SiguienteControl(EPrioridad);
        return kind != PriorityKey::Take;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        SiguienteControl(static_cast<QWidget*>(watched));
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Group captions are built as the code, then " - ", then the name. NavegadorGruposClick depends on
// that form to recover the code.
void TFormAltaDirecciones::PopCargarGrupos()
{
    m_groupMenu->clear();
    m_groupMenu->addAction(QStringLiteral("NUEVO GRUPO"));
    m_groupMenu->addSeparator();
    m_groupMenu->addAction(QStringLiteral("SIN GRUPO"));
    for (const Group& group : GroupTable(m_md.Enlaces()).all())
        m_groupMenu->addAction(group.codgrupo + QStringLiteral(" - ") + group.nomgrupo);
}

void TFormAltaDirecciones::PopCargarNavegadores()
{
    m_browserMenu->clear();
    m_browserMenu->addAction(QStringLiteral("Navegador predeterminado"));
    for (const Browser& browser : BrowserTable(m_md.Enlaces()).all()) {
        // A browser whose stored path is not an existing file is left out of the menu.
        if (QFileInfo(browser.ruta).isFile())
            m_browserMenu->addAction(browser.nombre);
    }
}

// SIN GRUPO becomes an empty group. Any other caption is split on "-" and stripped of blanks to
// get the code. For NUEVO GRUPO that first result is replaced by whatever the new-group dialog
// puts in GrupoCreado. That field is cleared first, so EGrupo ends empty if the dialog leaves it
// empty.
void TFormAltaDirecciones::NavegadorGruposClick(const QString& caption)
{
    const QString chosen = caption == QStringLiteral("SIN GRUPO") ? QString() : caption;
    EGrupo->setText(QuitarBlancos(ExtraerToken(chosen, QStringLiteral("-"), 1, 1)));
    if (caption != QStringLiteral("NUEVO GRUPO"))
        return;
    TFormAltaGrupos alta(m_md, this);
    alta.GrupoCreado.clear();
    m_md.platform().runModal(alta);
    EGrupo->setText(QuitarBlancos(ExtraerToken(alta.GrupoCreado, QStringLiteral("-"), 1, 1)));
}

void TFormAltaDirecciones::NavegadorNavegadoresClick(const QString& caption)
{
    // A browser is accepted only when "HTTP" appears anywhere in the address, in any letter case.
    // Otherwise a message is shown and ENavegador is left as it was. The default browser is stored
    // as an empty text.
    if (!EDireccion->text().toUpper().contains(QStringLiteral("HTTP"))) {
        m_md.platform().showInformation(QStringLiteral("La dirección no parece una página web"));
        return;
    }
    ENavegador->setText(caption == QStringLiteral("Navegador predeterminado") ? QString() : caption);
}

// IdEnlace is converted with toLongLong, so a non-numeric id becomes 0. If no link is found, the
// boxes are left as they are. A nonzero nicono points to a shared picture in PictureTable, and a
// missing one shows an empty image. With nicono 0, the link's own bytes are shown.
void TFormAltaDirecciones::LeerRegistroID()
{
    const std::optional<Link> link = LinkTable(m_md.Enlaces()).find(IdEnlace.toLongLong());
    if (!link)
        return;
    ETitulo->setText(link->titulo);
    EDireccion->setText(link->direccion);
    EGrupo->setText(link->codgrupo);
    ENavegador->setText(link->navegador);
    EPrioridad->setText(link->prioridad);
    if (link->nicono != 0) {
        const std::optional<Picture> shared = PictureTable(m_md.Enlaces()).find(link->nicono);
        showPicture(shared ? QImage::fromData(shared->imagen) : QImage());
    } else {
        showPicture(QImage::fromData(link->icono));
    }
}

// The picture is kept in m_picture as well, because ModificarEnlace saves it.
void TFormAltaDirecciones::showPicture(const QImage& picture)
{
    m_picture = picture;
    Image1->setPixmap(QPixmap::fromImage(picture));
}

// An empty address leaves the previous link-kind labels in place.
void TFormAltaDirecciones::EDireccionChange()
{
    updateImportButton();
    const QString address = EDireccion->text();
    if (address.isEmpty())
        return;
    const LinkKind kind = TipoEnlace(address);
    LIDENTIFICA->setText(kind.name);
    LSugerencia->setText(kind.hint);
}

// The address is stripped of blanks before the lookup. IdEnlace is passed along with it, and in
// add mode this is whatever IdEnlace holds.
void TFormAltaDirecciones::showSamePage()
{
    const QString address = QuitarBlancos(EDireccion->text());
    LYaTienes->clear();
    if (address.isEmpty())
        return;
    const std::optional<QString> title = Duplicates::titleOfSamePage(
        m_md.Enlaces(), address, m_md.platform().variables(), IdEnlace.toLongLong());
    if (title)
        LYaTienes->setText(QStringLiteral("Ya tienes este enlace: ") + *title);
}

// Once the list has lines, the import button keeps its state. Until then, it is enabled only while
// title, address, group and browser are all empty.
void TFormAltaDirecciones::updateImportButton()
{
    if (ListBox1->count() > 0)
        return;
    const bool empty = ETitulo->text().isEmpty() && EDireccion->text().isEmpty() && EGrupo->text().isEmpty()
        && ENavegador->text().isEmpty();
    BotImportar->setEnabled(empty);
}

void TFormAltaDirecciones::BotAbrirClick()
{
    // The program's folder as it is: upper-casing a path would lose it where letter case counts.
    const QString start = CarpetaDe(m_md.RutaPrograma() + QStringLiteral("x"), false);
    const QString file = m_md.platform().openFileName(QStringLiteral("Abrir"), start, QString());
    if (!file.isEmpty())
        EDireccion->setText(file);
}

void TFormAltaDirecciones::BotProbarEnlaceClick()
{
    // An empty message from AbrirLink means there is nothing to report.
    const QString message = m_md.AbrirLink(EDireccion->text(), ENavegador->text());
    if (!message.isEmpty())
        m_md.platform().showInformation(message);
}

void TFormAltaDirecciones::BotCambiarIconoClick()
{
    const QString file = m_md.platform().openPictureName(m_md.RutaPrograma());
    if (file.isEmpty())
        return;
    // Picking a file clears the restored flags, so that ModificarEnlace saves m_picture as the
    // link's own icon.
    showPicture(loadBitmapFile(file));
    IconoRestaurado = false;
    NumIconoRestaurado = 0;
}

void TFormAltaDirecciones::BotGaleriaClick()
{
    TFormSelIcono gallery(m_md, this);
    m_md.platform().runModal(gallery);
    // A negative NumIconoElegido means nothing was picked. An index outside ListaIconos yields an
    // empty image through value().
    if (gallery.NumIconoElegido < 0)
        return;
    showPicture(m_md.ListaIconos().value(gallery.NumIconoElegido));
    IconoRestaurado = false;
    NumIconoRestaurado = 0;
}

// The original icon is written to the table at once, before Guardar, so the change stays even if
// the dialog is then cancelled. BuscarIcono2 is asked about the address as it now stands in the
// box. Reloading the record also resets every box to its stored value. The flags then tell
// ModificarEnlace to keep the restored nicono.
void TFormAltaDirecciones::BotOriginalClick()
{
    LinkTable links(m_md.Enlaces());
    std::optional<Link> link = links.find(IdEnlace.toLongLong());
    if (Modo != Editar || !link)
        return;
    const TMD::IconoEnlace icon = m_md.BuscarIcono2(EDireccion->text());
    link->nicono = icon.nicono;
    link->icono = icon.nicono == 0 ? DefaultPictures::toBmp(icon.bitmap) : QByteArray();
    links.update(*link);
    showPicture(QImage());
    LeerRegistroID();
    IconoRestaurado = true;
    NumIconoRestaurado = icon.nicono;
}

// An empty title or address moves focus to that box and throws AppError, which stops the save. In
// add mode Guardado comes from insertLink. In edit mode it comes from the update result, and a
// link that is not found closes the dialog as Rejected.
void TFormAltaDirecciones::BotOKClick()
{
    if (QuitarBlancos(ETitulo->text()).isEmpty()) {
        ETitulo->setFocus();
        throw AppError(QStringLiteral("El título no puede dejarse vacío"));
    }
    if (QuitarBlancos(EDireccion->text()).isEmpty()) {
        EDireccion->setFocus();
        throw AppError(QStringLiteral("La dirección no puede dejarse vacía"));
    }
    if (Modo == Alta) {
        AltaNuevoEnlace();
    } else if (Modo == Editar) {
        Guardado = ModificarEnlace(IdEnlace.toLongLong());
        if (!Guardado)
            m_md.platform().showInformation(QStringLiteral("Enlace no encontrado ") + IdEnlace);
    }
    done(Guardado ? Accepted : Rejected);
}

// With no lines in the list, a single link is built from the boxes. Otherwise one link is inserted
// for each row in m_rows, and the boxes themselves are not saved.
void TFormAltaDirecciones::AltaNuevoEnlace()
{
    if (ListBox1->count() == 0) {
        insertLink(linkFromBoxes());
        return;
    }
    for (const Row& row : m_rows) {
        Link link;
        link.titulo = MayusculasEsp(row[Titulo]);
        link.direccion = row[Direccion];
        link.codgrupo = row[Grupo];
        link.navegador = row[Navegador];
        link.prioridad = RellenarCeros(TextoANumero(row[Prioridad]), 3);
        link.tipo = row[Favorito] == QStringLiteral("True") ? QStringLiteral("F") : QString();
        insertLink(link);
    }
}

Link TFormAltaDirecciones::linkFromBoxes() const
{
    Link link;
    link.titulo = MayusculasEsp(ETitulo->text());
    link.direccion = EDireccion->text();
    link.codgrupo = EGrupo->text();
    link.navegador = ENavegador->text();
    link.prioridad = RellenarCeros(TextoANumero(EPrioridad->text()), 3);
    link.tipo = CKFavorito->isChecked() ? QStringLiteral("F") : QString();
    return link;
}

// The date is taken from the platform clock. If BuscarIcono2 returns a nonzero nicono, the link
// uses that shared picture and stores no bytes of its own. Otherwise its returned bitmap is
// converted with DefaultPictures::toBmp. Each insert sets Guardado, so Guardar reports success
// once any one row has been inserted.
void TFormAltaDirecciones::insertLink(Link link)
{
    link.fechahora = m_md.platform().now();
    const TMD::IconoEnlace icon = m_md.BuscarIcono2(link.direccion);
    link.nicono = icon.nicono;
    if (icon.nicono == 0)
        link.icono = DefaultPictures::toBmp(icon.bitmap);
    LinkTable(m_md.Enlaces()).insert(link);
    Guardado = true;
}

// The stored icon bytes are kept unless there is a new picture. If the icon was restored, its
// nicono is kept. Otherwise nicono becomes 0 and a non-null m_picture becomes the link's own icon,
// so a link shown with a shared picture is saved with its own copy of it. The id is taken from
// IdEnlace, not from the boxes.
bool TFormAltaDirecciones::ModificarEnlace(qint64 id)
{
    LinkTable links(m_md.Enlaces());
    const std::optional<Link> stored = links.find(id);
    if (!stored)
        return false;
    Link link = linkFromBoxes();
    link.id = id;
    link.icono = stored->icono;
    link.fechahora = m_md.platform().now();
    if (IconoRestaurado) {
        link.nicono = NumIconoRestaurado;
    } else {
        link.nicono = 0;
        if (!m_picture.isNull())
            link.icono = DefaultPictures::toBmp(m_picture);
    }
    // Another copy may delete the link between the two statements.
    return links.update(link);
}

// A drop with neither files nor URL is ignored. A URL with the list hidden fills the title and
// address. With the list showing, the URL is added as "title|url" unless Modificar is ticked.
// Dropped files first switch the form to list mode through BotImportarClick, then each path is
// added unless Modificar is ticked.
void TFormAltaDirecciones::DropTargetDrop(const DroppedLinks& links)
{
    if (links.Files.isEmpty()) {
        if (links.URL.isEmpty())
            return;
        if (ListBox1->isHidden()) {
            ETitulo->setText(links.Title);
            EDireccion->setText(links.URL);
        } else if (!CKModificar->isChecked()) {
            addItem(links.Title + u'|' + links.URL);
        }
        return;
    }
    if (ListBox1->isHidden())
        BotImportarClick();
    for (const QString& file : links.Files) {
        if (!CKModificar->isChecked())
            addItem(file);
    }
}
