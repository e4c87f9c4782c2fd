#pragma once

#include "store/Statement.h"

// The main list's inputs: the search text, whether addresses are searched too, the
// slice of the catalogue ("TODOS", "FAVORITOS", "" for links without group, or a group
// code), the order (0 priority and group, 1 priority and title, 2 most recent) and whether
// the search is flexible: the text's words in any order, a word without accents finding
// its letters with them.
struct ListInputs
{
    QString searchText;
    bool searchAddresses = true;
    QString selector = QStringLiteral("TODOS");
    int order = 0;
    bool flexible = false;
};

// The list statement, line by line; columns replaces the "*" of its select line.
Statement listStatement(const ListInputs& inputs, QStringView columns = u"*");
