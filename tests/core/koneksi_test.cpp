/*
 * Drives Koneksi's static calls against a live PostgreSQL test database. SetUp writes the settings
 * to Setting.ini in a temporary directory, and OpenConnection reads them back, builds the
 * connection text and takes a connection that the pool may have kept. A failed open is reported in
 * a message box, which the fixture collects, while a failed read or write throws AppError. Rows
 * are prepared and changed through TestDatabase, beside the connection under test. The connection,
 * paths, key file and responder outlive a test, so TearDown has to put each of them back.
 */
#include "core/koneksi.h"
#include "core/koneksi_testing.h"
#include "core/mdterbilang.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/dbpool.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/secret.h"
#include "testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost;
using test::TestDatabase;

namespace {

// Declared ahead because a test uses it long before its definition. Unnamed namespace blocks of
// one source file are the same namespace, so the later definition is this function.
QString backendPid();

// GoogleTest makes a new fixture object for each test, so m_boxes starts empty and m_program is a
// new directory. A test can therefore count boxes from zero.
class KoneksiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        // When the database is not available, this fatal failure skips the test body, but TearDown
        // still runs; it must cope with a SetUp that stopped here.
        ASSERT_TRUE(db().available(&reason)) << reason.toStdString();
        ASSERT_TRUE(m_program.isValid());
        paths::setProgramDir(m_program.path());
        paths::setDriveRoot(m_program.path());
        secret::setKeyFile(m_program.filePath(QStringLiteral("tallyhost.key")));
        // Answers every box at once, so that no test waits for a person, and keeps it for the
        // checks. The lambda holds this fixture's address, so it has to be taken out again before
        // the fixture is destroyed.
        dialogs::setMessageResponder([this](const dialogs::MessageBox &box) {
            m_boxes << box;
            return dialogs::Answer::Ok;
        });
        // Comes last because the file belongs in the program directory set above: the first test
        // opens Setting.ini inside m_program.
        writeSettings(settings());
    }
    void TearDown() override
    {
        // A hook left in place would also act on the opens of later tests.
        Koneksi::testing::setAfterOpenHook({});
        // Closing hands the connection back to the pool, where it stays logged in. closeIdle
        // therefore has to follow; the other way round, the session would live on into the next
        // test.
        Koneksi::CloseConnection();
        dbpool::closeIdle();
        dialogs::setMessageResponder({});
        secret::setKeyFile(QString());
        paths::setProgramDir(QString());
        paths::setDriveRoot(QString());
    }
    static const TestDatabase &db() { return TestDatabase::instance(); }
    static Koneksi::ConnectionSettings settings()
    {
        return {db().host(), db().port(), db().user(), db().password(), db().databaseName()};
    }
    static void writeSettings(const Koneksi::ConnectionSettings &s) { s.write(); }

    QTemporaryDir m_program;
    QList<dialogs::MessageBox> m_boxes;
};

