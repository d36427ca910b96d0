// Saving a chart from the editor and loading it again, on the test database: the header and tooth
// rows, their keys, the refusals, a failing row, and the replay of what was stored.
#include "dentalfixture.h"

#include "queue_dental/rawatjalan/odontochart.h"
#include "queue_dental/rawatjalan/odontogeometry.h"

#include <QDateEdit>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPushButton>

using namespace tallyhost;
using namespace tallyhost::test;
using namespace tallyhost::queue_dental;

namespace {

// Saves charts through the editor's button and checks the stored rows with direct SQL, then often
// loads the visit again to see the same chart return. A chart is one header row in catatanodonto_t
// and one row per touched tooth in detailcatatanodonto_t, tied by the header's key. Loading uses
// the shared connection while saving goes through the chart's own connection setting, so some
// tests send the two to different databases. The tests cover what was stored, what is refused, and
// that a failure leaves no part of a chart behind.
class StoreTest : public DentalTest {
protected:
    frmDiagramOdonto *openVisit(const QString &norecApd = QStringLiteral("apd-1"))
    {
        frmDiagramOdonto *w = frmDiagramOdonto::instance();
        w->Show();
        w->LoadDataPasien(norecApd, QStringLiteral("40001"), QStringLiteral("7"));
        return w;
    }

    // Puts one flag on a tooth by the route meant for stored rows, so no action has to be chosen
    // and no click rule applies. The tooth then counts as touched and is written by the next save.
    static void mark(frmDiagramOdonto *w, int tooth, Flag flag)
    {
        StatusGigi one;
        one.flags.at(size_t(flag)) = true;
        w->chart().replayTooth(tooth, one);
    }

    // The note is set first because a save with an empty one is refused. The click runs the whole
    // save before it returns, so rows and boxes can be checked right after.
    static void save(frmDiagramOdonto *w, const QString &note)
    {
        w->txtKeterangan()->setText(note);
        w->cmdSimpan()->click();
    }

    // A second database on the test server with the fixture schema, dropped at the end.
    class SideDatabase {
    public:
        // A database cannot be created from a connection to itself, so the work starts from the
        // server's "postgres" database. If that connection fails, the rest is skipped and isOpen()
        // stays false.
        explicit SideDatabase(QString name) : m_name(std::move(name))
        {
            m_admin = connect(QStringLiteral("postgres"), QStringLiteral("odonto-admin"));
            if (!m_admin.isOpen())
                return;
            QSqlQuery(m_admin).exec(QStringLiteral("create database %1").arg(m_name));
            m_db = connect(m_name, QStringLiteral("odonto-side"));
            QDir schema(fixturePath(QStringLiteral("schema")));
            // The schema files run in name order, so a file can build on those before it. If
            // several fail, the error of the last one is kept.
            for (const QString &file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
                QFile f(schema.filePath(file));
                f.open(QIODevice::ReadOnly);
                QSqlQuery q(m_db);
                if (!q.exec(QString::fromUtf8(f.readAll())))
                    m_error = file + QStringLiteral(": ") + q.lastError().text();
            }
        }
        ~SideDatabase()
        {
            // The order matters: pooled and own connections to the database are let go before it
            // is dropped. Qt also wants no QSqlDatabase object left on a connection when
            // removeDatabase is called, hence the assignment of an empty one first.
            dbpool::closeIdle();
            m_db.close();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("odonto-side"));
            // "with (force)" makes PostgreSQL end sessions still connected to the database, which
            // would otherwise block the drop. This runs on the admin connection, which therefore
            // closes last.
            QSqlQuery(m_admin).exec(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
            m_admin.close();
            m_admin = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("odonto-admin"));
        }
        // An open connection is not enough: a schema file that failed makes the database count as
        // not open, so a test stops before relying on missing tables.
        bool isOpen() const { return m_db.isOpen() && m_error.isEmpty(); }
        QString error() const { return m_error.isEmpty() ? m_db.lastError().text() : m_error; }
        QString name() const { return m_name; }
        // Returns the first column of each row. It also serves to run an insert, which has no rows
        // and gives an empty list; a failed statement gives an empty list too.
        QStringList texts(const QString &sql) const
        {
            QSqlQuery q(m_db);
            QStringList values;
            if (q.exec(sql))
                while (q.next())
                    values << q.value(0).toString();
            return values;
        }

