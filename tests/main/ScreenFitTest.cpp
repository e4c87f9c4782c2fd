// Every window within reach on the screen it opens on. CTest runs this on the offscreen
// platform's own screen and again on a 1,366 x 768 screen at a scale of 2 (683 x 384).
#include "components/ScreenFit.h"
#include "dialogs/Configuracion.h"
#include "editor/AltaDirecciones.h"
#include "import/LeerFavoritos.h"
#include "main/Principal.h"
#include "store/MDatos.h"

#include "FakePlatform.h"
#include "TempFolder.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// ScreenFit is installed as an application-wide event filter before any window is made and removed
// at the end, so it sees every window this test opens.
TEST(ScreenFit, EveryWindowAndItsButtonsAreWithinTheScreen)
{
    TempFolder folder;
    FakePlatform platform;
    TMD md(platform, folder.path());
    ScreenFit fit;
    qApp->installEventFilter(&fit);
    // Each entry pairs a name for failure messages with a factory, so each window is built only
    // when its turn comes and is destroyed by its unique_ptr at the end of that turn.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> windows[] {
        {"main window", [&md] { return std::make_unique<TFormPrincipal>(md); }},
        {"editor", [&md] { return std::make_unique<TFormAltaDirecciones>(md); }},
        {"configuration", [&md] { return std::make_unique<TFormConfiguracion>(md); }},
        {"import", [&md] { return std::make_unique<TFormLeerFavoritos>(md); }},
    };
    for (const auto& [name, make] : windows) {
        const std::unique_ptr<QWidget> window = make();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // A further 20 ms of event processing after the window is exposed, before its geometry is
        // read.
        QTest::qWait(20);
        const QRect area = window->screen()->availableGeometry();
        // frameGeometry includes the window's frame, so the title bar must be within the available
        // area as well.
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << name << ": " << window->frameGeometry().width() << "x" << window->frameGeometry().height()
            << " at " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " on "
            << area.width() << "x" << area.height();
        // A button is reached where it stands or by scrolling the area that holds it.
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            // isVisibleTo judges visibility relative to the window, and buttons with no object
            // name are skipped.
            if (!button->isVisibleTo(window.get()) || button->objectName().isEmpty())
                continue;
            const QWidget* shown = button;
            // The walk goes up through every ancestor and overwrites shown at each scroll area, so
            // a button inside nested scroll areas is judged by the outermost viewport.
            for (const QWidget* up = button; up; up = up->parentWidget()) {
                if (const auto* scroller = qobject_cast<const QScrollArea*>(up))
                    shown = scroller->viewport();
            }
            // The control's screen rectangle is its mapped top-left corner plus its size.
            EXPECT_TRUE(area.contains(QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size())))
                << name << ": " << button->objectName().toStdString();
        }
    }
    qApp->removeEventFilter(&fit);
}
