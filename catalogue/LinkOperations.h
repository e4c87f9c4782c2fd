#pragma once

#include <QList>
#include <QString>

class TMD;

// What the program does to the links the user chose, by their ids. Each call changes all of
// them in one transaction, or none when the store fails; every change is stamped with the
// module's clock.
class LinkOperations
{
public:
    explicit LinkOperations(TMD& md)
        : m_md(md)
    { }

    void setFavourite(const QList<qint64>& ids, bool favourite);
    void setPriority(const QList<qint64>& ids, const QString& priority);
    void setGroup(const QList<qint64>& ids, const QString& codgrupo);
    void remove(const QList<qint64>& ids);
    // Takes the mark from every favourite; only they are stamped, so the recent order of the
    // rest stays.
    void clearFavourites();
    void clearPriorities();

private:
    TMD& m_md;
};

// What the program does to a group and its links.
class GroupOperations
{
public:
    explicit GroupOperations(TMD& md)
        : m_md(md)
    { }

    // Deletes the group and, in the same transaction, its links or their mark of the group.
    void remove(const QString& codgrupo, bool withLinks);

private:
    TMD& m_md;
};

// Empties the catalogue of its links, its groups or both and restores the settings, all or
// nothing; links that outlive their groups are left without group.
namespace CatalogueErase {
void erase(TMD& md, bool links, bool groups);
}
