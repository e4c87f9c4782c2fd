#include "store/Schema.h"

#include "store/Database.h"

namespace {

constexpr int CurrentVersion = 4;

const char* const Tables[] = {
    R"(CREATE TABLE direcciones (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        titulo TEXT NOT NULL DEFAULT '',
        codgrupo TEXT NOT NULL DEFAULT '',
        prioridad TEXT NOT NULL DEFAULT '000',
        direccion TEXT NOT NULL DEFAULT '',
        tipo TEXT NOT NULL DEFAULT '',
        navegador TEXT NOT NULL DEFAULT '',
        fechahora TEXT,
        existe INTEGER,
        icono BLOB,
        nicono INTEGER NOT NULL DEFAULT 0,
        libre TEXT,
        conta INTEGER))",
    R"(CREATE TABLE grupos (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        codgrupo TEXT NOT NULL,
        nomgrupo TEXT NOT NULL DEFAULT '',
        nivel TEXT NOT NULL DEFAULT ''))",
    R"(CREATE TABLE navegadores (
        nombre TEXT NOT NULL,
        ruta TEXT NOT NULL DEFAULT ''))",
    R"(CREATE TABLE constantes (
        navegadordefecto TEXT NOT NULL DEFAULT '',
        tiempo TEXT,
        ruta TEXT,
        nummaxabrir TEXT,
        favoritossihay INTEGER,
        orden TEXT,
        grupo TEXT,
        buscardireccion INTEGER,
        buscauto INTEGER,
        guardaSalir INTEGER,
        BorrarCarpetas INTEGER,
        BorrarInicioClipBoard INTEGER,
        BorrarFinClipBoard INTEGER,
        ColorFondo TEXT,
        ColorTitulo TEXT,
        ColorBoton TEXT,
        ColorMensaje TEXT,
        ColorSugerencia TEXT,
        ColorEdicion TEXT,
        busquedaflexible INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE iconos (
        numicono INTEGER PRIMARY KEY,
        nomicono TEXT NOT NULL DEFAULT '',
        imagen BLOB))",
};

// Indexes are created with IF NOT EXISTS, so files of every version get them.
const char* const Indexes[] = {
    "CREATE UNIQUE INDEX IF NOT EXISTS codgrupo ON grupos (codgrupo)",
    "CREATE UNIQUE INDEX IF NOT EXISTS NOMBRE ON navegadores (nombre)",
    // The main list reads its searches and orders from these alone, never from the rows
    // with their pictures: one for each order, holding every column a search looks at.
    "CREATE INDEX IF NOT EXISTS lista_prioridad_grupo ON direcciones "
    "(prioridad DESC, codgrupo, titulo, direccion, tipo)",
    "CREATE INDEX IF NOT EXISTS lista_prioridad_titulo ON direcciones "
    "(prioridad DESC, titulo, codgrupo, direccion, tipo)",
    "CREATE INDEX IF NOT EXISTS lista_recientes ON direcciones "
    "(fechahora DESC, titulo, codgrupo, direccion, tipo)",
};

// The links changed since a copy last looked, so that its list follows a change of any copy
// without reading the catalogue again. Every copy reads the log; the last 10,000 changes
// are kept, and a copy that fell further behind reads the catalogue again.
const char* const ChangeLog[] = {
    "CREATE TABLE IF NOT EXISTS cambios (seq INTEGER PRIMARY KEY AUTOINCREMENT, enlace INTEGER NOT NULL)",
    "CREATE TRIGGER IF NOT EXISTS cambios_alta AFTER INSERT ON direcciones "
    "BEGIN INSERT INTO cambios (enlace) VALUES (new.id); END",
    "CREATE TRIGGER IF NOT EXISTS cambios_modificacion AFTER UPDATE ON direcciones "
    "BEGIN INSERT INTO cambios (enlace) VALUES (old.id); "
    "INSERT INTO cambios (enlace) SELECT new.id WHERE new.id <> old.id; END",
    "CREATE TRIGGER IF NOT EXISTS cambios_baja AFTER DELETE ON direcciones "
    "BEGIN INSERT INTO cambios (enlace) VALUES (old.id); END",
    "CREATE TRIGGER IF NOT EXISTS cambios_poda AFTER INSERT ON cambios WHEN new.seq % 1000 = 0 "
    "BEGIN DELETE FROM cambios WHERE seq <= new.seq - 10000; END",
};

} // namespace

