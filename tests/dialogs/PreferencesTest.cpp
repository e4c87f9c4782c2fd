/*
 * Tests the preferences windows against a catalogue in a temporary folder, with a fake platform
 * answering its dialogs. For general settings it covers typing, validating, saving, closing
 * without saving, restoring and tab order. For colours it covers picking by mouse and keyboard,
 * how picks are stored, and restoring defaults. For the erase window it covers the checkboxes, the
 * typed confirmation, and the compaction report when space runs short or another connection is
 * reading. Results are checked by reading the constantes row and the settings table directly.
 */
#include "dialogs/BorrarBD.h"
#include "dialogs/Configuracion.h"
#include "dialogs/ManColores.h"
#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/SettingsTable.h"

#include "DistinctScheme.h"
#include "FakePlatform.h"
#include "TempFolder.h"
#include "TestText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Preferences : public ::testing::Test
{
protected:
    // Looks up a child by object name. A missing child is recorded as a test failure with its
    // name, and nullptr is returned.
    template<typename T> static T* child(const QWidget& window, const char* name)
    {
        T* found = window.findChild<T*>(QLatin1StringView(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Reads one column of the first constantes row. If there is no row it returns "(sin fila)", so
    // a failed comparison still prints something readable.
    QString stored(const char* column)
    {
        Cursor row = md.Enlaces().query(s(u"select %1 from constantes").arg(QLatin1StringView(column)));
        return row.next() ? row.text(0) : s(u"(sin fila)");
    }

    TempFolder folder;
    FakePlatform platform;
    TMD md {platform, folder.path()};
};

} // namespace

TEST_F(Preferences, TheConfigurationKeepsNumbersToDigitsAndSavesUsableValues)
{
    TFormConfiguracion window(md);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), s(u"Configuración General"));
    auto* time = child<QLineEdit>(window, "DBTiempo");
    auto* save = child<QPushButton>(window, "BotGuardarRegistro");
    // A freshly opened window has nothing pending, so the save button starts disabled.
    EXPECT_FALSE(save->isEnabled()) << "nothing pending";
    time->setFocus();
    time->clear();
    QTest::keyClicks(time, s(u"12a"));
    // The digit filter drops the typed letter.
    EXPECT_EQ(time->text(), s(u"12"));
    QTest::keyClick(time, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(time->hasFocus()) << "Enter moves on";
    // Enter moves focus and enables saving, but "tiempo" keeps its stored 300 until the save
    // button is pressed.
    EXPECT_EQ(stored("tiempo"), s(u"300")) << "Enter saves nothing";
    EXPECT_TRUE(save->isEnabled());

    // Keys that type nothing keep working.
    QTest::keyClick(time, Qt::Key_Home);
    QTest::keyClick(time, Qt::Key_Delete);
    // Home followed by Delete removes the leading '1' from "12", which shows the filter lets
    // editing keys through.
    EXPECT_EQ(time->text(), s(u"2"));
    QTest::keyClick(time, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(time->selectedText(), s(u"2"));

    // Text pasted through the context menu is checked when saving, and never stored wrong.
    for (const char16_t* pasted : {u"-5", u"12a", u"99999999999"}) {
        time->setText(QString::fromUtf16(pasted));
        save->click();
        EXPECT_EQ(platform.shown(FakePlatform::Box::Error).last(),
            s(u"«%1» no es válido en «Nº de segundos para el cierre automático»: escriba un número entero de "
              u"0 a "
              u"2147483647.")
                .arg(QString::fromUtf16(pasted)));
        // A rejected value keeps the window open and leaves the stored setting untouched.
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(stored("tiempo"), s(u"300"));
    }

    time->clear();
    child<QLineEdit>(window, "DBNumMaxAbrir")->clear();
    child<QCheckBox>(window, "CKBorrarCarpetas")->click();
    auto* flexible = child<QCheckBox>(window, "CKBusquedaFlexible");
    EXPECT_EQ(flexible->text(), s(u"Búsqueda flexible (sin acentos y palabras en cualquier orden)"));
    EXPECT_FALSE(flexible->isChecked()) << "off in a new catalogue";
    flexible->click();
    save->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(stored("tiempo"), s(u"0"));
    // Saving with both boxes empty stores 0 for the seconds and 1 for the maximum to open.
    EXPECT_EQ(stored("nummaxabrir"), s(u"1"));
    EXPECT_EQ(stored("BorrarCarpetas"), s(u"1"));
    EXPECT_EQ(stored("busquedaflexible"), s(u"1"));
}

TEST_F(Preferences, ClosingTheConfigurationChangesNothingAndRestoringWritesTheDefaults)
{
    // Order 2 and group 5 are stored first, so the restore below can be seen to reset them.
    SettingsTable(md.Enlaces()).saveOrderAndGroup(2, 5);
    {
        TFormConfiguracion window(md);
        window.show();
        child<QCheckBox>(window, "CKBuscauto")->click();
        // Closing the window drops the pending click, so "buscauto" keeps its stored value of 1.
        window.close();
    }
    EXPECT_EQ(stored("buscauto"), s(u"1"));
    TFormConfiguracion window(md);
    window.show();
    child<QPushButton>(window, "BotRestaurarValores")->click();
    EXPECT_FALSE(window.isVisible());
    // Restoring writes 0 for order and group and 5 for the maximum to open, and then closes the
    // window.
    EXPECT_EQ(stored("orden") + stored("grupo") + stored("nummaxabrir"), s(u"005"));
}

TEST_F(Preferences, TheColourWindowRecoloursItsPreviewAndSavesAllSix)
{
    md.colores = DistinctScheme::scheme();
    TFormManColores window(md);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* background = child<QWidget>(window, "PanelColorFondo");
    auto* hint = child<QLabel>(window, "LSugerencia");
    const QColor dark(30, 30, 40);
    const QColor pale(230, 230, 200);

    // A single click on the background panel opens no dialog, so nothing is taken from
    // `platform.colours` here.
    QTest::mouseClick(background, Qt::LeftButton, {}, QPoint(300, 220));
    platform.colours = {pale};
    // A single click on the hint opens the colour dialog, which takes `pale` from the queue.
    QTest::mouseClick(hint, Qt::LeftButton);
    EXPECT_EQ(DistinctScheme::colourOf(hint, QPalette::Window), DistinctScheme::Fondo)
        << "the hint sits on the preview's background";
    platform.colours = {dark};
    // A double click on the background picks `dark`. The title, message and hint samples sit on
    // the background, so all three take it.
    QTest::mouseDClick(background, Qt::LeftButton, {}, QPoint(300, 220));
    for (const char* sample : {"LTitulo", "LMensaje", "LSugerencia"})
        EXPECT_EQ(DistinctScheme::colourOf(child<QWidget>(window, sample), QPalette::Window), dark) << sample;
    EXPECT_EQ(DistinctScheme::colourOf(child<QWidget>(window, "EEdicion"), QPalette::Base),
        DistinctScheme::Edicion);
    // The hint's dialog started from black and the background's from `pale`, the colour chosen
    // before it.
    EXPECT_EQ(platform.colourDialogStarts, QList<QColor>({QColor(Qt::black), pale}))
        << "the dialog starts black, then from the last colour chosen; a single click on the background "
           "opens nothing";

    platform.colours = {QColor(250, 250, 250)};
    QTest::mouseClick(child<QWidget>(window, "EEdicion"), Qt::LeftButton);
    child<QPushButton>(window, "BotGuardarColores")->click();
    ColourScheme saved;
    SettingsTable(md.Enlaces()).loadColours(saved);
    // A picked colour is stored as "$00" followed by blue, green and red in hex, so `dark` (30,
    // 30, 40) becomes 28 1E 1E.
    EXPECT_EQ(saved.ColorFondo, s(u"$00281E1E"));
    EXPECT_EQ(saved.ColorTitulo, s(u"clRed")) << "a colour with a name is stored by its name";
    // `pale` (230, 230, 200) was picked for the hint and is stored as C8 E6 E6.
    EXPECT_EQ(saved.ColorSugerencia, s(u"$00C8E6E6"));
    EXPECT_EQ(saved.ColorEdicion, s(u"$00FAFAFA"));
    EXPECT_EQ(md.colores, saved);
}

TEST_F(Preferences, TheColourWindowKeepsNamesUntilAColourIsPicked)
{
    TFormManColores window(md);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    platform.colours = {QColor(250, 250, 250)};
    // Double-clicking the LEdicion label picks the colour for the edit field. Only that field
    // changes from its default name to a hex value.
    QTest::mouseDClick(child<QLabel>(window, "LEdicion"), Qt::LeftButton);
    child<QPushButton>(window, "BotGuardarColores")->click();
    ColourScheme expected = ColourScheme::defaults();
    expected.ColorEdicion = s(u"$00FAFAFA");
    ColourScheme saved;
    SettingsTable(md.Enlaces()).loadColours(saved);
    EXPECT_EQ(QStringList({saved.ColorFondo, saved.ColorTitulo, saved.ColorBoton, saved.ColorMensaje,
                  saved.ColorSugerencia, saved.ColorEdicion}),
        QStringList({expected.ColorFondo, expected.ColorTitulo, expected.ColorBoton, expected.ColorMensaje,
            expected.ColorSugerencia, expected.ColorEdicion}))
        << "the label picks its field's colour; clMenuHighlight and the rest stay names";
}

TEST_F(Preferences, RestoringTheColoursSavesTheDefaultsAtOnce)
{
    md.colores = DistinctScheme::scheme();
    md.GuardarColores();
    TFormManColores window(md);
    window.show();
    // The restore button stores the defaults straight away, and closing the window afterwards does
    // not undo that.
    child<QPushButton>(window, "SpeedButton2")->click();
    window.close();
    ColourScheme saved;
    SettingsTable(md.Enlaces()).loadColours(saved);
    EXPECT_EQ(saved, ColourScheme::defaults());
}

TEST_F(Preferences, TabGoesThroughTheConfigurationInTheOrderItsControlsStand)
{
    TFormConfiguracion window(md);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* at = child<QLineEdit>(window, "DBTiempo");
    QStringList order;
    // Takes 11 steps through the focus chain and skips any widget that cannot receive focus by
    // Tab.
    for (int step = 0; step < 11; ++step) {
        order << at->objectName();
        at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus))
            at = at->nextInFocusChain();
    }
    EXPECT_EQ(order,
        QStringList({s(u"DBTiempo"), s(u"CKBuscauto"), s(u"CKBuscarDireccion"), s(u"CKBusquedaFlexible"),
            s(u"CKFavoritossihay"), s(u"DBNumMaxAbrir"), s(u"CKGuardarSalir"), s(u"CKBorrarCarpetas"),
            s(u"CKPortainicio"), s(u"CKPortafin"), s(u"BotGuardarRegistro")}));
}

