#include "core/koneksi.h"

#include "core/koneksi_testing.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/dbpool.h"
#include "platform/diaglog.h"
#include "platform/dialogs.h"
#include "platform/secret.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace tallyhost::Koneksi {

namespace {

const QString kIniFile = QStringLiteral("Setting.ini");
const QString kSection = QStringLiteral("Koneksi");

// The numbers a data-access layer gives for these failures.
constexpr int kClosed = 3704;          // an operation on a connection that is not open
constexpr int kQueryFailed = -2147217900;

struct State {
    std::optional<dbpool::Lease> lease;
    QString connectionText;
    HospitalProfile profile;
    int scopes = 0;
    std::function<void(QSqlDatabase &)> afterOpen;
};

// Lives to the end of the process, so no connection is handed back to the pool during exit.
State &state()
{
    static State *s = new State;
    return *s;
}

QString braced(const QString &value)
{
    QString v = value;
    v.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString errorText(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

dbpool::Lease &openLease()
{
    State &s = state();
    // Every request opens the connection before its prints read; one that is not open here is one the
    // server refused or lost, and the reply says so in those words.
    if (!s.lease || !s.lease->isOpen())
        throw AppError(kClosed, QStringLiteral("the database cannot be reached"));
    return *s.lease;
}

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw AppError(kQueryFailed, errorText(query.lastError()));
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw AppError(kQueryFailed, errorText(query.lastError()));
    return query;
}

// Reads run through the statements the pooled connection keeps prepared: the same document printed
// again costs the server no parse (dbpool::Lease::read).
RowSet read(const QString &sql, const QVariantList &values, dbpool::Plan plan = dbpool::Plan::PerRun)
{
    return openLease().read(sql, values, plan);
}

bool plainName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(name).hasMatch();
}

} // namespace

ConnectionSettings ConnectionSettings::read()
{
    ConnectionSettings c;
    c.host = SavetoFile::ReadIniAppDir(kIniFile, kSection, QStringLiteral("a"));
    c.port = SavetoFile::ReadIniAppDir(kIniFile, kSection, QStringLiteral("b"));
    c.user = SavetoFile::ReadIniAppDir(kIniFile, kSection, QStringLiteral("c"));
    c.password = secret::unprotect(SavetoFile::ReadIniAppDir(kIniFile, kSection, QStringLiteral("d")));
    c.database = SavetoFile::ReadIniAppDir(kIniFile, kSection, QStringLiteral("e"));
    return c;
}

void ConnectionSettings::write() const
{
    SavetoFile::WriteIniAppDir(kIniFile, kSection, QStringLiteral("a"), host);
    SavetoFile::WriteIniAppDir(kIniFile, kSection, QStringLiteral("b"), port);
    SavetoFile::WriteIniAppDir(kIniFile, kSection, QStringLiteral("c"), user);
    SavetoFile::WriteIniAppDir(kIniFile, kSection, QStringLiteral("d"), secret::protect(password));
    SavetoFile::WriteIniAppDir(kIniFile, kSection, QStringLiteral("e"), database);
}

QString connectionText(const ConnectionSettings &c)
{
    // The driver reads a braced value (with "}}" for "}") only for the password; the other values are
    // taken as written, so one holding ";", "{" or "}" could add attributes and is refused instead.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    static const QRegularExpression plain(QStringLiteral("^[^;{}]*$"));
    if (!digits.match(c.port).hasMatch())
        throw AppError(AppError::InvalidArgument, QStringLiteral("the database port is not a number"));
    for (const QString *value : {&c.host, &c.user, &c.database})
        if (!plain.match(*value).hasMatch() || *value != value->trimmed())
            throw AppError(AppError::InvalidArgument,
                           QStringLiteral("a connection setting holds a character the driver cannot take"));
    // The bytea option goes with the driver, so the password stays the last attribute of the text.
    return QStringLiteral("DRIVER={PostgreSQL Unicode};ByteaAsLongVarBinary=1;SERVER=%1;port=%2;DATABASE=%3;"
                          "UID=%4;PWD=%5")
        .arg(c.host, c.port, c.database, c.user, braced(c.password));
}