TEST_F(KoneksiTest, thePasswordIsStoredProtectedAndTheConnectionOpens)
{
    QFile ini(m_program.filePath(QStringLiteral("Setting.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_FALSE(text.contains(db().password().toUtf8()));
    // The password is kept under the key d, the same key the next test overwrites with clear text.
    EXPECT_TRUE(text.contains("d=sbx1:"));

    Koneksi::OpenConnection();
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_TRUE(Koneksi::isOpen());
    EXPECT_EQ(Koneksi::strConn(), Koneksi::connectionText(settings()));
    EXPECT_TRUE(Koneksi::strConn().startsWith(QStringLiteral("DRIVER={PostgreSQL Unicode};")));
    // The password comes last, in braces. This comparison suits a test password without a closing
    // brace, since connectionText doubles that character.
    EXPECT_TRUE(Koneksi::strConn().endsWith(QStringLiteral(";PWD={%1}").arg(db().password())));
}

TEST_F(KoneksiTest, aPasswordTypedInTheClearIsStillRead)
{
    // Replaces only d in the complete file SetUp wrote. The other values stay as they were, so the
    // form of the password is the only thing that differs from a normal open.
    SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Koneksi"), QStringLiteral("d"),
                               db().password());
    Koneksi::OpenConnection();
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_TRUE(Koneksi::isOpen());
}

TEST_F(KoneksiTest, noConnectionValueCanAddAttributes)
{
    Koneksi::ConnectionSettings s = settings();
    // Within braces a semicolon no longer ends the value, and a closing brace is doubled so it
    // does not end it either; an opening brace stays as it is. So a;b}c{d becomes {a;b}}c{d}.
    s.password = QStringLiteral("a;b}c{d");
    EXPECT_EQ(Koneksi::connectionText(s),
              QStringLiteral("DRIVER={PostgreSQL Unicode};ByteaAsLongVarBinary=1;SERVER=%1;port=%2;DATABASE=%3;"
                             "UID=%4;PWD={a;b}}c{d}")
                  .arg(db().host(), db().port(), db().databaseName(), db().user()));
    // These four go into the text without braces, so a semicolon in one of them must be refused.
    // Each round starts from good settings and spoils a single field through its member pointer,
    // so a throw can be traced to that field.
    for (auto field : {&Koneksi::ConnectionSettings::host, &Koneksi::ConnectionSettings::user,
                       &Koneksi::ConnectionSettings::database, &Koneksi::ConnectionSettings::port}) {
        Koneksi::ConnectionSettings bad = settings();
        bad.*field += QStringLiteral(";DATABASE=postgres");
        EXPECT_THROW(Koneksi::connectionText(bad), AppError);
    }

    // A database name that, pasted plainly, would switch the connection to another database.
    s = settings();
    s.database = QStringLiteral("no_such_db;DATABASE=") + db().databaseName();
    writeSettings(s);
    Koneksi::OpenConnection();
    EXPECT_FALSE(Koneksi::isOpen());
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes.at(0).title, QStringLiteral("Validasi"));
    // The refused text is not kept either: strConn shows nothing of the bad name. Settings that
    // can be put into a text are kept even when the open fails, as the test of opening twice
    // shows.
    EXPECT_FALSE(Koneksi::strConn().contains(QStringLiteral("no_such_db")));
}

TEST_F(KoneksiTest, aFailedOpenShowsTheValidationMessageAndStaysClosed)
{
    // SetUp wrote a complete file, so it has to go first. Only the host and the port are put back,
    // which makes the first failure one of missing values and not of a refused login.
    QFile::remove(m_program.filePath(QStringLiteral("Setting.ini")));
    SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Koneksi"), QStringLiteral("a"),
                               db().host());
    SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Koneksi"), QStringLiteral("b"),
                               db().port());
    Koneksi::OpenConnection(); // "c" .. "e" missing
    EXPECT_FALSE(Koneksi::isOpen());
    // Writes a complete file again with only the password changed. The case needs a server that
    // checks passwords: one set to trust local logins would accept this one, and the open would
    // succeed.
    writeSettings([] { auto s = settings(); s.password = QStringLiteral("wrong"); return s; }());
    Koneksi::OpenConnection(); // refused by the server
    EXPECT_FALSE(Koneksi::isOpen());
    ASSERT_EQ(m_boxes.size(), 2);
    for (const dialogs::MessageBox &box : m_boxes) {
        EXPECT_EQ(box.text, QStringLiteral("Koneksi ke database error, ganti nama Server dan nama Database"));
        EXPECT_EQ(box.title, QStringLiteral("Validasi"));
        EXPECT_EQ(box.icon, dialogs::Icon::Critical);
        EXPECT_EQ(box.buttons, dialogs::Buttons::Ok);
    }
}

TEST_F(KoneksiTest, anOpenThatReturnsClosedShowsTheAdministratorMessage)
{
    // Closing the database in the hook produces an open that raised no error and yet ended closed,
    // which a working server does not do on request. That state has a message of its own, with the
    // application's title and no icon.
    Koneksi::testing::setAfterOpenHook([](QSqlDatabase &database) { database.close(); });
    Koneksi::OpenConnection();
    EXPECT_FALSE(Koneksi::isOpen());
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes.at(0).text, QStringLiteral("Koneksi ke database error, hubungi administrator !\r\n (0)"));
    EXPECT_EQ(m_boxes.at(0).title, dialogs::applicationTitle());
    EXPECT_EQ(m_boxes.at(0).icon, dialogs::Icon::None);
}

