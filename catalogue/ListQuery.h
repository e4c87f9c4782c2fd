#pragma once

#include "store/Statement.h"

// Which links the list shows before the search text narrows them: every link, the
// favourites, or the links of one group (of none, with the empty code).
struct ListSlice
{
    enum class Kind { All, Favourites, Group };
    Kind kind = Kind::All;
    QString group;

    static ListSlice all() { return {}; }
    static ListSlice favourites() { return {Kind::Favourites, {}}; }
    static ListSlice ofGroup(const QString& code) { return {Kind::Group, code}; }
    bool operator==(const ListSlice&) const = default;
};

// The main list's inputs: the search text, whether addresses are searched too, the
// slice of the catalogue, the order (0 priority and group, 1 priority and title, 2 most recent) and whether
// the search is flexible: the text's words in any order, a word without accents finding
// its letters with them.
struct ListInputs
{
    QString searchText;
    bool searchAddresses = true;
    ListSlice slice;
    int order = 0;
    bool flexible = false;
};

// The list statement, line by line; columns replaces the "*" of its select line.
Statement listStatement(const ListInputs& inputs, QStringView columns = u"*");

// The list's statement before the first search.
Statement initialListStatement();
