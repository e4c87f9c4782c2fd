/*
 * Checks LinkListModel, which lists the links found by one search together with their pictures,
 * over a catalogue of 25000 links. SetUp fills the table. expected() asks the store directly for
 * ids under a given order and filter, and shown() reads the ids the model holds row by row, so
 * each test compares the model with plain SQL. Other tests cover pictures from the row or from the
 * shared table, pictures too large to show, and the text shown for a failed check.
 */
#include "catalogue/LinkListModel.h"

#include "catalogue/PictureCache.h"
#include "store/DefaultPictures.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/PictureTable.h"

#include "FakePlatform.h"
#include "TempFolder.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

// A catalogue large enough to be searched in two halves, with some links lacking a
// priority or a time stamp, and its expected order computed apart.
class LargeList : public ::testing::Test
{
protected:
    TempFolder folder;
    FakePlatform platform;
    TMD md {platform, folder.path()};
    // One picture cache on the same store serves every model the tests make.
    PictureCache pictures {md.Enlaces()};

    void SetUp() override
    {
        // All 25000 inserts run in one transaction.
        md.Enlaces().transaction([this] {
            // Link i has ENLACE with i in five digits as its title, points at one of 97 sites,
            // sits in a group from G0 to G6 and has priority i mod 1000 in three digits. Every
            // 500th link (0, 500 and so on to 24500) gets no time stamp, 50 links in all.
            for (int i = 0; i < 25000; ++i) {
                md.Enlaces().execute(
                    QStringLiteral(
                        "INSERT INTO direcciones (titulo, direccion, codgrupo, prioridad, fechahora, nicono) "
                        "VALUES (?, ?, ?, ?, ?, 1)"),
                    {QStringLiteral("ENLACE %1").arg(i, 5, 10, QLatin1Char('0')),
                        QStringLiteral("https://sitio%1.es/ruta").arg(i % 97),
                        QStringLiteral("G%1").arg(i % 7),
                        QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0')),
                        i % 500 == 0 ? QVariant()
                                     : QVariant(QStringLiteral("2026-01-01 00:00:%1.000")
                                                    .arg(i % 60, 2, 10, QLatin1Char('0')))});
            }
        });
    }

    // Both arguments are pasted into the SQL text, so they hold only the tests' own constants.
    std::vector<qint64> expected(const QString& orderBy, const QString& where = QStringLiteral("1"))
    {
        std::vector<qint64> ids;
        Cursor cursor = md.Enlaces().query(
            QStringLiteral("SELECT id FROM direcciones WHERE %1 ORDER BY %2").arg(where, orderBy));
        while (cursor.next())
            ids.push_back(cursor.integer(0));
        return ids;
    }

    static std::vector<qint64> shown(const LinkListModel& model)
    {
        std::vector<qint64> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.push_back(model.idAt(row));
        return ids;
    }
};

} // namespace

TEST_F(LargeList, TwoHalvesGiveTheWholeListInOrder)
{
    LinkListModel model(md.Enlaces(), pictures);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    // Order 2 sorts by time stamp, newest first. SQLite takes NULL as lowest, so the 50 links
    // without a stamp fill rows 24950 to 24999, and row 24949 still has one.
    model.open({QString(), true, ListSlice::all(), 2});
    const std::vector<qint64> recent = shown(model);
    EXPECT_EQ(recent, expected(QStringLiteral("fechahora DESC")));
    // The links without a time stamp come last.
    EXPECT_TRUE(model.index(24999, LinkListModel::FechaHora).data().toDateTime().isNull());
    EXPECT_FALSE(model.index(24949, LinkListModel::FechaHora).data().toDateTime().isNull());

    // With addresses searched the text is matched against the upper-cased address, so SITIO1 finds
    // sitio1 and sitio10 to sitio19, here within group G3 only.
    model.open({QStringLiteral("SITIO1"), true, ListSlice::ofGroup(QStringLiteral("G3")), 0});
    EXPECT_EQ(shown(model),
        expected(QStringLiteral("prioridad DESC, codgrupo, titulo"),
            QStringLiteral("codgrupo = 'G3' AND upper(direccion) LIKE '%SITIO1%'")));
    // Without addresses only titles count; titles carry five digits, so ENLACE 1 finds ENLACE
    // 10000 to 19999.
    model.open({QStringLiteral("ENLACE 1"), false, ListSlice::all(), 1});
    EXPECT_EQ(shown(model),
        expected(QStringLiteral("prioridad DESC, titulo"), QStringLiteral("titulo LIKE '%ENLACE 1%'")));
}