TEST_F(KoneksiTest, openingAnOpenConnectionFailsAndLeavesItOpen)
{
    Koneksi::OpenConnection();
    // The process id names the server session. Finding the same one afterwards proves that the
    // connection was left alone and not quietly replaced.
    const QString pid = backendPid();
    // The settings changed meanwhile: the new text is built and kept, the open connection refuses it.
    Koneksi::ConnectionSettings changed = settings();
    changed.user = QStringLiteral("someone_else");
    writeSettings(changed);
    Koneksi::OpenConnection();
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes.at(0).text, QStringLiteral("Koneksi ke database error, ganti nama Server dan nama Database"));
    EXPECT_EQ(m_boxes.at(0).title, QStringLiteral("Validasi"));
    EXPECT_TRUE(Koneksi::isOpen());
    EXPECT_EQ(backendPid(), pid);
    // After a refused open, strConn describes the new settings while the open session still
    // belongs to the old user. Code must not take strConn as proof of what the connection is
    // logged in to.
    EXPECT_EQ(Koneksi::strConn(), Koneksi::connectionText(changed));
}

TEST_F(KoneksiTest, rowSetsAreStaticSnapshotsOfTheirOwn)
{
    db().truncate({QStringLiteral("kelas_m")});
    db().exec(QStringLiteral("insert into kelas_m (id, namakelas) values (1, 'Kelas I'), (2, 'Kelas II'), (3, null)"));
    Koneksi::OpenConnection();
    RowSet first = Koneksi::ReadRs(QStringLiteral("select id, namakelas as NamaKelas from kelas_m where id <= ? order by id"),
                                   {2});
    const RowSet second = Koneksi::ReadRs(QStringLiteral("select id, namakelas from kelas_m order by id"));
    db().exec(QStringLiteral("delete from kelas_m"));
    ASSERT_EQ(first.rowCount(), 2); // the first read keeps its rows after a second read and a delete
    // A row set stands on its first row without a move, and column names are matched regardless of
    // case: the server folds NamaKelas to namakelas, and NAMAKELAS still finds it.
    EXPECT_EQ(first.text(QStringLiteral("NAMAKELAS")), QStringLiteral("Kelas I"));
    first.moveNext();
    EXPECT_EQ(first.value(0).toInt(), 2);
    first.movePrevious();
    EXPECT_EQ(first.value(QStringLiteral("Id")).toInt(), 1);
    ASSERT_EQ(second.rowCount(), 3);
    // Row and column count from zero, so this is the name in the third row. A null in the table
    // stays a null and does not turn into an empty text.
    EXPECT_TRUE(second.at(2, 1).isNull());
    EXPECT_THROW(first.value(QStringLiteral("nosuchcolumn")), AppError);
}

TEST_F(KoneksiTest, aPictureGoesInAndComesBackByteForByte)
{
    QByteArray picture;
    // Since 7 is odd, each run of 256 bytes holds every byte value once, and i / 256 shifts each
    // run by one: byte 0 is 0, byte 256 is 1. A block lost or repeated on the way would show. The
    // length is also more than 16 bits can count.
    for (int i = 0; i < 70000; ++i)
        picture.append(char((i * 7 + i / 256) & 0xff));
    // Byte 10 would be 70; a zero this early would cut the picture short wherever it was handled
    // as a C string.
    picture[10] = '\0';
    Koneksi::OpenConnection();
    db().exec(QStringLiteral("delete from fotottd_m"));
    EXPECT_EQ(Koneksi::OpenRsForUpdate(QStringLiteral("insert into fotottd_m (id, foto) values (?, ?)"), {7, picture}),
              1);
    // A null that still carries the byte array type, so the parameter is bound as binary although
    // it has no value.
    EXPECT_EQ(Koneksi::OpenRsForUpdate(QStringLiteral("insert into fotottd_m (id, foto) values (?, ?)"),
                                       {8, QVariant(QMetaType::fromType<QByteArray>())}),
              1);
    const RowSet rows = Koneksi::ReadRs(QStringLiteral("select foto from fotottd_m where id = ?"), {7});
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(QStringLiteral("foto")).toByteArray(), picture);
    EXPECT_TRUE(Koneksi::ReadRs(QStringLiteral("select foto from fotottd_m where id = 8")).isNull(QStringLiteral("foto")));
}

