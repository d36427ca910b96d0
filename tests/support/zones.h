#pragma once

// Zones for a test: the desk's clock in another zone, and the test database's sessions in a zone
// whose date is not the desk's.

#include "testdb.h"

#include "platform/dbpool.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <ctime>
#include <functional>

namespace tallyhost::test {

// While it lives, the desk's clock runs in the given zone (TZ), as a workstation set to it; the zone
// the program ran in comes back after.
class DeskZone {
public:
    explicit DeskZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~DeskZone()
    {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    DeskZone(const DeskZone &) = delete;
    DeskZone &operator=(const DeskZone &) = delete;

private:
    bool m_had;
    QByteArray m_previous;
};

// While it lives, the sessions of the program's test database run in a zone whose date is not the
// desk's, as a server set to another zone than its desks': of two zones 26 hours apart (12 hours
// behind UTC and 14 ahead) one has another date than the desk's at any moment. New sessions take the
// zone, so the pool's idle ones are closed on the way in and out. today() is the database's date,
// a clock for PrintDays.
class DatabaseOnAnotherDay {
public:
    DatabaseOnAnotherDay()
    {
        if (dateAt(m_hours) == QDate::currentDate())
            m_hours = 14;
        // POSIX names: a zone west of UTC is "+".
        const QString zone = QStringLiteral("Etc/GMT") + (m_hours < 0 ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(qAbs(m_hours));
        TestDatabase::instance().exec(alter() + QStringLiteral("set timezone to '%1'").arg(zone));
        dbpool::closeIdle();
    }
    ~DatabaseOnAnotherDay()
    {
        TestDatabase::instance().exec(alter() + QStringLiteral("reset timezone"));
        dbpool::closeIdle();
    }
    DatabaseOnAnotherDay(const DatabaseOnAnotherDay &) = delete;
    DatabaseOnAnotherDay &operator=(const DatabaseOnAnotherDay &) = delete;

    // The database's clock: its zone's date now.
    std::function<QDate()> today() const
    {
        return [hours = m_hours] { return dateAt(hours); };
    }

private:
    static QDate dateAt(int hours) { return QDateTime::currentDateTimeUtc().addSecs(hours * 3600).date(); }
    static QString alter() { return QStringLiteral("alter database %1 ").arg(TestDatabase::instance().databaseName()); }

    int m_hours = -12;
};

} // namespace tallyhost::test
