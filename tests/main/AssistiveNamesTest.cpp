// What a screen reader finds in the windows: every control a user can reach with Tab has a
// name and a role, and the list reads its rows.
#include "components/AssistiveNames.h"
#include "editor/AltaDirecciones.h"
#include "import/LeerFavoritos.h"

#include "MainWindowFixture.h"
#include "TestText.h"

#include <QAccessible>
#include <QApplication>

TEST_F(MainWindowFixture, ScreenReadersFindANameAndARoleForEveryControl)
{
    addLink(s(u"DIARIO"), s(u"https://elpais.com"), {}, s(u"500"), s(u"F"));
    AssistiveNames names;
    // The filter goes on the whole application before openWindow and the two forms are built. It
    // is taken off at the end because names is a local object and qApp outlives the test.
    qApp->installEventFilter(&names);
    openWindow();
    TFormAltaDirecciones editor(*md);
    TFormLeerFavoritos import(*md);
    for (QWidget* shown : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(&editor),
             static_cast<QWidget*>(&import)}) {
        shown->show();
        int controls = 0;
        for (QWidget* control : shown->findChildren<QWidget*>()) {
            // Only visible widgets that take focus by Tab are counted. Qt::TabFocus and
            // Qt::StrongFocus both carry the TabFocus bit, while NoFocus and ClickFocus widgets
            // are skipped.
            if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus))
                continue;
            ++controls;
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(reader, nullptr) << control->objectName().toStdString();
            EXPECT_FALSE(reader->text(QAccessible::Name).trimmed().isEmpty())
                << shown->objectName().toStdString() << ": " << control->objectName().toStdString();
            EXPECT_NE(reader->role(), QAccessible::NoRole) << control->objectName().toStdString();
        }
        // Requiring more than three reachable controls per window keeps the checks above from
        // passing on a window that shows almost nothing.
        EXPECT_GT(controls, 3) << shown->objectName().toStdString();
    }
    const QAbstractItemModel* list = grid()->model();
    // Row 0 is the single link added, and it was added with the F mark, so its mark column is
    // expected to read as the word favorito.
    const QModelIndex mark = list->index(0, LinkListModel::EsFavorito);
    EXPECT_EQ(mark.data(Qt::AccessibleTextRole).toString(), s(u"favorito"));
    EXPECT_EQ(list->index(0, LinkListModel::Titulo).data(Qt::AccessibleTextRole).toString(), s(u"DIARIO"));
    EXPECT_EQ(find<QWidget>("EBusqueda")->accessibleName(),
        s(u"Introduce texto para buscar coincidencias con enlaces"));
    qApp->removeEventFilter(&names);
}
