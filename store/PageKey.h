#pragma once

#include "store/TextUtils.h"

#include <QString>

// When two addresses name the same page. Web addresses are equal whatever their scheme
// (http or https), a leading "www.", the host's case and form (Unicode or punycode), a
// default port, a trailing slash, the fragment, the spelling of percent escapes and the
// tracking parameters of their query; local paths whatever the case of a Windows path, a
// "file://" address for the path, and a %VARIABLE% for its value.
namespace PageKey {

// The address written so that two addresses of the same page give the same text.
QString of(QStringView address, const Variables& variables = {});

bool samePage(QStringView first, QStringView second, const Variables& variables = {});

// A 64-bit digest of a key, to hold a million of them in a few megabytes.
quint64 digest(QStringView key);

// A piece of a key that the addresses giving it hold as typed, but for the case of ASCII
// letters (which the engine's LIKE ignores): the host of a web page (the longest run of ASCII
// letters and digits of its path for a host in punycode), that run of a path's last name or
// of what follows another scheme. Empty when there is none to rely on.
QString commonPiece(QStringView key);

} // namespace PageKey
