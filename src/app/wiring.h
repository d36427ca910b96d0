#pragma once

#include <QList>
#include <QString>

namespace tallyhost {
class RequestRouter;
namespace doc {
class Module;
struct Document;
}
} // namespace tallyhost

namespace tallyhost::app {

// Every module's document table built in this service, in the order of the request paths.
const QList<const doc::Module *> &documentModules();

// The document a print function names (frmCrResumeRawatInap.Cetak), from the first module whose table
// holds it; null when no table does.
const doc::Document *documentOfFunction(const QString &function);

// Fills the request path table with every module's dispatcher built in this service (a path whose
// module is not built stays empty and answers an empty body), and gives the printer settings window
// every printer key the modules' documents read.
void registerDispatchers(RequestRouter &router);

// Gives the shared services their product implementations (the report engine's database connections).
void plugServices();

} // namespace tallyhost::app
