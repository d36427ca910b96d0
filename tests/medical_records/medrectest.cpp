#include "medrectest.h"

#include "app/wiring.h"
#include "core/koneksi.h"
#include "medical_records/formcatalogue.h"
#include "medical_records/formprint.h"
#include "medical_records/frmrekammediselektronik.h"
#include "platform/report/report.h"
#include "printing/dispatcher.h"
#include "printing/signatures.h"


namespace tallyhost::test {

using namespace medical_records;

namespace {

// The test form and its patients: one without a recorded sex, one disabled.
constexpr auto kRows = R"sql(
insert into emr_t (id, caption) values (149001, 'Formulir Uji');
insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk) values
    (149001, 21, '14900001', 'Pasien Uji', '1990-03-05', null),
    (149002, 21, '14900002', 'Pasien Nonaktif', '1990-03-05', 1);
update pasien_m set statusenabled = false where id = 149002;
)sql";

int g_forms = 0;

} // namespace

void MedicalRecordsTest::SetUpTestSuite()
{
    static bool loaded = false;
    if (TestDatabase::instance().available() && !loaded) {
        loadDemoRows(); // the demo hospital, its profile and its medical records among them
        TestDatabase::instance().exec(QString::fromUtf8(kRows));
        // Tests give fields the types their cases need; each test starts from the forms as the demo defines them.
        TestDatabase::instance().exec(QStringLiteral("create table emrd_demo as select id, caption, type, nourut from emrd_t"));
        loaded = true;
    }
}

void MedicalRecordsTest::SetUp()
{
    QString reason;
    ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
    report::setDesignFolders({qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports"),
                              fixturePath(QStringLiteral("reports"))});
    Koneksi::OpenConnection();
    Koneksi::loadHospitalProfile();
    Koneksi::CloseConnection();
    for (const char *key : {"EMR-SuratPernyataanPenolakan", "EMR-TidakanFiksasi", "EMR-TidakanInjeksi", "EMR-TidakanECT",
                            "EMR-PemberianInformasi", "EMR-SuratBarangMilikPasien", "EMR-TidakanAnastesiUmum",
                            "EMR-KebutuhanRencanaPulang", "EMR-TidakanInfus", "EMR-TidakanKateter"})
        PrintEnvironment::setPrinterKey(QLatin1String(key), QStringLiteral("Printer ") + QLatin1String(key));
}

void MedicalRecordsTest::TearDown()
{
    FormCatalogue::instance().resetToBuiltIn();
    TestDatabase::instance().exec(QStringLiteral("update emrd_t set caption = d.caption, type = d.type, nourut = d.nourut "
                                                 "from emrd_demo d where d.id = emrd_t.id"));
}

QString MedicalRecordsTest::fillForm(const QString &nocm, const QList<Value> &values, const Filled &filled)
{
    const TestDatabase &db = TestDatabase::instance();
    const QString key = QStringLiteral("14T%1").arg(++g_forms, 5, 10, QLatin1Char('0'));
    db.exec(QStringLiteral("insert into emrpasien_t (norec, noemr, nocm, tglemr, pegawaifk, noregistrasifk) values (?, ?, ?, ?, ?, ?)"),
            {key, key + QStringLiteral("N"), nocm, filled.tglemr, filled.author, filled.registration});
    int row = 0;
    for (const Value &v : values) {
        db.exec(QStringLiteral("insert into emrd_t (id, emrfk, caption, type, nourut) values (?, ?, ?, ?, ?) "
                               "on conflict (id) do update set type = excluded.type, caption = excluded.caption, "
                               "nourut = excluded.nourut"),
                {v.field, filled.form, v.caption.isEmpty() ? QStringLiteral("Isian %1").arg(v.field) : v.caption,
                 v.type, v.nourut ? QVariant(v.nourut) : QVariant(int(v.field % 1000))});
        db.exec(QStringLiteral("insert into emrpasiend_t (norec, emrpasienfk, emrfk, emrdfk, value) values (?, ?, ?, ?, ?)"),
                {QStringLiteral("%1-%2").arg(key).arg(++row, 5, 10, QLatin1Char('0')), key + QStringLiteral("N"), filled.form,
                 v.field, v.value});
    }
    return key;
}

