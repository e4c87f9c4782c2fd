// Every window paints its controls from the colour scheme as it is shown.
#include "browsers/BuscarNavegadores.h"
#include "browsers/ManNavegadores.h"
#include "components/FocusMarks.h"
#include "dialogs/AsignaPrioridad.h"
#include "dialogs/BorrarBD.h"
#include "dialogs/Configuracion.h"
#include "dialogs/ManColores.h"
#include "dialogs/VerEnlace.h"
#include "editor/AltaDirecciones.h"
#include "groups/AltaGrupos.h"
#include "groups/BuscarGrupos.h"
#include "groups/ManGrupos.h"
#include "icons/IconosEnlaces.h"
#include "icons/SelIcono.h"
#include "import/LeerFavoritos.h"
#include "import/SelPerfilChrome.h"
#include "main/Principal.h"
#include "store/MDatos.h"
#include "store/Settings.h"

#include "DistinctScheme.h"
#include "FakePlatform.h"
#include "TempFolder.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace DistinctScheme;

// The palette slot a check reads; roleOf turns each one into the QPalette role that colourOf is
// asked for.
enum class Part { Background, Text, ButtonText, Edit };

// One check: the object name of a control, the part of its palette to read, and the scheme colour
// that part must hold.
struct Expected
{
    const char* control;
    Part part;
    QColor colour;
};

// Background maps to Window and Text to WindowText, so a panel or label is judged by its own
// surface and lettering, while Edit maps to Base, so a grid, list or edit box is judged by its
// field colour rather than its frame.
QPalette::ColorRole roleOf(Part part)
{
    switch (part) {
    case Part::Background:
        return QPalette::Window;
    case Part::Text:
        return QPalette::WindowText;
    case Part::ButtonText:
        return QPalette::ButtonText;
    case Part::Edit:
        return QPalette::Base;
    }
    // Reached only if part holds a value outside the four enumerators, since the switch returns
    // for each of them.
    return QPalette::Window;
}

// Each test gets its own temporary folder, fake platform and store built on both, with the
// distinct scheme already set as the store's colours before any window is made.
class SchemeColouring : public ::testing::Test
{
protected:
    // The scheme is set before any window is built from md, so every window below can only have
    // taken its colours from it.
    SchemeColouring() { md.colores = scheme(); }

    void expect(QWidget& window, std::initializer_list<Expected> controls)
    {
        // The window is shown before any colour is read, because the windows take their colours
        // from the scheme as they are shown.
        window.show();
        for (const Expected& e : controls) {
            // A window that paints itself is named by its own object name.
            const QWidget* control = window.objectName() == QLatin1StringView(e.control)
                ? &window
                : window.findChild<QWidget*>(QLatin1StringView(e.control));
            // ASSERT ends this call at a missing control, so colourOf is never given null; the
            // message names both window and control so the failing entry can be found.
            ASSERT_NE(control, nullptr) << window.objectName().toStdString() << " " << e.control;
            EXPECT_EQ(colourOf(control, roleOf(e.part)), e.colour)
                << window.objectName().toStdString() << " " << e.control;
        }
    }

    TempFolder folder;
    FakePlatform platform;
    // Declared after folder and platform, so both are constructed before md is given them.
    TMD md {platform, folder.path()};
};

} // namespace