namespace Schema {

const QList<Table>& tables()
{
    static const QList<Table> all {
        {QStringLiteral("direcciones"),
            QString::fromLatin1(
                "id titulo direccion codgrupo prioridad tipo navegador fechahora icono nicono")
                .split(u' ')},
        {QStringLiteral("grupos"), {QStringLiteral("codgrupo"), QStringLiteral("nomgrupo")}},
        {QStringLiteral("navegadores"), {QStringLiteral("nombre"), QStringLiteral("ruta")}},
        {QStringLiteral("constantes"),
            QString::fromLatin1(
                "navegadordefecto tiempo ruta nummaxabrir favoritossihay orden grupo buscardireccion "
                "buscauto guardaSalir BorrarCarpetas BorrarInicioClipBoard BorrarFinClipBoard "
                "ColorFondo ColorTitulo ColorBoton ColorMensaje ColorSugerencia ColorEdicion")
                .split(u' ')},
        {QStringLiteral("iconos"),
            {QStringLiteral("numicono"), QStringLiteral("nomicono"), QStringLiteral("imagen")}},
    };
    return all;
}

void create(Database& database)
{
    for (const char* table : Tables)
        database.execute(QString::fromLatin1(table));
    for (const char* index : Indexes)
        database.execute(QString::fromLatin1(index));
    for (const char* log : ChangeLog)
        database.execute(QString::fromLatin1(log));
    database.execute(QStringLiteral("PRAGMA user_version = %1").arg(CurrentVersion));
}

namespace {

// The change log as this program makes it: the table, and each trigger as the engine keeps its
// text. A log dropped, renamed (its triggers then write into the new name) or whose triggers
// were changed is made again; another table of another name is left as it is.
bool changeLogIntact(Database& database)
{
    QStringList expected;
    for (const char* log : ChangeLog)
        expected << QString::fromLatin1(log).replace(QStringLiteral(" IF NOT EXISTS"), QString());
    Cursor kept = database.query(QStringLiteral(
        "SELECT type, sql FROM sqlite_master WHERE name IN "
        "('cambios', 'cambios_alta', 'cambios_modificacion', 'cambios_baja', 'cambios_poda')"));
    int intact = 0;
    while (kept.next())
        intact += kept.text(0) == QStringLiteral("table") || expected.contains(kept.text(1));
    return intact == expected.size();
}

void remakeChangeLog(Database& database)
{
    for (const char* trigger : {"cambios_alta", "cambios_modificacion", "cambios_baja", "cambios_poda"})
        database.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)));
    for (const char* log : ChangeLog)
        database.execute(QString::fromLatin1(log));
}

} // namespace

void upgrade(Database& database)
{
    qint64 stored = 0;
    {
        Cursor version = database.query(QStringLiteral("PRAGMA user_version"));
        stored = version.next() ? version.integer(0) : 0;
    }
    if (stored >= CurrentVersion) {
        if (!changeLogIntact(database))
            database.transaction([&database] { remakeChangeLog(database); });
        return;
    }
    database.transaction([&database, stored] {
        for (const char* index : Indexes)
            database.execute(QString::fromLatin1(index));
        // Titles were raised the Spanish way only; searches raise every letter.
        if (stored < 3)
            database.execute(QStringLiteral(
                "UPDATE direcciones SET titulo = upper(titulo) WHERE titulo <> upper(titulo)"));
        // The flexible search, off as the list has always searched.
        Cursor flexible = database.query(QStringLiteral(
            "SELECT count(*) FROM pragma_table_info('constantes') WHERE name = 'busquedaflexible'"));
        if (flexible.next() && flexible.integer(0) == 0)
            database.execute(QStringLiteral(
                "ALTER TABLE constantes ADD COLUMN busquedaflexible INTEGER NOT NULL DEFAULT 0"));
        remakeChangeLog(database);
        database.execute(QStringLiteral("PRAGMA user_version = %1").arg(CurrentVersion));
    });
}

} // namespace Schema