TEST_F(KoneksiTest, nextNumberCountsNonNullValues)
{
    db().truncate({QStringLiteral("strukbuktipenerimaan_t")});
    Koneksi::OpenConnection();
    EXPECT_EQ(Koneksi::NextNumber(QStringLiteral("strukbuktipenerimaan_t"), QStringLiteral("nosbm"), QString()),
              QStringLiteral("1"));
    // Five rows get S1 to S5 and the sixth a null. The next number is the count of non-null values
    // plus one, 5 + 1 = 6; counting rows would give 7.
    for (int i = 1; i <= 6; ++i)
        db().exec(QStringLiteral("insert into strukbuktipenerimaan_t (norec, nosbm) values (?, ?)"),
                  {QString::number(i), i == 6 ? QVariant() : QVariant(QStringLiteral("S%1").arg(i))});
    EXPECT_EQ(Koneksi::NextNumber(QStringLiteral("strukbuktipenerimaan_t"), QStringLiteral("nosbm"), QString()),
              QStringLiteral("6"));
    // The prefix is only put in front of the number and does not select rows: none of the stored
    // values begins with SBM-, yet all five count.
    EXPECT_EQ(Koneksi::NextNumber(QStringLiteral("public.strukbuktipenerimaan_t"), QStringLiteral("nosbm"),
                                  QStringLiteral("SBM-")),
              QStringLiteral("SBM-6"));
    // SQL cannot bind a table name as a parameter, so the name becomes part of the statement and
    // its form is checked. One schema and a dot are accepted, as above; spaces, quotes, semicolons
    // and an empty name are not.
    for (const char *bad : {"strukbuktipenerimaan_t; drop table pasien_m", "x y", "\"quoted\"", ""}) {
        try {
            Koneksi::NextNumber(QString::fromLatin1(bad), QStringLiteral("nosbm"), QString());
            ADD_FAILURE() << bad;
        } catch (const AppError &e) {
            EXPECT_EQ(e.number(), AppError::InvalidArgument);
        }
    }
    EXPECT_THROW(Koneksi::NextNumber(QStringLiteral("pasien_m"), QStringLiteral("nocm) from pasien_m --"), QString()),
                 AppError);
}

TEST_F(KoneksiTest, onlyReadRs2ReopensAClosedConnection)
{
    // SetUp writes the settings but opens nothing, so each test starts closed.
    EXPECT_FALSE(Koneksi::isOpen());
    try {
        Koneksi::ReadRs(QStringLiteral("select 1"));
        ADD_FAILURE() << "read on a closed connection";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), 3704);
    }
    EXPECT_THROW(Koneksi::ReadRs5(QStringLiteral("select 1")), AppError);
    EXPECT_THROW(Koneksi::OpenRsForUpdate(QStringLiteral("select 1")), AppError);
    // ReadRs2 opens the connection from the settings and leaves it open afterwards, so closing it
    // is up to the caller.
    const RowSet rows = Koneksi::ReadRs2(QStringLiteral("select ? as x"), {QStringLiteral("ok")});
    EXPECT_TRUE(Koneksi::isOpen());
    EXPECT_EQ(rows.text(QStringLiteral("x")), QStringLiteral("ok"));
    Koneksi::CloseConnection();
    EXPECT_FALSE(Koneksi::isOpen());
    EXPECT_THROW(Koneksi::ReadRs3(QStringLiteral("select 1")), AppError); // closed, even if the pool keeps it
}

TEST_F(KoneksiTest, aFailingQueryReportsTheDatabasesReason)
{
    Koneksi::OpenConnection();
    try {
        Koneksi::ReadRs(QStringLiteral("select * from no_such_table"));
        ADD_FAILURE() << "no error";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("no_such_table"))) << e.what();
    }
    EXPECT_TRUE(Koneksi::isOpen());
    // PostgreSQL refuses further statements in a transaction after an error, so this read also
    // shows that the failed one left no such transaction behind.
    EXPECT_EQ(Koneksi::ReadRs(QStringLiteral("select 2 as n")).value(0).toInt(), 2);
}

