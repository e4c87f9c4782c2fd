#pragma once

#include "catalogue/ListQuery.h"
#include "catalogue/SearchIndex.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class Database;
class PictureCache;

// The main list: the links a search selects, in its order. The search runs over the
// in-memory index of the list's columns; only the ids of the result are held, and the rows
// on screen are read from the file a page at a time. Until the index is held, a search gives
// its count and first links from the statement; the rest follows as soon as the index is
// there, or at once when a row beyond them is wanted.
class LinkListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        Relleno,
        Icono,
        EsFavorito,
        Titulo,
        NomGrupo,
        Prioridad,
        Relleno2,
        Direccion,
        CodGrupo,
        Tipo,
        Navegador,
        FechaHora,
        ColumnCount
    };
    // FailureRole: the verdict, in words, of a link whose last check failed; nothing otherwise.
    enum Role { PictureRole = Qt::UserRole, IdRole, FailureRole };

    LinkListModel(Database& database, PictureCache& pictures, QObject* parent = nullptr);
    ~LinkListModel() override;

    // Searches the catalogue and shows the links found.
    void open(const ListInputs& inputs);
    // Runs the last search again.
    void refresh();
    // Empties the list until the next open.
    void close();
    bool isOpen() const { return m_open; }
    // Whether every link found is known, not only the count and the first links.
    bool isComplete() const { return m_complete; }
    // Waits for the index and takes the whole result.
    void completeNow() { completeResult(true); }
    // Every link listed, in the list's order.
    const std::vector<qint64>& ids()
    {
        completeResult(true);
        return m_ids;
    }

    qint64 idAt(int row) const;
    // The row of a link, or -1 when it is not listed.
    int rowOf(qint64 id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QString titulo;
        QString codgrupo;
        QString prioridad;
        QString direccion;
        QString tipo;
        QString navegador;
        // As stored: turning it into a date asks the system for the time zone, too slow to
        // do for every row read while nothing shows it.
        QString fechahora;
        int nicono = 0;
        QImage icono;
        qint64 existe = 0;
    };

    const Row* row(int index) const;
    void loadPage(int page) const;
    void loadGroupNames();
    // Takes the whole result once the index is held; waits for it when asked to.
    void completeResult(bool wait) const;

    Database& m_database;
    PictureCache& m_pictures;
    mutable SearchIndex m_index;
    ListInputs m_inputs;
    bool m_open = false;
    mutable std::vector<qint64> m_ids;
    qint64 m_count = 0;
    mutable bool m_complete = true;
    QTimer m_completion;
    QHash<QString, QString> m_groupNames;
    mutable QHash<int, QList<Row>> m_pages;
    mutable QList<int> m_recentPages;
};
