/*
 * Prepares the database for cashier tests and gives them helpers to add billing data, print and
 * read the result. SetUp empties the tables and inserts fixed master rows, and a Registration then
 * adds rows that refer to them, such as room 201 or product 1001. Both write through the same
 * TestDatabase instance, so a Registration must be created after SetUp, which would otherwise wipe
 * it. A test then calls printed, which sends a query through the dispatcher and returns the page
 * texts caught by the recording printer, and picks values out of them with valueAfter and
 * printedText.
 */
#include "breakdownfixture.h"

#include "cashier/frmkasir.h"
#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/dbpool.h"
#include "platform/diaglog.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/report/design.h"
#include "platform/secret.h"
#include "printing/signatures.h"
#include "testdb.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QWidget>

namespace tallyhost::test {

namespace {

const TestDatabase &db()
{
    return TestDatabase::instance();
}

// Fixed profile that SetUp installs before each test. Some fields carry their own caption, such as
// "Fax. -", and the full address repeats the street and postal code, so those values must be
// changed together.
HospitalProfile hospital()
{
    HospitalProfile p;
    p.ProfileNamaExternal = QStringLiteral("RSUD Sehat Sentosa");
    p.ProfileNamaLengkap = QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa");
    p.ProfileAlamat = QStringLiteral("Jl. Merdeka No. 17");
    p.ProfileKodePos = QStringLiteral("40123");
    p.ProfileTelp = QStringLiteral("Tlpn. (022) 7654321");
    p.ProfileFax = QStringLiteral("Fax. -");
    p.ProfileEmail = QStringLiteral("Email. info@rsud.go.id");
    p.ProfileWebsite = QStringLiteral("Website www.rsud.go.id");
    p.ProfileKota = QStringLiteral("Sukamaju");
    p.ProfileAlamatLengkap = QStringLiteral("Jl. Merdeka No. 17 Kode Pos : 40123");
    return p;
}

// A picture the cashier signs with: a small image in PNG bytes.
QByteArray signaturePicture()
{
    QImage image(40, 16, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; filling it makes the picture the same on every call.
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void BreakdownTest::SetUp()
{
    DocumentTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function. Without this check the code
    // below would go on with an environment that was not set up.
    if (HasFatalFailure())
        return;
    Koneksi::setProfile(hospital());

    // Rows left by an earlier test must go first, because the inserts below reuse the same fixed
    // keys.
    db().truncate({QStringLiteral("temp_billing_t"), QStringLiteral("pelayananpasiendetail_t"),
                   QStringLiteral("pelayananpasien_t"), QStringLiteral("strukpelayanan_t"),
                   QStringLiteral("pemakaianasuransi_t"), QStringLiteral("antrianpasiendiperiksa_t"),
                   QStringLiteral("pasiendaftar_t"), QStringLiteral("kamar_m"), QStringLiteral("ruangan_m"),
                   QStringLiteral("fotottd_m"), QStringLiteral("pegawai_m"), QStringLiteral("kelompokpasien_m"),
                   QStringLiteral("produk_m")});
    // The employees cover the signature cases: 11 has a picture row holding null, 12 has an
    // apostrophe in the name (doubled for SQL), 13 is disabled and 14 belongs to profile 22
    // instead of 21. Bed rooms 1 and 2 both lie in room 201, so a test can move a patient between
    // them without changing the ward.
    db().exec(QStringLiteral(R"sql(
        insert into kelompokpasien_m (id, kelompokpasien) values
            (1, 'Umum'), (2, 'BPJS'), (3, 'Asuransi'), (4, 'BPJS Non PBI'), (5, 'Perusahaan');
        insert into produk_m (id, namaproduk) values (1001, 'Konsultasi'), (1002, 'Darah Lengkap'),
            (1003, 'Nebulizer'), (1004, 'Kamar'), (1005, 'Obat'), (402611, 'Deposit');
        insert into ruangan_m (id, namaruangan) values (201, 'Ruang Melati'), (301, 'IGD');
        insert into kamar_m (id, namakamar, objectruanganfk) values (1, 'Melati 1', 201), (2, 'Melati 2', 201);
        insert into pegawai_m (id, kdprofile, statusenabled, namalengkap) values
            (10, 21, true, 'Dewi Lestari'), (11, 21, true, 'Rudi Hartono'), (12, 21, true, 'Sri O''Neil'),
            (13, 21, false, 'Tono Nonaktif'), (14, 22, true, 'Lina Profil Lain');
        insert into fotottd_m (id, foto) values (11, null);
    )sql"));
    // A disabled employee and one of another profile have pictures too, but sign nothing here.
    db().exec(QStringLiteral("insert into fotottd_m (id, foto) values (10, ?), (12, ?), (13, ?), (14, ?)"),
              {signaturePicture(), signaturePicture(), signaturePicture(), signaturePicture()});
}

QByteArray BreakdownTest::kasir(const QString &query) const
{
    return dispatch(query);
}

QStringList BreakdownTest::printed(const QString &selector, const QString &noregistrasi, const QString &mode,
                                   const QString &cashier)
{
    // Drops earlier jobs, so that lastJob cannot return pages from a previous print in the same
    // test.
    printer.clear();
    // The four values are filled in by one arg call, so a percent sign within a value is not taken
    // for a marker. They go in without URL encoding. An empty mode leaves "struk=" with no value.
    const QByteArray reply = kasir(QStringLiteral("%1=1&noreg=%2&struk=%3&kw=-&peg=%4&view=false")
                                       .arg(selector, noregistrasi, mode, cashier));
    // EXPECT is used because ASSERT cannot be used in a function that returns a value. The failure
    // is recorded with the selector and the reply, and the function still goes on to read the last
    // job.
    EXPECT_FALSE(reply.contains("\"Error\"")) << selector.toStdString() << ": " << reply.constData();
    return printer.lastJob().texts();
}

QString BreakdownTest::cashierPicture()
{
    return printing::SignatureFolder::pictureFile(QStringLiteral("pickasir"));
}

// Inserts its rows at once. The key serves as the norec and also forms the registration number, so
// two registrations in one test need different keys.
Registration::Registration(int key, std::optional<int> patientGroup) : m_key(key)
{
    // A missing patient group is bound as a null that still has the type int, not as an untyped
    // variant.
    db().exec(QStringLiteral(R"sql(
        insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, objectruanganlastfk, objectkelompokpasienlastfk)
        values (?, ?, '2026-12-15 08:00', 201, ?)
    )sql"),
              {QString::number(m_key), noregistrasi(),
               patientGroup ? QVariant(*patientGroup) : QVariant(QMetaType::fromType<int>())});
    // The visit refers to the registration row, so it comes second. It starts at 11:00, three
    // hours after the registration, in bed room 1, and it is the visit that addService uses by
    // default.
    m_visit = addVisit(201, QStringLiteral("2026-12-15 11:00"), 1);
}

QString Registration::noregistrasi() const
{
    // Pads the key to eight digits after "26": key 7 gives "2600000007".
    return QStringLiteral("26%1").arg(m_key, 8, 10, QLatin1Char('0'));
}

QString Registration::visit() const
{
    return m_visit;
}

// Makes the norec of the next row. One counter serves all tables, so key 7 yields "7-1" for the
// first visit, then "7-2" for whatever is added next. The registration's own norec is the plain
// "7" and cannot clash with these.
QString Registration::key()
{
    return QStringLiteral("%1-%2").arg(m_key).arg(m_next++);
}

// Returns the new visit's norec for use with addService. It changes neither m_visit nor the last
// room stored in pasiendaftar_t, so services still go to the first visit unless this norec is
// passed.
QString Registration::addVisit(int room, const QString &admitted, std::optional<int> bedRoom)
{
    const QString norec = key();
    db().exec(QStringLiteral(R"sql(
        insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, tglmasuk, objectkamarfk)
        values (?, ?, ?, cast(? as timestamp), ?)
    )sql"),
              {norec, QString::number(m_key), room, admitted,
               bedRoom ? QVariant(*bedRoom) : QVariant(QMetaType::fromType<int>())});
    return norec;
}

// Attaches the insurance to the registration itself, not to a visit. An empty QVariant is stored
// as null, while an empty but non-null string is bound as given, so a test can tell the two apart.
void Registration::addInsurance(const QVariant &nosep)
{
    db().exec(QStringLiteral("insert into pemakaianasuransi_t (norec, noregistrasifk, nosep) values (?, ?, ?)"),
              {key(), QString::number(m_key), nosep.isNull() ? QVariant(QMetaType::fromType<QString>()) : nosep});
}

// Here noregistrasifk holds the norec of a visit, whereas in the visit and insurance tables the
// column of that name holds the registration's norec. An empty visit argument stands for the visit
// made by the constructor.
QString Registration::addService(int product, double price, const QVariant &bill, bool chronic, const QString &visit)
{
    const QString norec = key();
    db().exec(QStringLiteral(R"sql(
        insert into pelayananpasien_t (norec, noregistrasifk, produkfk, hargajual, strukfk, iskronis)
        values (?, ?, ?, ?, ?, ?)
    )sql"),
              {norec, visit.isEmpty() ? m_visit : visit, product, price,
               bill.isNull() ? QVariant(QMetaType::fromType<QString>()) : bill, chronic});
    return norec;
}

// The service must be a norec returned by addService. A null component is stored as null, giving a
// discount tied to no price component.
void Registration::addDiscount(const QString &service, const QVariant &component, double discount)
{
    db().exec(QStringLiteral(R"sql(
        insert into pelayananpasiendetail_t (norec, pelayananpasien, komponenhargafk, hargadiscount) values (?, ?, ?, ?)
    )sql"),
              {key(), service, component.isNull() ? QVariant(QMetaType::fromType<int>()) : component, discount});
}

// The bill row does not name the registration. It is linked only when its norec is passed to
// addService as the bill, so the bill has to be created first.
QString Registration::addBill(double totalDiscount)
{
    const QString norec = key();
    db().exec(QStringLiteral("insert into strukpelayanan_t (norec, totaldiscount) values (?, ?)"), {norec, totalDiscount});
    return norec;
}

void Registration::addLine(const QVariantMap &values)
{
    QVariantMap row{
        {QStringLiteral("noregistrasi"), noregistrasi()},
        {QStringLiteral("nocm"), QStringLiteral("00012346")},
        {QStringLiteral("namapasienjk"), QStringLiteral("Rina Marlina (P)")},
        {QStringLiteral("unit"), QStringLiteral("Ruang Melati")},
        {QStringLiteral("tipepasien"), QStringLiteral("BPJS")},
        {QStringLiteral("jenisproduk"), QStringLiteral("Pemeriksaan")},
        {QStringLiteral("jenisprodukmaster"), QStringLiteral("Layanan")},
        {QStringLiteral("tglregistrasi"), QStringLiteral("2026-12-15 08:00")},
        {QStringLiteral("tglpelayanan"), QStringLiteral("2026-12-16 09:30")},
        {QStringLiteral("namaproduk"), QStringLiteral("Konsultasi Dokter Spesialis")},
        {QStringLiteral("jumlah"), 1},
        {QStringLiteral("hargajual"), 1000},
        {QStringLiteral("total"), 1000},
        {QStringLiteral("user"), QStringLiteral("admin")},
    };
    // A line without its own norec_pp gets a fresh service at 1000, the same as the default
    // hargajual. Overriding hargajual alone leaves that service at 1000. The check looks at the
    // caller's values first, so no extra service is inserted when one is given.
    if (!values.contains(QStringLiteral("norec_pp")))
        row.insert(QStringLiteral("norec_pp"), addService(1001, 1000));
    // Inserting an existing key replaces its value, so the caller's values win over the defaults,
    // and columns without a default are added.
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key(), it.value());
    // The three lists grow in step, so the nth column, the nth mark and the nth bound value belong
    // together.
    QStringList columns, marks;
    QVariantList bound;
    for (auto it = row.begin(); it != row.end(); ++it) {
        // The quotes are needed because user is a reserved word in PostgreSQL. They also make the
        // names case-sensitive.
        columns << QLatin1Char('"') + it.key() + QLatin1Char('"');
        // Columns are recognised as timestamps by name alone, so any value given for a column
        // starting with "tgl" must be castable to a timestamp.
        const bool timestamp = it.key().startsWith(QLatin1String("tgl"));
        // The cast follows the column name first and the value's type second: tglpelayanan gets a
        // timestamp cast, jumlah with the int 1 a numeric cast, and unit a bare mark. Number types
        // other than int and double also get the bare mark.
        marks << (timestamp ? QStringLiteral("cast(? as timestamp)") : it.value().typeId() == QMetaType::Int
                                                                             || it.value().typeId() == QMetaType::Double
                                                                         ? QStringLiteral("cast(? as numeric)")
                                                                         : QStringLiteral("?"));
        bound << it.value();
    }
    db().exec(QStringLiteral("insert into temp_billing_t (%1) values (%2)").arg(columns.join(u','), marks.join(u',')),
              bound);
}

QString valueAfter(const QStringList &texts, const QString &caption)
{
    // Matches the whole text and takes the first occurrence, so a caption printed several times
    // gives the value after its first one.
    const qsizetype i = texts.indexOf(caption);
    // In the texts "Total", "5.000" the caption "Total" gives "5.000". A caption that is missing
    // or stands last gives an empty string, which looks the same as a value printed empty.
    return i < 0 || i + 1 >= texts.size() ? QString() : texts.at(i + 1);
}

bool printedText(const QStringList &texts, const QString &text)
{
    // Compares whole entries, not parts: "Total" is not found in an entry reading "Total : 5.000".
    return texts.contains(text);
}

} // namespace tallyhost::test
