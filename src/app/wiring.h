#pragma once

#include "core/requestrouter.h"

#include <QList>
#include <QString>

namespace tallyhost {
namespace doc {
class Module;
struct Document;
} // namespace doc
} // namespace tallyhost

namespace tallyhost::app {

// One request path the service answers, as its module gives it: the path its document table names
// (or, for the one dispatcher without a table, the dispatcher itself), the function that answers it,
// and the table.
struct ServedModule {
    QString path;
    RequestRouter::Dispatcher dispatcher;
    const doc::Module *table = nullptr; // null: the dispatcher has no document table
};

// Every module built in this service, each once, in the order of the document index. A path given
// twice or empty is a fault of the build: the list throws std::logic_error when it is first made.
const QList<ServedModule> &servedModules();

// Their document tables, in the same order.
const QList<const doc::Module *> &documentModules();

// The document a print function names (frmCrResumeRawatInap.Cetak), from the first module whose table
// holds it; null when no table does.
const doc::Document *documentOfFunction(const QString &function);

// Serves every module's path by its dispatcher, and gives the printer settings window every printer
// key the modules' documents read.
void registerDispatchers(RequestRouter &router);

// Gives the shared services their product implementations (the report engine's database connections).
void plugServices();

} // namespace tallyhost::app
