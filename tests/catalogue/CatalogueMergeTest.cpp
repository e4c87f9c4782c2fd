/*
 * Checks mergeCatalogue, which takes the pages of a catalogue in another folder into this one and
 * reports what it did. The fixture keeps this catalogue in one temporary folder and leaves a
 * second folder for the other. rows() flattens every link and group into text, so one comparison
 * covers the whole catalogue. The first test fills the other catalogue, then checks the report and
 * the rows; the second checks that a merge that throws, or is refused, leaves rows() as it was.
 */
#include "catalogue/CatalogueMerge.h"

#include "platform/AppError.h"
#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/PictureTable.h"

#include "FakePlatform.h"
#include "TempFolder.h"
#include "TestText.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class CatalogueMergeTest : public ::testing::Test
{
protected:
    // Priority and browser are fixed, so rows differ only in what the caller passes; a link given
    // no group gets an empty code and nicono 1.
    static void add(TMD& md, const char16_t* title, const QString& address, const char16_t* group = u"",
        int nicono = 1, const char16_t* tipo = u"")
    {
        Link link;
        link.titulo = s(title);
        link.direccion = address;
        link.codgrupo = s(group);
        link.nicono = nicono;
        link.tipo = s(tipo);
        link.prioridad = s(u"500");
        link.navegador = s(u"FIREFOX");
        md.PostDireccion(link);
    }

    // Each link ends with its nicono and then 1 when the row holds a picture of its own, 0 when
    // not; the groups follow as code=name.
    QStringList rows()
    {
        QStringList texts;
        Cursor cursor
            = md.Enlaces().query(s(u"SELECT titulo || '|' || codgrupo || '|' || prioridad || '|' || tipo || "
                                   u"'|' || navegador || '|' || "
                                   u"nicono || '|' || (icono IS NOT NULL) FROM direcciones ORDER BY id"));
        while (cursor.next())
            texts << cursor.text(0);
        for (const Group& group : GroupTable(md.Enlaces()).all())
            texts << group.codgrupo + u'=' + group.nomgrupo;
        return texts;
    }

    TempFolder folder;
    TempFolder otherFolder;
    FakePlatform platform;
    TMD md {platform, folder.path()};
};

} // namespace

// The other catalogue's new pages come in with what they carry; its groups come by code, or
// under a free code when the code names another group here; pages held already stay out.
TEST_F(CatalogueMergeTest, TakesInThePagesThisCatalogueLacks)
{
    GroupTable(md.Enlaces()).insert({s(u"WEB"), s(u"Web")});
    add(md, u"DIARIO", s(u"https://elpais.com"), u"WEB");
    {
        // The other catalogue is opened in a block, so it is gone before the merge opens its file.
        TMD other(platform, otherFolder.path());
        GroupTable(other.Enlaces()).insert({s(u"WEB"), s(u"Noticias")});
        GroupTable(other.Enlaces()).insert({s(u"NUEVO"), s(u"Nuevo")});
        PictureTable(other.Enlaces()).insert({3, s(u"Propia"), QByteArray("BM-otra")});
        add(other, u"DIARIO OTRA VEZ", s(u"http://www.elpais.com/"), u"WEB");
        add(other, u"MUNDO", s(u"https://elmundo.es"), u"WEB", 1, u"F");
        add(other, u"MUNDO 2", s(u"https://elmundo.es/"));
        // Picture 3 exists only in the other catalogue, and the expected rows show LIBROS with
        // nicono 0 and a picture of its own: the picture travels on the link.
        add(other, u"LIBROS", s(u"https://libros.es"), u"NUEVO", 3);
    }
    const CatalogueMergeReport report = mergeCatalogue(md, otherFolder.path() + s(u"/Trevalia.abs"));
    // Added are MUNDO and LIBROS. Present are DIARIO OTRA VEZ, which differs from DIARIO here only
    // in scheme, www and final slash, and MUNDO 2, the same page as MUNDO from this very merge.
    // Groups made are WEB2 and NUEVO.
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(report.present, 2);
    EXPECT_EQ(report.groupsMade, 2);
    EXPECT_EQ(report.renamed,
        QStringList {s(u"El grupo WEB (Noticias) se ha incorporado como WEB2: aquí WEB es Web.")});
    EXPECT_EQ(rows(),
        (QStringList {s(u"DIARIO|WEB|500||FIREFOX|1|0"), s(u"MUNDO|WEB2|500|F|FIREFOX|1|0"),
            s(u"LIBROS|NUEVO|500||FIREFOX|0|1"), s(u"NUEVO=Nuevo"), s(u"WEB=Web"), s(u"WEB2=Noticias")}));
}

// A merge that fails half way takes nothing in; a file that is no catalogue, a missing one and
// this very catalogue are refused and left as they were.
TEST_F(CatalogueMergeTest, AFailedOrRefusedMergeChangesNothing)
{
    {
        TMD other(platform, otherFolder.path());
        for (int i = 0; i < 10; ++i)
            add(other, u"OTRO", s(u"https://otro.es/%1").arg(i));
    }
    add(md, u"DIARIO", s(u"https://elpais.com"));
    const QStringList before = rows();
    // Only INSERT statements are counted, and the fifth throws, so the merge fails after it has
    // begun writing the ten links.
    md.Enlaces().setStatementHook([writes = 0](const QString& sql) mutable {
        if (sql.startsWith(u"INSERT") && ++writes == 5)
            throw AppError(s(u"disco lleno"));
    });
    EXPECT_THROW(mergeCatalogue(md, otherFolder.path() + s(u"/Trevalia.abs")), AppError);
    md.Enlaces().setStatementHook({});
    EXPECT_EQ(rows(), before);

    QFile text(otherFolder.path() + s(u"/notas.abs"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no es un catálogo");
    text.close();
    // A file of plain text, a file that is not there and this catalogue's own file must each be
    // refused.
    for (const QString& file :
        {text.fileName(), otherFolder.path() + s(u"/falta.abs"), md.Enlaces().fileName()})
        EXPECT_THROW(mergeCatalogue(md, file), AppError) << file.toStdString();
    // Refusing the missing file does not create it.
    EXPECT_FALSE(QFile::exists(otherFolder.path() + s(u"/falta.abs")));
    EXPECT_EQ(rows(), before);
}
