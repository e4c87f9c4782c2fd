// The main window's menu bar and the actions it offers.
#include "main/Principal.h"

#include "components/Controls.h"
#include "components/Guarded.h"
#include "platform/Platform.h"

#include <QAbstractButton>
#include <QMenuBar>

// Creates an action registered through named under the given name and returns it without placing
// it in any menu. With a handler, every trigger runs that member function inside guarded with
// m_platform. With a null handler the action is returned with no connection at all.
QAction* TFormPrincipal::action(const char* name, const QString& caption, void (TFormPrincipal::*handler)())
{
    auto* created = named(new QAction(caption, this), name);
    if (handler)
        connect(created, &QAction::triggered, this,
            [this, handler] { guarded(m_platform, [this, handler] { (this->*handler)(); }); });
    return created;
}

// Alt with a letter opens the menu the letter names, as users expect of a menu bar. A control
// whose underlined letter a menu or an earlier control has already keeps its caption and is
// reached with Tab.
void TFormPrincipal::keepMenuLetters()
{
    // The menu bar's letters are collected first, so a menu always wins a letter over any control.
    QList<QKeySequence> taken;
    for (const QAction* menu : menuBar()->actions())
        taken << QKeySequence::mnemonic(menu->text());
    // Controls are visited in findChildren order, and the first to claim a letter keeps it. For
    // example, a button captioned "&Aceptar" wants Alt+A, which the "&Archivo" menu already holds,
    // so only the button's shortcut is cleared.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const QKeySequence letter = QKeySequence::mnemonic(button->text());
        // A caption with no ampersand has no mnemonic and claims nothing.
        if (letter.isEmpty())
            continue;
        // Clearing the shortcut leaves the caption text as it is, so only the Alt binding goes
        // away.
        if (taken.contains(letter))
            button->setShortcut(QKeySequence());
        else
            taken << letter;
    }
}

