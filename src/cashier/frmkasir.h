#pragma once

#include <QByteArray>
#include <QString>

namespace tallyhost::dispatch {
class Dispatcher;
}

namespace tallyhost::cashier {

// The cashier's dispatcher behind "\printvb\kasir": 63 selectors, each naming the print function
// it calls, the request values it passes, and the status it answers.
class frmKasir {
public:
    static QByteArray Kasir(const QString &decodedQuery);
    static const dispatch::Dispatcher &dispatcher();
};

} // namespace tallyhost::cashier
