#pragma once

#include "catalogue/Candidates.h"

#include <QList>

#include <functional>

class Database;
class TMD;

// Stores the chosen candidates of an import as links of one new group.
namespace FavouritesImport {

struct ImportGroup
{
    QString code;
    // Set when every code was taken and the links join the existing IMP99.
    bool full = false;
};

// The group an import goes to: the first of IMP, IMP01 … IMP99 that is free, created with
// its name; with every one taken, the existing IMP99.
ImportGroup CrearNuevoGrupo(Database& database);

// Thrown when the user stops an import; nothing of it is stored.
struct ImportStopped
{
};

// Creates the group and stores one link per candidate, all in one transaction, so that a
// failure leaves the catalogue as it was. A candidate whose page icon makes a picture keeps
// it as its own; the others take the shared web picture. progress is told how many links are
// stored, after each one and every so often while pictures are being made; when it answers
// false the import stops with ImportStopped. It may run on any thread: it writes through a
// connection of its own to the catalogue's file, which the module's connection then reads as
// it reads another copy's changes.
ImportGroup importCandidates(
    TMD& md, const QList<Candidate>& candidates, const std::function<bool(int stored)>& progress);

} // namespace FavouritesImport
