#pragma once

// Rows a test file adds beside the demo hospital's, loaded once per test program.

#include "testdb.h"

#include <QSet>
#include <QString>

namespace tallyhost::test {

inline void loadOwnRows(const char *sql)
{
    static QSet<const char *> loaded;
    if (loaded.contains(sql))
        return;
    TestDatabase::instance().exec(QString::fromUtf8(sql));
    loaded.insert(sql);
}

} // namespace tallyhost::test
