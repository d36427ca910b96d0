#include "printing/printsetup.h"

#include "platform/apperror.h"
#include "platform/dbpool.h"
#include "platform/report/report.h"

#include <QSqlDatabase>

namespace tallyhost::printing {

namespace {

// A pooled connection for one report fill; dropping the report's handle gives it back to the pool.
report::ConnectionLease pooledConnection(const QString &connectionText, QString *error)
{
    try {
        auto lease = std::make_shared<dbpool::Lease>(dbpool::acquire(connectionText));
        return report::ConnectionLease(new QSqlDatabase(lease->database()), [lease](QSqlDatabase *db) {
            delete db; // the handle goes before the connection returns to the pool
            lease->release();
        });
    } catch (const AppError &e) {
        if (error)
            *error = e.description();
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return nullptr;
}

} // namespace

void startPrinting()
{
    report::setConnectionFactory(pooledConnection);
}

} // namespace tallyhost::printing