    private:
        static QSqlDatabase connect(const QString &database, const QString &connectionName)
        {
            // Each connection has its own name, so the two can stand side by side and leave Qt's
            // default connection alone.
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
            // The braces around the password keep a semicolon in it from ending the value in the
            // ODBC string.
            d.setDatabaseName(QStringLiteral("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;Uid=%4;Pwd={%5}")
                                  .arg(db().host(), db().port(), database, db().user(), db().password()));
            d.open();
            return d;
        }
        QString m_name;
        QString m_error;
        QSqlDatabase m_admin;
        QSqlDatabase m_db;
    };

    // Counts in the fixture's own database, even while the charts are being written to a side
    // database.
    static int count(const QString &table)
    {
        return rows(QStringLiteral("select count(*) from %1").arg(table)).at(0, 0).toInt();
    }
};

} // namespace

// With flag i on tooth i, a column swapped with another shows up as one wrong "Y" and one wrong
// "T". The check runs over 34 teeth with 34 flags each, first on the stored rows and then on the
// chart after loading.
TEST_F(StoreTest, EveryFlagOfAToothComesBackAfterASave)
{
    frmDiagramOdonto *w = openVisit();
    // One flag on each of 34 teeth: each column must carry its own flag and nothing else.
    const QList<int> teeth = geometry::toothNumbers().mid(0, kFlagCount);
    for (int i = 0; i < kFlagCount; ++i)
        mark(w, teeth.at(i), Flag(i));
    w->dtpTglPeriksa()->setDate(QDate(2026, 12, 15));
    save(w, QStringLiteral("Kontrol"));
    EXPECT_EQ(takeBoxes(), QStringList{QStringLiteral("Penyimpanan data berhasil!")});

    for (int i = 0; i < kFlagCount; ++i) {
        const RowSet r = rows(QStringLiteral("select * from detailcatatanodonto_t where nodiagramodonto = ?"),
                              {teeth.at(i)});
        ASSERT_EQ(r.rowCount(), 1) << teeth.at(i);
        // The flag's name is also its column's name, so the columns are found by name here and not
        // by their place in the row.
        for (Flag f : allFlags())
            EXPECT_EQ(r.text(flagName(f)), f == Flag(i) ? QStringLiteral("Y") : QStringLiteral("T"))
                << teeth.at(i) << " " << flagName(f).toStdString();
    }
    const RowSet header = rows(QStringLiteral("select * from catatanodonto_t"));
    ASSERT_EQ(header.rowCount(), 1);
    EXPECT_EQ(header.at(0, 0).toString(), QStringLiteral("0000000001"));
    EXPECT_EQ(header.at(0, 3).toString(), QStringLiteral("apd-1"));
    EXPECT_EQ(header.text(QStringLiteral("nocmfk")), QStringLiteral("91"));
    EXPECT_EQ(header.at(0, 5).toInt(), 11);   // the visit's room
    EXPECT_EQ(header.at(0, 8).toInt(), 7);    // the user
    EXPECT_EQ(header.at(0, 9).toInt(), 40001); // the doctor, above the 16-bit range
    EXPECT_EQ(header.value(QStringLiteral("tglperiksa")).toDate(), QDate(2026, 12, 15));

    // Loading the visit again replays every stored flag on its tooth.
    w->LoadDataPasien(QStringLiteral("apd-1"), QStringLiteral("40001"), QStringLiteral("7"));
    for (int i = 0; i < kFlagCount; ++i) {
        const StatusGigi &r = w->chart().DataGigi(teeth.at(i));
        EXPECT_TRUE(r.touched) << teeth.at(i);
        for (Flag f : allFlags())
            EXPECT_EQ(r.has(f), f == Flag(i)) << teeth.at(i) << " " << flagName(f).toStdString();
    }
    EXPECT_EQ(w->txtKeterangan()->text(), QStringLiteral("Kontrol"));
    // Stored flags come back without leaving one of their actions selected, so the user's next
    // click does not mark a tooth by surprise.
    EXPECT_EQ(w->chart().Aksi(), aksi::Normal);
    EXPECT_TRUE(takeBoxes().isEmpty()); // the replay raises no box
}

