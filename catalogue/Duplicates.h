#pragma once

#include "store/PageKey.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Database;
class TMD;

// A link as the search for duplicates shows it.
struct DuplicateLink
{
    qint64 id = 0;
    QString titulo;
    QString direccion;
    QString codgrupo;
    QString prioridad;
    bool favourite = false;
    QDateTime fechahora;
};

// Links that name the same page, the most recently changed first.
using DuplicateSet = QList<DuplicateLink>;

namespace Duplicates {

// Every set of two or more links that name the same page, ordered by the first one's title.
QList<DuplicateSet> find(Database& database, const Variables& variables);

// One set to merge: the link the user keeps and the others.
struct Merge
{
    qint64 kept = 0;
    QList<qint64> others;
};

// Merges each set's others into its kept link, every set in one transaction: the kept link
// takes the favourite mark if any of them had it and the highest priority among them, keeps
// its own group, title, address and picture, and the others are deleted.
void merge(TMD& md, const QList<Merge>& merges);

// The title of a link, other than the one given, that names the address's page.
std::optional<QString> titleOfSamePage(
    Database& database, const QString& address, const Variables& variables, qint64 except = 0);

} // namespace Duplicates

// The pages of the catalogue, by a digest of their key: a million take 8 MB.
class KnownPages
{
public:
    KnownPages(Database& database, Variables variables);

    bool contains(const QString& address) const;

private:
    Variables m_variables;
    std::vector<quint64> m_digests;
};