TEST_F(Preferences, EveryColourSampleIsChosenFromTheKeyboard)
{
    TFormManColores window(md);
    window.show();
    // The window has to be active so that focus and key presses reach its samples.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QStringList samples {
        s(u"PanelColorFondo"), s(u"LTitulo"), s(u"Boton"), s(u"LMensaje"), s(u"LSugerencia"), s(u"LEdicion")};
    child<QWidget>(window, "PanelColorFondo")->setFocus();
    for (int at = 0; at < samples.size(); ++at) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), samples.at(at)) << "Tab goes through the samples in the order shown";
        // Each sample is given its own colour, (10 + at, 20, 30), so every saved key must differ
        // from before. An empty queue after Space shows the dialog was opened.
        platform.colours = {QColor(10 + at, 20, 30)};
        QTest::keyClick(focused, Qt::Key_Space);
        EXPECT_TRUE(platform.colours.empty()) << samples.at(at).toStdString() << " opens the colour dialog";
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    const ColourScheme before = md.colores;
    child<QPushButton>(window, "BotGuardarColores")->click();
    const ColourScheme& saved = md.colores;
    const auto keys = [](const ColourScheme& scheme) {
        return QStringList({scheme.ColorFondo, scheme.ColorTitulo, scheme.ColorBoton, scheme.ColorMensaje,
            scheme.ColorSugerencia, scheme.ColorEdicion});
    };
    // All six scheme fields must have changed, one for each sample picked from the keyboard.
    for (int key = 0; key < 6; ++key)
        EXPECT_NE(keys(saved).at(key), keys(before).at(key)) << samples.at(key).toStdString() << " was saved";
}