FormDescription MedicalRecordsTest::description(const QString &json)
{
    QString text = json.trimmed();
    // Every test description prints the test design from the test form unless it says otherwise.
    QString defaults;
    if (!text.contains(QLatin1String("\"window\"")))
        defaults += QStringLiteral("\"window\": \"frmTestForm\", ");
    if (!text.contains(QLatin1String("\"design\"")))
        defaults += QStringLiteral("\"design\": \"emrEngineTest\", ");
    if (!text.contains(QLatin1String("\"forms\"")))
        defaults += QStringLiteral("\"forms\": [149001], ");
    if (!text.contains(QLatin1String("\"header\"")))
        defaults += QStringLiteral("\"header\": {\"kind\": \"patient\", \"fields\": [\"nocm\", \"namapasien\", \"alamatlengkap\"], \"texts\": \"none\"}, ");
    text.insert(1, defaults);
    if (text.endsWith(QLatin1String(", }")))
        text.replace(text.size() - 3, 3, QStringLiteral("}"));
    return parseDescription(text.toUtf8(), QStringLiteral("test description"));
}

const FormDescription &MedicalRecordsTest::form(const char *window)
{
    const FormDescription *d = FormCatalogue::instance().find(QLatin1String(window));
    if (!d)
        throw std::runtime_error(std::string("no description of ") + window);
    return *d;
}

std::string MedicalRecordsTest::print(const FormDescription &form, const FormRequest &request, const QString &view)
{
    const dispatch::Dispatcher test({.path = QStringLiteral("\\test")},
                                    {dispatch::SelectorRow{.selector = QStringLiteral("print"), .status = QStringLiteral("ok"),
                                                           .calls = {{QStringLiteral("p0"), [&](const dispatch::CallArgs &) {
                                                               printForm(form, request, view);
                                                           }}}}});
    const QByteArray reply = test.dispatch(QStringLiteral("print=1"));
    return (reply.startsWith("\xEF\xBB\xBF") ? reply.mid(3) : reply).toStdString();
}

printing::PrintWindow *MedicalRecordsTest::window(const QString &name)
{
    return printing::windows::current(name);
}

std::optional<QString> MedicalRecordsTest::shown(printing::PrintWindow *window, const QString &object)
{
    if (!window || window->reports().isEmpty())
        return std::nullopt;
    const report::PageModel &pages = window->reports().first()->pages();
    QStringList lines;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const report::TextRun &run : pages.textsOf(p, object))
            lines << run.text;
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

QString MedicalRecordsTest::allText(printing::PrintWindow *w)
{
    w = w ? w : window();
    if (!w || w->reports().isEmpty())
        return QString();
    return w->reports().first()->pages().allTexts().join(QLatin1Char('\n'));
}

bool MedicalRecordsTest::hasPicture(printing::PrintWindow *window, const QString &object)
{
    if (!window || window->reports().isEmpty())
        return false;
    const report::PageModel &pages = window->reports().first()->pages();
    for (const report::Page &page : pages.pages())
        for (const report::PageItem &item : page.items)
            if (const auto *picture = std::get_if<report::PictureItem>(&item))
                if (picture->objectName.compare(object, Qt::CaseInsensitive) == 0 && !picture->image.isNull())
                    return true;
    return false;
}

bool MedicalRecordsTest::struck(printing::PrintWindow *window, const QString &object)
{
    if (!window || window->reports().isEmpty())
        return false;
    for (const report::Page &page : window->reports().first()->pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *run = std::get_if<report::TextRun>(&item))
                if (run->objectName.compare(object, Qt::CaseInsensitive) == 0)
                    return run->strikeOut;
    return false;
}

QString MedicalRecordsTest::sectionOf(printing::PrintWindow *window, const QString &object)
{
    if (!window || window->reports().isEmpty())
        return QString();
    for (const report::SectionDesign &s : window->reports().first()->design().sections)
        for (const report::ObjectDesign &o : s.objects)
            if (o.name.compare(object, Qt::CaseInsensitive) == 0)
                return s.name;
    return QString();
}

std::string MedicalRecordsTest::rekamMedis(const QString &query)
{
    const QByteArray reply = frmRekamMedisElektronik::Fungsi(query);
    return (reply.startsWith("\xEF\xBB\xBF") ? reply.mid(3) : reply).toStdString();
}

QString MedicalRecordsTest::signatureFile(const QString &name)
{
    return printing::SignatureFolder::pictureFile(name);
}

void ServedMedicalRecordsTest::SetUp()
{
    MedicalRecordsTest::SetUp();
    if (HasFatalFailure())
        return;
    served = std::make_unique<ServedRouter>(env.folder());
    ASSERT_TRUE(served->ready());
    app::registerDispatchers(served->router());
}

} // namespace tallyhost::test
