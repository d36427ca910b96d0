#pragma once

#include <QSqlDatabase>
#include <functional>

namespace tallyhost::Koneksi::testing {

// Runs on the physical connection right after OpenConnection got it, before it checks that it is
// open; tests use it to stand for a driver that returns from an open without opening.
void setAfterOpenHook(std::function<void(QSqlDatabase &)> hook);

} // namespace tallyhost::Koneksi::testing
