#pragma once

#include <QList>

namespace tallyhost {
class RequestRouter;
namespace doc {
class Module;
}
} // namespace tallyhost

namespace tallyhost::app {

// Every module's document table built in this service, in the order of the request paths.
const QList<const doc::Module *> &documentModules();

// Fills the request path table with every module's dispatcher built in this service (a path whose
// module is not built stays empty and answers an empty body), and gives the printer settings window
// every printer key the modules' documents read.
void registerDispatchers(RequestRouter &router);

// Gives the shared services their product implementations (the report engine's database connections).
void plugServices();

} // namespace tallyhost::app