TEST_F(LargeList, PicturesTooLargeForAnIconShowAsNone)
{
    // A picture large enough to pass MaxBytes, which the assertion confirms before the test relies
    // on it.
    QImage wide(1300, 1200, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const QByteArray huge = DefaultPictures::toBmp(wide);
    ASSERT_GT(huge.size(), DefaultPictures::MaxBytes);
    // ENLACE 24000 gets the huge picture as its own, with nicono 0, and ENLACE 02399 points at
    // shared picture 2, made huge too; neither may show.
    md.Enlaces().execute(
        QStringLiteral("UPDATE direcciones SET nicono = 0, icono = ? WHERE titulo = 'ENLACE 24000'"), {huge});
    PictureTable(md.Enlaces()).setImage(2, huge);
    md.Enlaces().execute(QStringLiteral("UPDATE direcciones SET nicono = 2 WHERE titulo = 'ENLACE 02399'"));

    LinkListModel model(md.Enlaces(), pictures);
    for (const QString& title : {QStringLiteral("ENLACE 24000"), QStringLiteral("ENLACE 02399")}) {
        model.open({title, false, ListSlice::all(), 0});
        ASSERT_EQ(model.rowCount(), 1);
        EXPECT_TRUE(
            model.index(0, LinkListModel::Icono).data(LinkListModel::PictureRole).value<QImage>().isNull())
            << title.toStdString();
    }
}

TEST_F(LargeList, PicturesComeFromTheRowOrTheSharedTable)
{
    QImage own(32, 32, QImage::Format_RGB32);
    own.fill(Qt::blue);
    const QByteArray bmp = DefaultPictures::toBmp(own);
    // With nicono 0 and a picture in the row, the model shows the row's own picture.
    md.Enlaces().execute(
        QStringLiteral("UPDATE direcciones SET nicono = 0, icono = ? WHERE titulo = 'ENLACE 24000'"), {bmp});

    LinkListModel model(md.Enlaces(), pictures);
    model.open({QStringLiteral("ENLACE 24000"), false, ListSlice::all(), 0});
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, LinkListModel::Icono)
                  .data(LinkListModel::PictureRole)
                  .value<QImage>()
                  .pixelColor(1, 1),
        QColor(Qt::blue));
    EXPECT_EQ(model.index(0, LinkListModel::Titulo).data().toString(), QStringLiteral("ENLACE 24000"));

    // ENLACE 02399 keeps nicono 1 from SetUp, so it shows shared picture 1.
    model.open({QStringLiteral("ENLACE 02399"), false, ListSlice::all(), 1});
    ASSERT_EQ(model.rowCount(), 1);
    const QImage shared
        = model.index(0, LinkListModel::Icono).data(LinkListModel::PictureRole).value<QImage>();
    EXPECT_EQ(shared, QImage::fromData(PictureTable(md.Enlaces()).find(1)->imagen));

    // A new shared picture is seen at the next search.
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Picture 1 is replaced in the store while the model still holds the row.
    PictureTable(md.Enlaces()).setImage(1, DefaultPictures::toBmp(red));
    model.refresh();
    EXPECT_EQ(model.index(0, LinkListModel::Icono)
                  .data(LinkListModel::PictureRole)
                  .value<QImage>()
                  .pixelColor(1, 1),
        QColor(Qt::red));
}

// A link whose last check failed says so in the list; one that works, one never checked and a
// value no check writes say nothing.
TEST_F(LargeList, TheLastCheckOfALinkIsShown)
{
    // Of these values only -4 and -8 bring a failure text; 1, NULL, -77 and 0 bring none, and the
    // tooltip is empty whenever the failure text is.
    const struct
    {
        QVariant existe;
        QString failure;
    } cases[] = {{-4, QStringLiteral("Error del servidor")}, {-8, QStringLiteral("No existe")}, {1, {}},
        {QVariant(), {}}, {-77, {}}, {0, {}}};
    LinkListModel model(md.Enlaces(), pictures);
    for (const auto& c : cases) {
        md.Enlaces().execute(
            QStringLiteral("UPDATE direcciones SET existe = ? WHERE titulo = 'ENLACE 00042'"), {c.existe});
        model.open({QStringLiteral("ENLACE 00042"), false, ListSlice::all(), 0});
        const QModelIndex title = model.index(0, LinkListModel::Titulo);
        EXPECT_EQ(title.data(LinkListModel::FailureRole).toString(), c.failure)
            << c.existe.toString().toStdString();
        EXPECT_EQ(title.data(Qt::ToolTipRole).toString(),
            c.failure.isEmpty() ? QString() : QStringLiteral("Comprobado: ") + c.failure);
    }
}