TEST_F(KoneksiTest, scopesOpenOnceAndTheLastOneCloses)
{
    {
        Koneksi::ConnectionScope outer;
        EXPECT_TRUE(outer.isOpen());
        {
            Koneksi::ConnectionScope inner; // a request served while the outer one waits
            EXPECT_TRUE(inner.isOpen());
        }
        EXPECT_TRUE(Koneksi::isOpen());
        EXPECT_EQ(Koneksi::ReadRs(QStringLiteral("select 1 as n")).value(0).toInt(), 1);
    }
    EXPECT_FALSE(Koneksi::isOpen());
    // The inner scope must not call for a second open: opening an open connection shows a box, and
    // none was shown.
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(KoneksiTest, theProfileIsReadFromTheFirstEnabledRow)
{
    db().truncate({QStringLiteral("profile_m")});
    Koneksi::OpenConnection();
    EXPECT_THROW(Koneksi::loadHospitalProfile(), AppError); // no row at all
    db().exec(QStringLiteral(R"(insert into profile_m (id, statusenabled, namaexternal, namalengkap, namapemerintahan,
        alamatlengkap, fixedphone, faksimile, website, kodepos, alamatemail, namakota) values
        (1, false, 'Old', 'Old Hospital', null, null, null, null, null, null, null, null),
        (2, true, 'RS Sehat', 'Rumah Sakit Sehat', null, 'Jl. Merdeka 1', null, null, null, '40111', null, 'Bandung'),
        (3, true, 'Later', 'Later Hospital', null, null, null, null, null, null, null, null))"));
    Koneksi::loadHospitalProfile();
    const HospitalProfile &p = Koneksi::profile();
    EXPECT_EQ(p.ProfileNamaExternal, QStringLiteral("RS Sehat"));
    EXPECT_EQ(p.ProfileNamaLengkap, QStringLiteral("Rumah Sakit Sehat"));
    EXPECT_EQ(p.ProfileNamaPemerintahan, QStringLiteral("-"));
    EXPECT_EQ(p.ProfileTelp, QStringLiteral("Tlpn. -"));
    EXPECT_EQ(p.ProfileFax, QStringLiteral("Fax. -"));
    EXPECT_EQ(p.ProfileWebsite, QStringLiteral("Website -"));
    EXPECT_EQ(p.ProfileEmail, QStringLiteral("Email. -"));
    EXPECT_EQ(p.ProfileKota, QStringLiteral("Bandung"));
    // The address is put together from parts, with the labels kept for missing ones: "Jl. Merdeka
    // 1", then "Kode Pos : 40111", then "Tlpn. -" and "Fax. -" for the two nulls.
    EXPECT_EQ(p.ProfileAlamatLengkap, QStringLiteral("Jl. Merdeka 1 Kode Pos : 40111 Tlpn. - Fax. -"));

    db().exec(QStringLiteral("update profile_m set statusenabled = false where id in (2, 3)"));
    try {
        Koneksi::loadHospitalProfile();
        ADD_FAILURE() << "no enabled row";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("no enabled row")));
    }
    // A null full name makes even an enabled row unusable, unlike the null government name above,
    // which merely becomes "-".
    db().exec(QStringLiteral("update profile_m set statusenabled = true, namalengkap = null where id = 2"));
    EXPECT_THROW(Koneksi::loadHospitalProfile(), AppError);
}

TEST_F(KoneksiTest, ageIsTheDatabasesAgeAtTheReferenceDate)
{
    Koneksi::OpenConnection();
    // Parts that are zero are left out: 15 years, no months and 2 days give no "Bln".
    EXPECT_EQ(mdTerbilang::HitungUmur(QStringLiteral("2011-03-08"), QStringLiteral("2026-03-10")),
              QStringLiteral("15 Thn 2 Hr"));
    // The time of birth is ignored. Counted from 07:30, only one full day would have passed by
    // midnight on 10 March, not two.
    EXPECT_EQ(mdTerbilang::HitungUmur(QStringLiteral("2011-03-08 07:30:00"), QStringLiteral("2027-03-10")),
              QStringLiteral("16 Thn 2 Hr"));
    EXPECT_EQ(mdTerbilang::HitungUmur(QStringLiteral("2000-09-07"), QStringLiteral("2026-12-19")),
              QStringLiteral("26 Thn 3 Bln 12 Hr"));
    EXPECT_EQ(mdTerbilang::HitungUmurHari(QStringLiteral("2025-11-18"), QStringLiteral("2026-12-19")),
              QStringLiteral("1 thn 1 bln 1 hari"));
    EXPECT_EQ(mdTerbilang::HitungUmur(QString(), QStringLiteral("2026-12-19")), QString());
    EXPECT_THROW(mdTerbilang::HitungUmur(QStringLiteral("kemarin"), QStringLiteral("2026-12-19")), AppError);
    Koneksi::CloseConnection();
    // The dates are good, so the throw comes from the closed connection: the database does the
    // calculation.
    EXPECT_THROW(mdTerbilang::HitungUmur(QStringLiteral("2000-01-01"), QStringLiteral("2026-12-19")), AppError);
}

} // namespace