void OpenConnection()
{
    State &s = state();
    try {
        const QString text = connectionText(ConnectionSettings::read());
        s.connectionText = text;
        // The text is kept even when the open connection refuses it: strConn is the last one built.
        if (s.lease)
            throw AppError(kClosed, QStringLiteral("Operation is not allowed when the object is open."));
        dbpool::Lease lease = dbpool::acquire(text);
        if (s.afterOpen) {
            QSqlDatabase db = lease.database();
            s.afterOpen(db);
        }
        const bool opened = lease.isOpen();
        if (!opened) {
            lease.discard();
            // The open returned without an error of its own, so there is none to describe.
            dialogs::message(QStringLiteral("Koneksi ke database error, hubungi administrator !\r\n (0)"));
            return;
        }
        s.lease.emplace(std::move(lease));
    } catch (const std::exception &e) {
        // The reason goes to the diagnostic log only: it names the failing setting or the driver's
        // complaint, never the connection text or the password.
        diaglog::failure(QStringLiteral("Koneksi"), QStringLiteral("OpenConnection"), QString::fromUtf8(e.what()));
        dialogs::message(QStringLiteral("Koneksi ke database error, ganti nama Server dan nama Database"),
                         QStringLiteral("Validasi"), dialogs::Icon::Critical);
    }
}

bool isOpen()
{
    const State &s = state();
    return s.lease && s.lease->isOpen();
}

void CloseConnection()
{
    state().lease.reset();
}

QString strConn()
{
    return state().connectionText;
}

RowSet ReadRs(const QString &sql, const QVariantList &values)
{
    return read(sql, values);
}

RowSet ReadRs(const QString &sql, const QVariantList &values, dbpool::Plan plan)
{
    return read(sql, values, plan);
}

RowSet ReadRs2(const QString &sql, const QVariantList &values)
{
    if (!isOpen()) {
        CloseConnection();
        OpenConnection();
    }
    return read(sql, values);
}

RowSet ReadRs3(const QString &sql, const QVariantList &values)
{
    return read(sql, values);
}

RowSet ReadRs4(const QString &sql, const QVariantList &values)
{
    return read(sql, values);
}

RowSet ReadRs5(const QString &sql, const QVariantList &values)
{
    return read(sql, values);
}

int OpenRsForUpdate(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(openLease().database(), sql, values);
    return query.numRowsAffected();
}

QSqlQuery execOn(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    return run(db, sql, values);
}

QString NextNumber(const QString &table, const QString &column, const QString &prefix)
{
    if (!plainName(table) || !plainName(column))
        throw AppError(AppError::InvalidArgument, QStringLiteral("NextNumber needs plain table and column names"));
    const RowSet rows = ReadRs(QStringLiteral("select count(%1) from %2").arg(column, table));
    if (rows.isEmpty())
        return prefix + QLatin1Char('1');
    return prefix + QString::number(rows.at(0, 0).toLongLong() + 1);
}

ConnectionScope::ConnectionScope()
{
    ++state().scopes;
    if (!Koneksi::isOpen()) {
        CloseConnection();
        OpenConnection();
    }
}

ConnectionScope::~ConnectionScope()
{
    if (--state().scopes == 0)
        CloseConnection();
}

const HospitalProfile &profile()
{
    return state().profile;
}

void setProfile(const HospitalProfile &p)
{
    state().profile = p;
}

void loadHospitalProfile()
{
    if (strConn().isEmpty())
        throw AppError(kClosed, QStringLiteral("the hospital profile needs the connection settings first"));
    dbpool::Lease lease = dbpool::acquire(strConn());
    QSqlQuery query = run(lease.database(), QStringLiteral(R"(
        select namaexternal, namapemerintahan, namalengkap, alamatlengkap, fixedphone, faksimile,
               website, kodepos, alamatemail, namakota
        from profile_m
        where statusenabled = true
        order by id
        limit 1)"), {});
    const RowSet rows = RowSet::fromQuery(query);
    if (rows.isEmpty())
        throw AppError(AppError::InvalidArgument, QStringLiteral("profile_m holds no enabled row"));
    setProfile(HospitalProfile::fromRow(rows));
}

namespace testing {

void setAfterOpenHook(std::function<void(QSqlDatabase &)> hook)
{
    state().afterOpen = std::move(hook);
}

} // namespace testing

} // namespace tallyhost::Koneksi