TEST_F(StoreTest, TeethAreStoredInToothOrderWithKeysInTheirOrder)
{
    frmDiagramOdonto *w = openVisit();
    // Normal sets no condition but still touches the tooth, which is enough for it to get a row.
    w->chart().setAksi(aksi::Normal);
    // Clicked as 18 and then 11, so rows stored in click order would give the first key to 18. The
    // expected order is 11 with key 1 and 18 with key 2.
    w->chart().clickCentreBox(18, Qt::LeftButton);
    w->chart().clickCentreBox(11, Qt::LeftButton);
    // Quotes of both kinds and a dash outside ASCII: the note must come back exactly, neither
    // ending the SQL text early nor losing a character.
    save(w, QStringLiteral("O'Brien's \"gigi\" — kontrol"));
    // Sorting the keys as text gives their number order because they are all padded with zeros to
    // ten digits.
    const RowSet r = rows(QStringLiteral("select norec, nodiagramodonto, catatanodontofk, kariesdepan from detailcatatanodonto_t order by norec"));
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.at(0, 0).toString(), QStringLiteral("0000000001"));
    EXPECT_EQ(r.at(0, 1).toInt(), 11);
    EXPECT_EQ(r.at(1, 0).toString(), QStringLiteral("0000000002"));
    EXPECT_EQ(r.at(1, 1).toInt(), 18);
    EXPECT_EQ(r.at(0, 2).toString(), QStringLiteral("0000000001"));
    EXPECT_EQ(r.at(0, 3).toString(), QStringLiteral("T")); // a tooth only touched stores every condition absent
    EXPECT_EQ(rows(QStringLiteral("select keterangan from catatanodonto_t")).at(0, 0).toString(),
              QStringLiteral("O'Brien's \"gigi\" — kontrol"));
}

TEST_F(StoreTest, EverySaveAddsAChartWithKeysNoOtherChartHas)
{
    frmDiagramOdonto *w = openVisit();
    mark(w, 16, Flag::kariesatas);
    save(w, QStringLiteral("Pertama"));
    // A second save of the window stores every touched tooth again, under a new chart.
    mark(w, 26, Flag::karieskiri);
    save(w, QStringLiteral("Kedua"));
    EXPECT_EQ(takeBoxes(), (QStringList{QStringLiteral("Penyimpanan data berhasil!"), QStringLiteral("Penyimpanan data berhasil!")}));
    const RowSet headers = rows(QStringLiteral("select norec, keterangan from catatanodonto_t order by norec"));
    ASSERT_EQ(headers.rowCount(), 2);
    EXPECT_EQ(headers.at(0, 0).toString(), QStringLiteral("0000000001"));
    EXPECT_EQ(headers.at(1, 0).toString(), QStringLiteral("0000000002"));
    // The second chart has two tooth rows, 16 again and 26 new, although only 26 was marked since
    // the first save.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from detailcatatanodonto_t where catatanodontofk = '0000000002'")).at(0, 0).toInt(), 2);

    // Rows deleted by someone else never bring a key round again.
    db().exec(QStringLiteral("delete from detailcatatanodonto_t where catatanodontofk = '0000000001'; "
                             "delete from catatanodonto_t where norec = '0000000001'"));
    save(w, QStringLiteral("Ketiga"));
    EXPECT_EQ(rows(QStringLiteral("select max(norec) from catatanodonto_t")).at(0, 0).toString(), QStringLiteral("0000000003"));
    // Distinct keys equal to all keys means that no key repeats. The comparison's true value
    // arrives through the driver as the text "1".
    EXPECT_EQ(rows(QStringLiteral("select count(distinct norec) = count(*) from detailcatatanodonto_t")).at(0, 0).toString(),
              QStringLiteral("1"));

    // The latest chart is the one loaded.
    w->LoadDataPasien(QStringLiteral("apd-1"), QStringLiteral("40001"), QStringLiteral("7"));
    EXPECT_EQ(w->txtKeterangan()->text(), QStringLiteral("Ketiga"));
    EXPECT_EQ(w->chart().touchedTeeth(), (QList<int>{16, 26}));
}

