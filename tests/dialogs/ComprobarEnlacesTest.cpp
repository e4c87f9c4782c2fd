/*
 * Tests the link-check window against a local HTTP server and a missing file, covering the run,
 * the actions on it and what is stored. One page answers, one redirects and one path has no
 * response, so the run ends with one working link and three failing. The test then fixes the moved
 * link and deletes the lost one through the window's buttons. A second window built on the same
 * catalogue shows that only the remaining failure was kept. The helpers read the failure table and
 * select rows by title.
 */
#include "dialogs/ComprobarEnlaces.h"

#include "CatalogueFixture.h"
#include "LocalHttpServer.h"
#include "TestText.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ComprobarEnlacesTest : public CatalogueFixture
{
protected:
    // Builds one string per row from columns 0, 2 and 3, joined by '|', and skips column 1.
    // Sorting makes the comparison independent of the order in which results arrive. Every cell in
    // those columns must hold an item. For the moved link the third part is the redirect target,
    // and it is empty for the other failures.
    QStringList rows(QTableWidget* table)
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << table->item(row, 0)->text() + u'|' + table->item(row, 2)->text() + u'|'
                    + table->item(row, 3)->text();
        texts.sort();
        return texts;
    }

    // Clears any earlier selection first, so the button acts only on rows titled `title`. If
    // several rows share the title, all of them end up selected.
    void choose(QTableWidget* table, const QString& title)
    {
        table->clearSelection();
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == title)
                table->selectRow(row);
        }
    }

    LocalHttpServer server;
};

} // namespace

// A check lists the failing links with their verdicts and keeps every verdict; the user stores
// the new address of the page that moved and deletes the one that is gone.
TEST_F(ComprobarEnlacesTest, ListsTheFailingLinksAndActsOnThem)
{
    // "/antes" answers 301 with the address of "/ok", so TRASLADADO reports the new address.
    // "/perdido" has no entry and is expected to come back as a 404.
    server.responses = {{s(u"/ok"), LocalHttpServer::ok("hola")},
        {s(u"/antes"), LocalHttpServer::answer("301 Moved Permanently", {}, server.address(s(u"/ok")))}};
    const qint64 works = add(u"BUENO", server.address(s(u"/ok")));
    const qint64 moved = add(u"TRASLADADO", server.address(s(u"/antes")));
    const qint64 gone = add(u"PERDIDO", server.address(s(u"/perdido")));
    const qint64 missing = add(u"DOCUMENTO", folder.path() + s(u"/no-esta.pdf"));

    // The callback passed to the window answers false for every id it is given.
    TFormComprobarEnlaces window(md, [](qint64) { return false; });
    window.show();
    window.check({{works, server.address(s(u"/ok"))}, {moved, server.address(s(u"/antes"))},
        {gone, server.address(s(u"/perdido"))}, {missing, folder.path() + s(u"/no-esta.pdf")}});
    auto* stop = window.findChild<QPushButton*>(s(u"BotDetener"));
    // A disabled stop button is taken as the end of the run. The 20-second limit covers the four
    // requests.
    ASSERT_TRUE(QTest::qWaitFor([stop] { return !stop->isEnabled(); }, 20000));
    EXPECT_EQ(
        window.findChild<QLabel*>(s(u"LEstado"))->text(), s(u"Comprobados 4 de 4: 1 funciona, 3 fallan"));
    auto* table = window.findChild<QTableWidget*>(s(u"TablaFallos"));
    EXPECT_EQ(rows(table),
        (QStringList {s(u"DOCUMENTO|No existe|"), s(u"PERDIDO|No se encuentra (HTTP 404)|"),
            s(u"TRASLADADO|Se ha trasladado|") + server.address(s(u"/ok"))}));
    LinkTable links(md.Enlaces());
    const QList<CheckResult> stored = LinkCheck::storedFailures(md.Enlaces());
    // Each failing verdict is written to the catalogue, which gives three: the missing file, the
    // 404 and the redirect.
    EXPECT_EQ(stored.size(), 3);

    choose(table, s(u"TRASLADADO"));
    QTest::mouseClick(window.findChild<QPushButton*>(s(u"BotNuevaDireccion")), Qt::LeftButton);
    EXPECT_EQ(links.find(moved)->direccion, server.address(s(u"/ok")));
    // Storing the new address also stamps the link with the fake platform's clock.
    EXPECT_EQ(links.find(moved)->fechahora, platform.clock);

    choose(table, s(u"PERDIDO"));
    platform.confirmations = {true};
    QTest::mouseClick(window.findChild<QPushButton*>(s(u"BotBorrar")), Qt::LeftButton);
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation).last(),
        s(u"¿Seguro que quieres borrar el enlace: PERDIDO ?"));
    EXPECT_FALSE(links.find(gone));
    EXPECT_TRUE(window.Cambiado);
    EXPECT_EQ(rows(table), QStringList {s(u"DOCUMENTO|No existe|")});

    // `later` runs no new check, so its table and label come only from the stored verdicts.
    // PERDIDO was deleted and TRASLADADO was given its new address, and neither is listed anymore.
    TFormComprobarEnlaces later(md, [](qint64) { return false; });
    later.showStored();
    EXPECT_EQ(
        rows(later.findChild<QTableWidget*>(s(u"TablaFallos"))), QStringList {s(u"DOCUMENTO|No existe|")});
    EXPECT_EQ(
        later.findChild<QLabel*>(s(u"LEstado"))->text(), s(u"1 enlace falló en la última comprobación."));
}
