#pragma once

#include <QString>
#include <QStringList>

class TMD;

// What taking in another catalogue did.
struct CatalogueMergeReport
{
    int added = 0;
    // Links of the other catalogue whose page this one holds already.
    int present = 0;
    int groupsMade = 0;
    // One line for each group whose code names another group here, with the code it took.
    QStringList renamed;
};

// Takes in another copy of the catalogue (a backup, another machine's, one a sync service set
// aside), read without changing it: its links whose page this catalogue lacks come in with
// their group, favourite mark, priority, browser, picture and time, all in one transaction.
// A group comes by its code; a code that names another group here takes a free one.
CatalogueMergeReport mergeCatalogue(TMD& md, const QString& otherFile);