TEST_F(StoreTest, AFailingToothRowLeavesNothingStoredAndSaysSo)
{
    // Makes the database itself refuse tooth 18. Rows go in by tooth number, so the header and
    // tooth 11 are already inserted when the failure comes and have to be undone, while 21 is
    // never reached.
    db().exec(QStringLiteral(R"sql(
        create function refuse_tooth_18() returns trigger language plpgsql as $$
        begin
            if new.nodiagramodonto = 18 then raise exception 'tooth 18 refused'; end if;
            return new;
        end $$;
        create trigger refuse_18 before insert on detailcatatanodonto_t for each row execute function refuse_tooth_18();
    )sql"));
    frmDiagramOdonto *w = openVisit();
    mark(w, 11, Flag::kariesdepan);
    mark(w, 18, Flag::kariesdepan);
    mark(w, 21, Flag::kariesdepan);
    save(w, QStringLiteral("Gagal"));
    // The trigger goes before the checks, because a failed ASSERT returns at once and would leave
    // it in place. The later save needs it gone as well.
    db().exec(QStringLiteral("drop trigger refuse_18 on detailcatatanodonto_t; drop function refuse_tooth_18()"));

    EXPECT_EQ(count(QStringLiteral("catatanodonto_t")), 0);
    EXPECT_EQ(count(QStringLiteral("detailcatatanodonto_t")), 0);
    const QStringList boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).startsWith(QStringLiteral("Penyimpanan data gagal"))) << boxes.at(0).toStdString();
    EXPECT_TRUE(env.log().contains(QStringLiteral("odontogram save"))) << env.log().toStdString();

    // The next save goes through.
    save(w, QStringLiteral("Berhasil"));
    EXPECT_EQ(count(QStringLiteral("detailcatatanodonto_t")), 3);
}

TEST_F(StoreTest, AnEmptyNoteOrAMissingVisitIsRefusedAndStoresNothing)
{
    frmDiagramOdonto *w = openVisit();
    mark(w, 11, Flag::kariesdepan);
    save(w, QString());
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes.at(0).text, QStringLiteral("Keterangan Harus Diisi"));
    EXPECT_EQ(env.boxes.at(0).title, QStringLiteral(".:Warning"));
    EXPECT_EQ(env.boxes.at(0).icon, dialogs::Icon::Critical);
    // Emptied so that the next refusal is again the first and only box in the list.
    env.boxes.clear();

    // The visit disappears after it was loaded, while the window still holds its key and patient.
    // The save therefore has to look for the visit itself and cannot rely on what the window
    // shows.
    db().exec(QStringLiteral("delete from antrianpasiendiperiksa_t where norec = 'apd-1'"));
    save(w, QStringLiteral("Ada catatan"));
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes.at(0).text, QStringLiteral("Pasien Tak Ada!"));
    EXPECT_EQ(env.boxes.at(0).title, QStringLiteral("..:."));
    EXPECT_EQ(env.boxes.at(0).icon, dialogs::Icon::Information);
    EXPECT_EQ(count(QStringLiteral("catatanodonto_t")), 0);
}

TEST_F(StoreTest, ATableOfAnotherShapeIsRefusedRatherThanMisfiled)
{
    // The expected 39 columns are the 34 flags plus the row's key, profile, enabled mark, chart
    // key and tooth number. One more makes 40, and the save must refuse before anything is
    // written, the header included.
    db().exec(QStringLiteral("alter table detailcatatanodonto_t add column tambahan text"));
    frmDiagramOdonto *w = openVisit();
    mark(w, 11, Flag::kariesdepan);
    save(w, QStringLiteral("Kontrol"));
    // Taken away again before the checks, so that a failing one cannot leave the table in its
    // altered shape.
    db().exec(QStringLiteral("alter table detailcatatanodonto_t drop column tambahan"));
    const QStringList boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).contains(QStringLiteral("detailcatatanodonto_t memiliki 40 kolom, seharusnya 39")))
        << boxes.at(0).toStdString();
    EXPECT_EQ(count(QStringLiteral("catatanodonto_t")), 0);
}

TEST_F(StoreTest, WithoutTheChartConnectionNothingIsStored)
{
    // Only the chart's connection is sent to a database that does not exist. The visit still loads
    // over the shared connection, and the failure comes at the save.
    setChartConnection(QStringLiteral("th_no_such_database"));
    frmDiagramOdonto *w = openVisit();
    mark(w, 11, Flag::kariesdepan);
    save(w, QStringLiteral("Kontrol"));
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_TRUE(env.boxes.at(0).text.startsWith(QStringLiteral("Koneksi ke database error, hubungi administrator !\r\n")))
        << env.boxes.at(0).text.toStdString();
    // The box passes on details of the failed connection, and the password must not be among them.
    EXPECT_FALSE(env.boxes.at(0).text.contains(db().password()));
    EXPECT_EQ(count(QStringLiteral("catatanodonto_t")), 0);
}