namespace {

// Asks through Koneksi, so it needs an open connection and names the session Koneksi holds, not
// the one TestDatabase uses.
QString backendPid()
{
    return Koneksi::ReadRs(QStringLiteral("select pg_backend_pid() as pid")).text(QStringLiteral("pid"));
}

TEST_F(KoneksiTest, reopeningReusesTheLoginAndALostServerIsNoticedAtTheNextOpen)
{
    Koneksi::OpenConnection();
    const QString first = backendPid();
    Koneksi::CloseConnection();
    EXPECT_FALSE(Koneksi::isOpen());
    Koneksi::OpenConnection();
    EXPECT_EQ(backendPid(), first); // the same physical connection, no new login
    Koneksi::CloseConnection();

    // The server ends that session while it waits in the pool: the next open gets a working one.
    db().exec(QStringLiteral("select pg_terminate_backend(cast(? as integer))"), {first});
    // The pool has to notice that its kept connection is dead before handing it out. The user sees
    // no box, and the new process id shows a fresh login.
    Koneksi::OpenConnection();
    ASSERT_TRUE(Koneksi::isOpen());
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_NE(backendPid(), first);
}

} // namespace

namespace {

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(KoneksiTest, theDemoHospitalFitsTheSchema)
{
    // Clears what earlier tests left, such as their enabled profile rows, which could otherwise be
    // loaded in place of the demo hospital's.
    db().truncate({QStringLiteral("profile_m"), QStringLiteral("pasiendaftar_t"), QStringLiteral("pasien_m"),
                   QStringLiteral("pegawai_m"), QStringLiteral("ruangan_m"), QStringLiteral("departemen_m"),
                   QStringLiteral("kelas_m"), QStringLiteral("kamar_m"), QStringLiteral("kelompokpasien_m"),
                   QStringLiteral("rekanan_m"), QStringLiteral("jeniskelamin_m"), QStringLiteral("produk_m"),
                   QStringLiteral("detailjenisproduk_m"), QStringLiteral("jenisproduk_m"),
                   QStringLiteral("kelompokproduk_m"), QStringLiteral("fotottd_m"), QStringLiteral("alamat_m"),
                   QStringLiteral("strukpelayanan_t"), QStringLiteral("strukbuktipenerimaan_t")});
    const QString demo = fileText(test::fixturePath(QStringLiteral("demo/10-hospital.sql")));
    // fileText gives an empty text for a file it cannot open, so a missing fixture stops the test
    // here.
    ASSERT_FALSE(demo.isEmpty());
    db().exec(demo);
    Koneksi::OpenConnection();
    Koneksi::loadHospitalProfile();
    EXPECT_EQ(Koneksi::profile().ProfileNamaExternal, QStringLiteral("RSUD Sehat Sentosa"));
    EXPECT_EQ(Koneksi::profile().ProfileAlamatLengkap,
              QStringLiteral("Jl. Merdeka No. 17, Sukamaju Kode Pos : 40123 Tlpn. (022) 7654321 Fax. (022) 7654322"));

    // The paid registration: its services under two rooms add up to what the receipt says was paid.
    const RowSet bill = Koneksi::ReadRs(QStringLiteral(R"(
        select count(distinct apd.objectruanganfk) as rooms,
               sum(pp.jumlah * (pp.hargajual - coalesce(pp.hargadiscount, 0))) as total,
               max(sbm.totaldibayar) as paid
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        left join strukbuktipenerimaan_t sbm on sbm.norec = pd.nosbmlastfk
        where pd.noregistrasi = ?)"),
                                          {QStringLiteral("2612190001")});
    EXPECT_EQ(bill.value(QStringLiteral("rooms")).toInt(), 2);
    // A null discount counts as zero; without coalesce the whole service would drop out of the
    // sum. The join repeats the receipt for each service, hence max and not sum for the amount
    // paid. Whole amounts of this size are exact in a double, so comparing for equality works.
    EXPECT_EQ(bill.value(QStringLiteral("total")).toDouble(), 480000.0);
    EXPECT_EQ(bill.value(QStringLiteral("paid")).toDouble(), 480000.0);
    const QByteArray signature =
        Koneksi::ReadRs(QStringLiteral("select foto from fotottd_m where id = 10")).value(0).toByteArray();
    EXPECT_TRUE(signature.startsWith("\xff\xd8\xff")); // a JPEG
}

} // namespace
