/*
 * Tests the about box TFormAcercade, built on a TMD over a FakePlatform, with WebSite pointing at
 * a LocalHttpServer. The server's /public/VerTrevalia.txt holds the published version. The fixture
 * shows the box, and check() clicks BotActualiza, which fetches that file. The box reports through
 * the platform's message boxes and confirmations, opens pages through platform.opened, and may end
 * the program through platform.terminated. Tests cover the labels and their clicks, each kind of
 * published text, a newer version offered for install, and closing the box during a check.
 */
#include "dialogs/Acercade.h"
#include "store/MDatos.h"

#include "BuildSettings.h"
#include "FakePlatform.h"
#include "LocalHttpServer.h"
#include "TempFolder.h"
#include "TestText.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Kept character for character as the box shows it, "\n\r" included.
const QString Failed = s(u"No se ha podido descargar la actualización \n\rCompruebe su conexión a internet.");
const QString NoVersion
    = s(u"El servidor de actualizaciones no ha enviado un número de versión: no se ha podido "
        u"comprobar si hay una versión nueva.");

class AboutBox : public ::testing::Test
{
protected:
    AboutBox()
    {
        // The cache points to its own temp folder, so the last test can check that nothing was
        // stored there.
        platform.cache = cache.path();
        box.WebSite = server.address();
        box.show();
    }

    void publish(const QByteArray& body)
    {
        // Replaces whatever reply the published version file had before.
        server.responses.insert(s(u"/public/VerTrevalia.txt"), LocalHttpServer::ok(body));
    }

    void check() { box.findChild<QPushButton*>(s(u"BotActualiza"))->click(); }

    LocalHttpServer server;
    TempFolder cache;
    TempFolder program;
    FakePlatform platform;
    TMD md {platform, program.path()};
    TFormAcercade box {md};
};

} // namespace

TEST_F(AboutBox, ShowsTheBuildsVersionAndTheMakersAddresses)
{
    EXPECT_EQ(box.windowTitle(), s(u"Acerca de ..."));
    EXPECT_EQ(box.findChild<QLabel*>(s(u"ProductName"))->text(), s(u"TREVALIA"));
    EXPECT_EQ(box.findChild<QLabel*>(s(u"VersionProg"))->text(), QStringLiteral(TREVALIA_VERSION));
    EXPECT_EQ(box.findChild<QLabel*>(s(u"DirCorreo"))->text(), QStringLiteral(TREVALIA_CONTACT));
    EXPECT_FALSE(box.findChild<QLabel*>(s(u"Image1"))->pixmap().isNull());
    // The label shows the catalogue's path in the program folder and the WAL journal mode.
    EXPECT_EQ(box.findChild<QLabel*>(s(u"LCatalogo"))->text(),
        s(u"Catálogo: ") + program.file(s(u"Trevalia.abs"))
            + s(u"\nModo: registro de escritura anticipada (WAL)"))
        << "the user sees where the catalogue is";
    QTest::mouseClick(box.findChild<QLabel*>(s(u"DirCorreo")), Qt::LeftButton);
    QTest::mouseClick(box.findChild<QLabel*>(s(u"SitioWeb")), Qt::LeftButton);
    // One click on the mail label and one on the site label open exactly these two requests, in
    // that order.
    EXPECT_EQ(platform.opened,
        QList<ShellRequest>(
            {{s(u"mailto:") + QStringLiteral(TREVALIA_CONTACT), {}, {}}, {server.address(), {}, {}}}));
    EXPECT_TRUE(box.isVisible());
    for (const char* label : {"Image1", "ProductName", "VersionProg"}) {
        QTest::mouseClick(box.findChild<QWidget*>(QLatin1StringView(label)), Qt::LeftButton);
        EXPECT_TRUE(box.isVisible()) << label;
    }
    // Of all the clicks, only one on the panel's background at (2, 2) hides the box.
    QTest::mouseClick(box.findChild<QWidget*>(s(u"Panel1")), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(box.isVisible()) << "a click on the panel's background closes the box";
}

TEST_F(AboutBox, TheCheckSaysWhatThePublishedVersionMeans)
{
    const QString running = QStringLiteral(TREVALIA_VERSION);
    const struct
    {
        QByteArray published;
        QStringList told;
    } cases[] = {
        {running.toUtf8() + " estable\n", {s(u"Está utilizando la última versión publicada")}},
        {"0.9\n", {s(u"Está utilizando la última versión publicada")}},
        {"<HTML>\n<body>portal</body>", {s(u"Conéctese a internet y pruebe nuevamente")}},
        {"<!DOCTYPE html>\n", {NoVersion}},
        {QByteArray(20001, '9') + "\n", {NoVersion}},
        {"\nsegunda línea", {}},
        {"", {Failed}},
        {QByteArray(100 * 1024, '9'), {NoVersion}},
        {"0000000000000000000001.0\n", {s(u"Está utilizando la última versión publicada")}},
    };
    for (const auto& c : cases) {
        platform.messages.clear();
        publish(c.published);
        check();
        EXPECT_EQ(platform.shown(FakePlatform::Box::Information), c.told) << c.published.toStdString();
    }
    // Across all those cases exactly one page, the search page, is opened, and the program is
    // never ended.
    EXPECT_EQ(platform.opened, QList<ShellRequest>({{QStringLiteral(TREVALIA_SEARCH_PAGE), {}, {}}}));
    EXPECT_FALSE(platform.terminated);

    platform.messages.clear();
    // With no reply stored, the server's 404 is reported.
    server.responses.clear();
    check();
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {s(u"El servidor de actualizaciones ha respondido con el error 404: no se ha podido "
                       u"comprobar si hay una versión nueva.")})
        << "no version file";

    platform.messages.clear();
    // Nothing answers on port 9 of the loopback address, so the failed-download message is shown.
    box.WebSite = s(u"http://127.0.0.1:9");
    check();
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information), QStringList {Failed}) << "no server answers";
}

TEST_F(AboutBox, ANewerVersionIsOfferedAndItsInstallerHandedToTheBrowser)
{
    publish("99.0.10\n");
    // Confirmations are used in order: the first offer is refused, and the second accepted.
    platform.confirmations = {false, true};
    check();
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation),
        QStringList {s(u"¿Quiere instalar la nueva versión 99.0.10 en su ordenador?")});
    EXPECT_FALSE(platform.terminated);
    check();
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information).last(),
        s(u"Ahora se cerrará el programa y se descargará la actualización\n\rSeleccione abrir (para ejecutar "
          u"directamente) o descargar\n\rpara descargar e instalar posteriormente"));
    // Accepting opens the installer under /public on WebSite and then ends the program.
    EXPECT_EQ(platform.opened, QList<ShellRequest>({{server.address(s(u"/public/ITrevalia.exe")), {}, {}}}));
    EXPECT_TRUE(platform.terminated);
}

TEST_F(AboutBox, ClosingTheBoxDuringACheckStopsItAndStoresNothing)
{
    // An empty reply keeps the check running when BotOK is clicked 100 ms in; the box hides only
    // once the check ends, shows no message and leaves the cache folder empty.
    server.responses.insert(s(u"/public/VerTrevalia.txt"), QByteArray());
    QTimer::singleShot(100, &box, [this] {
        box.findChild<QPushButton*>(s(u"BotOK"))->click();
        EXPECT_TRUE(box.isVisible()) << "the box stays until the check has ended";
    });
    check();
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(QDir(cache.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