TEST_F(StoreTest, KeysAreCountedOnTheDatabaseTheChartIsWrittenTo)
{
    // The shared connection's database already holds a chart; the chart's own connection writes to
    // another database of the same schema, which holds none.
    db().exec(QStringLiteral("insert into catatanodonto_t values ('0000000007', 0, true, 'apd-2', 92, 11, '', 'lama', 7, 7, "
                             "'2026-01-01')"));
    // The name is built from the fixture's database, so it follows whichever one the tests run on.
    // The object lives until the test returns, a failed ASSERT included, and drops its database
    // then.
    SideDatabase other(db().databaseName() + QStringLiteral("_odonto"));
    ASSERT_TRUE(other.isOpen()) << other.error().toStdString();
    // The new database has the schema but no patients, so the one the chart header will refer to,
    // key 91, is added there too.
    other.texts(QStringLiteral("insert into pasien_m (id, nocm, namapasien) values (91, '00099001', 'Rahmat Hidayat')"));
    setChartConnection(other.name());

    frmDiagramOdonto *w = openVisit();
    mark(w, 11, Flag::kariesdepan);
    save(w, QStringLiteral("Di database lain"));
    EXPECT_EQ(takeBoxes(), QStringList{QStringLiteral("Penyimpanan data berhasil!")});
    // Counting in the shared database, which holds key 7, would give 0000000008. The expected
    // 0000000001 shows that the keys were counted where the chart is written.
    EXPECT_EQ(other.texts(QStringLiteral("select norec from catatanodonto_t")), QStringList{QStringLiteral("0000000001")});
    EXPECT_EQ(other.texts(QStringLiteral("select norec from detailcatatanodonto_t")), QStringList{QStringLiteral("0000000001")});
    // Still the one chart put in at the start: the save wrote nothing to the shared database.
    EXPECT_EQ(count(QStringLiteral("catatanodonto_t")), 1);
}

TEST_F(StoreTest, AMissingToothWithBridgeAndDentureSurvivesALoadAndTheNextSave)
{
    frmDiagramOdonto *w = openVisit();
    // The missing mark comes last on purpose, as the editor refuses caries on a tooth already
    // missing. Loading must bring all three back together without running into such a refusal.
    w->chart().setAksi(aksi::Jembatan);
    w->chart().clickCentreBox(36, Qt::LeftButton);
    w->chart().setAksi(aksi::GigiTiruanLepas);
    w->chart().clickCentreBox(36, Qt::LeftButton);
    w->chart().setAksi(aksi::GigiHilang);
    w->chart().clickCentreBox(36, Qt::LeftButton);
    save(w, QStringLiteral("Pertama"));

    w->LoadDataPasien(QStringLiteral("apd-1"), QStringLiteral("40001"), QStringLiteral("7"));
    const StatusGigi &r = w->chart().DataGigi(36);
    EXPECT_TRUE(r.has(Flag::gigihilang));
    EXPECT_TRUE(r.has(Flag::jembatan));
    EXPECT_TRUE(r.has(Flag::gigitiruanlepas));
    // Drops the first save's message, so it is not mixed with what follows.
    takeBoxes();
    save(w, QStringLiteral("Kedua"));
    // Joining the three columns checks them in one value: a lost flag would show as "T", and a
    // null would make the whole result null.
    EXPECT_EQ(rows(QStringLiteral("select gigihilang || jembatan || gigitiruanlepas from detailcatatanodonto_t "
                                  "where catatanodontofk = '0000000002'"))
                  .at(0, 0)
                  .toString(),
              QStringLiteral("YYY"));
}

// The patient is found and her record number filled in, while the chart and note stay empty:
// having no stored chart is a normal state and not a failed load.
TEST_F(StoreTest, APatientWithoutChartsLoadsNothing)
{
    frmDiagramOdonto *w = openVisit(QStringLiteral("apd-2"));
    EXPECT_TRUE(w->chart().touchedTeeth().isEmpty());
    EXPECT_TRUE(w->txtKeterangan()->text().isEmpty());
    EXPECT_EQ(w->NoCM(), QStringLiteral("00099002"));
}