TEST_F(Preferences, TheEraseWindowEmptiesWhatIsTickedOnlyAfterSEGURO)
{
    GroupTable(md.Enlaces()).insert({s(u"WEB"), s(u"Web")});
    Link link;
    link.titulo = s(u"DIARIO");
    link.codgrupo = s(u"WEB");
    md.PostDireccion(link);
    SettingsTable(md.Enlaces()).saveOrderAndGroup(2, 4);

    TFormBorrarBD window(md);
    window.show();
    auto* erase = child<QPushButton>(window, "BotBorrar");
    EXPECT_EQ(erase->text(), s(u"BORRAR TODOS LOS\nENLACES Y GRUPOS"));
    child<QCheckBox>(window, "CKEnlaces")->click();
    // With links unticked the button offers to erase only the groups.
    EXPECT_EQ(erase->text(), s(u"BORRAR TODOS LOS\nGRUPOS"));
    child<QCheckBox>(window, "CKGrupos")->click();
    // With both boxes unticked there is nothing to erase, so the button is disabled and its text
    // goes back to the full wording.
    EXPECT_FALSE(erase->isEnabled());
    EXPECT_EQ(erase->text(), s(u"BORRAR TODOS LOS\nENLACES Y GRUPOS"));
    child<QCheckBox>(window, "CKEnlaces")->click();
    child<QCheckBox>(window, "CKGrupos")->click();

    // The typed word must match SEGURO exactly, so lowercase "seguro" cancels the operation.
    platform.inputs = {s(u"seguro")};
    erase->click();
    EXPECT_EQ(platform.shown(FakePlatform::Box::Input),
        QStringList {s(u"BORRAR TODOS LOS ENLACES Y GRUPOS: Escriba SEGURO para confirmar ")});
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {s(u"Se ha cancelado la operación de borrar ENLACES Y GRUPOS")});
    // The cancelled erase leaves the one link in place.
    EXPECT_EQ(LinkTable(md.Enlaces()).count(), 1);
    EXPECT_FALSE(window.isVisible()) << "a wrong word closes the window too";

    window.show();
    child<QCheckBox>(window, "CKEnlaces")->click();
    platform.inputs = {s(u"SEGURO")};
    erase->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Information)
                    .last()
                    .startsWith(s(u"Se han borrado todos los GRUPOS\nEl catálogo ocupaba ")));
    EXPECT_TRUE(GroupTable(md.Enlaces()).all().isEmpty());
    // With links unticked only the groups are erased, and the link that used WEB is left with an
    // empty group code.
    EXPECT_EQ(LinkTable(md.Enlaces()).find(link.id)->codgrupo, QString()) << "links stay, without group";
    EXPECT_EQ(stored("orden") + stored("grupo"), s(u"00")) << "the settings take their defaults";

    // Without room for the compacted copy the erase stands and the compaction is told apart.
    platform.freeSpace = 1024;
    platform.messages.clear();
    window.show();
    platform.inputs = {s(u"SEGURO")};
    erase->click();
    const QStringList told = platform.shown(FakePlatform::Box::Information);
    ASSERT_EQ(told.size(), 2);
    // By this show both boxes are ticked again, as this message and the empty link table show. The
    // erase message carries no size when compaction is skipped.
    EXPECT_EQ(told.first(), s(u"Se han borrado todos los ENLACES Y GRUPOS"));
    EXPECT_TRUE(told.last().startsWith(s(u"No se ha compactado el catálogo: hacen falta ")))
        << told.last().toStdString();
    EXPECT_EQ(LinkTable(md.Enlaces()).count(), 0);
}

TEST_F(Preferences, AnEraseWhileAnotherCopyReadsSaysTheCompactionIsNotDone)
{
    // 200 links with 200-character titles give the file enough content for compaction to matter.
    for (int i = 0; i < 200; ++i) {
        Link link;
        link.titulo = s(u"ENLACE %1 ").arg(i) + QString(200, u'X');
        md.PostDireccion(link);
    }
    Database other(md.Enlaces().fileName(), {});
    // A second connection to the same file keeps a transaction open with an unfinished cursor
    // while the erase runs.
    other.execute(s(u"BEGIN"));
    Cursor reading = other.query(s(u"SELECT titulo FROM direcciones"));
    ASSERT_TRUE(reading.next());

    TFormBorrarBD window(md);
    window.show();
    platform.inputs = {s(u"SEGURO")};
    child<QPushButton>(window, "BotBorrar")->click();
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList({s(u"Se han borrado todos los ENLACES Y GRUPOS"),
            s(u"El catálogo no se ha compactado del todo: otra copia de Trevalia lo está leyendo. Ocupará "
              u"menos "
              u"cuando se cierren todas.")}));
    // The erase itself still completes even though compaction does not.
    EXPECT_EQ(LinkTable(md.Enlaces()).count(), 0);
}