// Builds the four menu-bar menus and three context menus. Some actions are kept in one member and
// added to two menus: MNuevoEnlace goes into Mantenimiento and PopupMenuNuevo, and MManGrupos into
// Mantenimiento and PopupMenuGrupos. Each such pair is one QAction, so hiding or disabling it
// affects both places. The order of the addAction and addSeparator calls below is the order the
// entries appear on screen.
void TFormPrincipal::buildMenus()
{
    // The actions of the windows still to come are in place and open nothing yet.
    MAbrirEnlace
        = action("MAbrirEnlace", QStringLiteral("Abrir enlace..."), &TFormPrincipal::MAbrirEnlaceExecute);
    MNuevoEnlace
        = action("MNuevoEnlace", QStringLiteral("Nuevo Enlace"), &TFormPrincipal::MNuevoEnlaceExecute);
    MEditarEnlace
        = action("MEditarEnlace", QStringLiteral("Editar Enlace"), &TFormPrincipal::MEditarEnlaceExecute);
    MBorrarEnlace
        = action("MBorrarEnlace", QStringLiteral("Borrar Enlace"), &TFormPrincipal::MBorrarEnlaceExecute);
    MPegarEnlace
        = action("MPegarEnlace", QStringLiteral("Pegar Enlace"), &TFormPrincipal::MPegarEnlaceExecute);
    MGuia = action("MGuia", QStringLiteral("Guía"), &TFormPrincipal::MGuiaExecute);
    // MManGrupos and MNuevoGrupo stay local because they are only needed to fill the menus built
    // below.
    QAction* MManGrupos
        = action("MManGrupos", QStringLiteral("Gestionar Grupos"), &TFormPrincipal::MManGruposExecute);
    QAction* MNuevoGrupo
        = action("MNuevoGrupo", QStringLiteral("Nuevo grupo"), &TFormPrincipal::MNuevoGrupoExecute);

    // The ampersand marks the menu's mnemonic letter, and keepMenuLetters reads it back later.
    QMenu* archivo = named(menuBar()->addMenu(QStringLiteral("&Archivo")), "Archivo");
    archivo->addAction(action("MIncorporarCatalogo", QStringLiteral("Incorporar otro catálogo…"),
        &TFormPrincipal::MIncorporarCatalogoExecute));
    archivo->addSeparator();
    // Cerrar is connected straight to QWidget::close rather than built through action(). It is
    // therefore neither registered through named nor run inside guarded.
    archivo->addAction(QStringLiteral("Cerrar"), this, &QWidget::close);
    QMenu* mantenimiento = named(menuBar()->addMenu(QStringLiteral("&Mantenimiento")), "Mantenimiento");
    mantenimiento->addAction(MNuevoEnlace);
    mantenimiento->addSeparator();
    mantenimiento->addAction(MManGrupos);
    mantenimiento->addAction(
        action("MManNavegadores", QStringLiteral("Navegadores"), &TFormPrincipal::MManNavegadoresExecute));
    mantenimiento->addSeparator();
    mantenimiento->addAction(action("MQuitarPrioridades", QStringLiteral("Quita prioridades de los enlaces"),
        &TFormPrincipal::MQuitarPrioridadesExecute));
    QMenu* utilidades = named(menuBar()->addMenu(QStringLiteral("&Utilidades")), "Utilidades");
    utilidades->addAction(action(
        "MConfiguracion", QStringLiteral("Configuración general"), &TFormPrincipal::MConfiguracionExecute));
    utilidades->addSeparator();
    utilidades->addAction(
        action("MIconosEnlaces", QStringLiteral("Iconos enlaces"), &TFormPrincipal::MIconosEnlacesExecute));
    utilidades->addAction(action("MColores", QStringLiteral("Colores"), &TFormPrincipal::MColoresExecute));
    utilidades->addSeparator();
    utilidades->addAction(action("MImportarFavoritos", QStringLiteral("Importar favoritos navegadores"),
        &TFormPrincipal::MImportarFavoritosExecute));
    utilidades->addAction(action(
        "MExportarEnlaces", QStringLiteral("Exportar enlaces…"), &TFormPrincipal::MExportarEnlacesExecute));
    utilidades->addSeparator();
    utilidades->addAction(action("MBuscarDuplicados", QStringLiteral("Buscar duplicados…"),
        &TFormPrincipal::MBuscarDuplicadosExecute));
    utilidades->addAction(action("MComprobarEnlaces", QStringLiteral("Comprobar enlaces…"),
        &TFormPrincipal::MComprobarEnlacesExecute));
    utilidades->addAction(action("MEnlacesQueFallan", QStringLiteral("Enlaces que fallan…"),
        &TFormPrincipal::MEnlacesQueFallanExecute));
    utilidades->addSeparator();
    utilidades->addAction(
        action("MBorrarBD", QStringLiteral("Borrar TODO"), &TFormPrincipal::MBorrarBDExecute));
    // The Y is underlined because A already belongs to Archivo; with "&Ayuda" both menus would
    // want Alt+A.
    QMenu* ayuda = named(menuBar()->addMenu(QStringLiteral("A&yuda")), "Ayuda");
    ayuda->addAction(MGuia);
    ayuda->addSeparator();
    ayuda->addAction(action("MAcercade", QStringLiteral("Acerca de..."), &TFormPrincipal::MAcercadeExecute));

    // This is the context menu for links. Its actions are kept in members so that PopMenuPoner
    // Popup can work on them before each showing.
    PopMenuPoner = named(new QMenu(this), "PopMenuPoner");
    // entry builds the action through action() and appends it to PopMenuPoner at once, so the
    // entry calls must stay in display order.
    auto entry = [this](const char* name, const QString& caption, void (TFormPrincipal::*handler)()) {
        QAction* created = action(name, caption, handler);
        PopMenuPoner->addAction(created);
        return created;
    };
    // Abrirenlace1 shares its handler with MAbrirEnlace but is a separate action, so each can be
    // shown or hidden independently.
    Abrirenlace1
        = entry("Abrirenlace1", QStringLiteral("Abrir enlace..."), &TFormPrincipal::MAbrirEnlaceExecute);
    Abrircomoadministrador1 = entry("Abrircomoadministrador1", QStringLiteral("Abrir como administrador"),
        &TFormPrincipal::MAbrirAdministradorExecute);
    // No actions are added to this submenu here. The connection below passes the caption of
    // whichever entry is chosen to NavegadorClick.
    Abrircon1 = named(PopMenuPoner->addMenu(QStringLiteral("Abrir con...")), "Abrircon1");
    PopMenuPoner->addSeparator();
    EditarEnlace1
        = entry("EditarEnlace1", QStringLiteral("Editar Enlace"), &TFormPrincipal::MEditarEnlaceExecute);
    BorrarEnlace1
        = entry("BorrarEnlace1", QStringLiteral("Borrar Enlace"), &TFormPrincipal::MBorrarEnlaceExecute);
    VerEnlace = entry("VerEnlace", QStringLiteral("Ver enlace"), &TFormPrincipal::MVerEnlaceExecute);
    // This entry is not kept in a member; its handler works on the selection rather than the whole
    // list.
    entry("ComprobarEnlaces1", QStringLiteral("Comprobar enlaces…"),
        &TFormPrincipal::MComprobarSeleccionExecute);
    PopMenuPoner->addSeparator();
    AsignarPrioridad1 = entry("AsignarPrioridad1", QStringLiteral("Asignar prioridad..."),
        &TFormPrincipal::MAsignarPrioridadExecute);
    AsignarGrupo1 = named(PopMenuPoner->addMenu(QStringLiteral("Asignar Grupo...")), "AsignarGrupo1");
    Borrargrupo1
        = entry("Borrargrupo1", QStringLiteral("Borrar grupo"), &TFormPrincipal::MBorrarGrupoExecute);
    Borrargrupo1->setToolTip(QStringLiteral("Borra el grupo y deja todos sus enlaces sin grupo"));
    BorrarGrupoYEnlaces1 = entry("BorrarGrupoYEnlaces1", QStringLiteral("Borrar grupo y sus enlaces"),
        &TFormPrincipal::MBorrarGrupoyEnlacesExecute);
    BorrarGrupoYEnlaces1->setToolTip(QStringLiteral("Borrar el grupo y todos los enlaces del grup"));
    PopMenuPoner->addSeparator();
    AnadirFavorPersonal1 = entry("AnadirFavorPersonal1", QStringLiteral("Añadir a Favoritos"),
        &TFormPrincipal::MAnadirFavoritoExecute);
    QuitarFavorPersonal1 = entry("QuitarFavorPersonal1", QStringLiteral("Quitar de Favoritos"),
        &TFormPrincipal::MQuitarFavoritoExecute);
    AadirFavorito1 = entry("AadirFavorito1", QStringLiteral("Eliminar TODA la llista Favoritos"),
        &TFormPrincipal::MBorrarFavoritosExecute);
    PopMenuPoner->addSeparator();
    AbrirUbicacion1 = entry(
        "AbrirUbicacion1", QStringLiteral("Abrir Ubicación"), &TFormPrincipal::MAbrirUbicacionExecute);
    CopiarEnlace
        = entry("CopiarEnlace", QStringLiteral("Copiar Enlace"), &TFormPrincipal::MCopiarEnlaceExecute);
    PegarEnlace1
        = entry("PegarEnlace1", QStringLiteral("Pegar Enlace"), &TFormPrincipal::MPegarEnlaceExecute);
    PopMenuPoner->addSeparator();
    BorraFisicamente = entry("BorraFisicamente", QStringLiteral("Borrar FISICAMENTE carpeta y subcarpetas"),
        &TFormPrincipal::MBorrarFisicamenteExecute);
    // Runs before every showing of the context menu. Unlike the actions, it is not wrapped in
    // guarded.
    connect(PopMenuPoner, &QMenu::aboutToShow, this, [this] { PopMenuPonerPopup(); });
    // QMenu::triggered fires for every action in the submenu, including ones added after this
    // connection. One connection therefore serves every entry, and the entry is identified only by
    // its caption.
    connect(Abrircon1, &QMenu::triggered, this,
        [this](QAction* chosen) { guarded(m_platform, [this, chosen] { NavegadorClick(chosen->text()); }); });
    connect(AsignarGrupo1, &QMenu::triggered, this,
        [this](QAction* chosen) { guarded(m_platform, [this, chosen] { GruposClick(chosen->text()); }); });

    // This is the context menu offering a new link or a paste.
    PopupMenuNuevo = named(new QMenu(this), "PopupMenuNuevo");
    PopupMenuNuevo->addAction(MNuevoEnlace);
    PopupMenuNuevo->addAction(MPegarEnlace);
    // Pegar Enlace is shown only when the clipboard reports at least one format. This is
    // re-checked each time the menu opens, so the visibility always matches the clipboard of the
    // moment.
    connect(PopupMenuNuevo, &QMenu::aboutToShow, this,
        [this] { MPegarEnlace->setVisible(m_platform.clipboardFormatCount() > 0); });
    // m_gridMenu points at the same menu object; nothing is copied.
    m_gridMenu = PopupMenuNuevo;

    // This is the context menu offering a new group or group management.
    PopupMenuGrupos = named(new QMenu(this), "PopupMenuGrupos");
    PopupMenuGrupos->addAction(MNuevoGrupo);
    PopupMenuGrupos->addSeparator();
    PopupMenuGrupos->addAction(MManGrupos);
}