TEST_F(SchemeColouring, EveryWindowPaintsItsControlsFromTheScheme)
{
    // One-letter aliases keep each window's table of checks on a few lines.
    constexpr Part B = Part::Background, T = Part::Text, K = Part::ButtonText, E = Part::Edit;
    TFormPrincipal principal(md);
    expect(principal,
        {{"Panel1", B, Fondo}, {"DBGrid1", E, Fondo}, {"LTitulo", T, Titulo}, {"BotAnadirEnlace", K, Boton},
            {"LSeleccionaEnlace", T, Mensaje}, {"Label4", T, Mensaje}, {"LTextoBusqueda", T, Sugerencia},
            {"EBusqueda", E, Edicion}});
    TFormAltaDirecciones editor(md);
    // Modo is set before expect shows the window, so it is checked in its mode for a new link.
    editor.Modo = QStringLiteral("ALTA");
    expect(editor,
        {{"Panel1", B, Fondo}, {"ListBox1", E, Fondo}, {"LArrastrar", T, Titulo}, {"BotOK", K, Boton},
            {"CKModificar", T, Boton}, {"LLimpiarLista", T, Sugerencia}, {"ETitulo", E, Edicion}});
    TFormAltaGrupos newGroup(md);
    // This window paints itself, so the check names the window's own object name and expect uses
    // the window instead of searching its children.
    expect(newGroup, {{"FormAltaGrupos", B, Fondo}});
    TFormManGrupos groups(md);
    expect(groups,
        {{"DBGrid1", E, Fondo}, {"BotNuevoGrupo", K, Boton}, {"Label4", T, Sugerencia},
            {"DBEditCODGRUPO", E, Edicion}});
    TFormBuscarGrupos picker(md);
    expect(picker, {{"Panel1", B, Fondo}, {"EBuscarGrupo", E, Edicion}});
    TFormIconosEnlaces icons(md);
    expect(icons, {{"Panel1", B, Fondo}, {"LTitulo", T, Titulo}, {"BotGaleria", K, Boton}});
    TFormSelIcono gallery(md);
    expect(gallery, {{"Panel1", B, Fondo}, {"ListView1", E, Fondo}, {"BotSeleccionar", K, Boton}});
    TFormLeerFavoritos import(md);
    expect(import,
        {{"Panel1", B, Fondo}, {"CKLista", E, Fondo}, {"BotChrome", K, Boton}, {"LNumReg", T, Sugerencia}});
    // One profile is passed so the profile list has an entry when its colour is read.
    TFormSelPerfilChrome profiles(
        md, {{QStringLiteral("a"), QStringLiteral("/a")}}, QStringLiteral("perfiles"));
    expect(profiles, {{"Panel2", B, Fondo}, {"ListaChrome", E, Fondo}, {"BotImportar", K, Boton}});
    TFormBuscarNavegadores discovery(md);
    expect(discovery, {{"Memo1", E, Fondo}, {"Lista", E, Fondo}, {"EMarcador", E, Edicion}});
    TFormManNavegadores browsers(md);
    expect(browsers,
        {{"Panel1", B, Fondo}, {"DBGrid1", E, Fondo}, {"BotBusquedaAutomatica", K, Boton},
            {"Label10", T, Sugerencia}, {"LAviso", T, Sugerencia}});
    TFormConfiguracion configuration(md);
    expect(configuration, {{"Panel1", B, Fondo}});
    TFormAsignaPrioridad priority(md);
    expect(priority, {{"Label2", T, Sugerencia}, {"BotOK", K, Boton}, {"EPrioridad", E, Edicion}});
    TFormBorrarBD erase(md);
    expect(erase, {{"Panel3", B, Fondo}});
    TFormVerEnlace viewer(md, QStringLiteral("A"), QStringLiteral("B"));
    expect(viewer, {{"Memo1", E, Fondo}});
    TFormManColores colours(md);
    expect(colours,
        {{"PanelColorFondo", B, Fondo}, {"LTitulo", T, Titulo}, {"Boton", K, Boton}, {"LMensaje", T, Mensaje},
            {"LSugerencia", T, Sugerencia}, {"EEdicion", E, Edicion}});
}

// A flat button shows where the focus is, in the default scheme and in another.
TEST_F(SchemeColouring, AFlatButtonWithTheFocusShowsIt)
{
    // QApplication::setStyle takes ownership of the style, so the new FocusMarks is not deleted
    // here.
    QApplication::setStyle(new FocusMarks);
    // The same checks run under the default scheme and under the distinct one, so the focus mark
    // has to show against either set of colours.
    for (const bool ownScheme : {false, true}) {
        md.colores = ownScheme ? scheme() : ColourScheme::defaults();
        TFormAltaDirecciones editor(md);
        editor.Modo = QStringLiteral("ALTA");
        TFormLeerFavoritos import(md);
        for (QWidget* window : {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&import)}) {
            window->show();
            // The window is made active and the wait asserted, because focus given inside an
            // inactive window would not be drawn.
            QApplication::setActiveWindow(window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            int flat = 0;
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                // Only flat, visible buttons that Tab can reach are checked; buttons of any other
                // kind are skipped.
                if (!button->isFlat() || !button->isVisible() || !(button->focusPolicy() & Qt::TabFocus))
                    continue;
                ++flat;
                // Focus goes to the window first, so the first grab shows the button without
                // focus.
                window->setFocus();
                const QImage without = button->grab().toImage();
                button->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(button->hasFocus()) << button->objectName().toStdString();
                // Any difference in pixels between the two grabs counts as the focus being shown.
                EXPECT_NE(button->grab().toImage(), without)
                    << button->objectName().toStdString() << " " << ownScheme;
            }
            // Fails if a window had no qualifying button, so the loop cannot pass by checking
            // nothing.
            EXPECT_GT(flat, 0) << window->objectName().toStdString();
            // Hidden before the next window is shown and activated, so only one of them is active
            // at a time.
            window->hide();
        }
    }
}
