#pragma once

namespace tallyhost {
class RequestRouter;
}

namespace tallyhost::app {

// Fills the request path table with every module's dispatcher built in this service; a path whose
// module is not built stays empty and answers an empty body.
void registerDispatchers(RequestRouter &router);

// Gives the shared services their product implementations (the report engine's database connections).
void plugServices();

} // namespace tallyhost::app
