// Long values as a hospital has them, each on rows of its own: a patient's long name on the forms'
// patient box, the wristbands, the visit label, the triage header and the summary list; allergies,
// diagnoses, a profession, a writer's and a signer's name, a drug's frequency and a cause of death;
// addresses of 96 and 150 characters; a bill line of 10^12 and an amount in words. Each is read from
// what the printer receives, the PDF: the whole value is in its text, every word of it inside the
// box its object printed in, and no text of the page is cut off or over another.
#include "documenttest.h"

#include "../../tools/samples/requestsfile.h"
#include "../../tools/samples/samplerun.h"
#include "cupsqueue.h"
#include "pdfgeometry.h"

#include "cashier/frmkasir.h"
#include "platform/report/layoutcheck.h"
#include "platform/report/pagemodel.h"

#include <QTemporaryDir>
#include <functional>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

// A printer that keeps each job's pages and the PDF the printer would be sent for them.
class PdfPrinter final : public printing::ReportPrinter {
public:
    // The two forms of a job are compared with each other: the pages tell which object printed
    // which text in which box, the PDF tells what can be read at that place on paper. The design
    // is the job title of the print request, so tests find a job by the title it was printed
    // under.
    struct Job {
        QString design;
        report::PageModel pages;
        QByteArray pdf;
    };
    // The first name doubles as the default printer; with an empty list the default is an empty
    // string.
    QStringList installed;
    QList<Job> jobs;

    bool print(const printing::PageSource &pages, const printing::PrintRequest &request, QString *) override
    {
        // Only a page model can be asked for its objects and boxes. Another kind of source is
        // reported as printed but not kept, so a test that waits for it finds no job.
        const auto *model = dynamic_cast<const report::PageModel *>(&pages);
        if (!model)
            return true;
        // The PDF takes a list of page indexes counted from zero: a document of three pages gives
        // 0, 1, 2.
        QList<int> every;
        for (int i = 0; i < model->pageCount(); ++i)
            every << i;
        // The model is copied into the job, because the caller's pages need not live on after this
        // call, while the tests read them later.
        jobs << Job{request.jobTitle, *model, printing::documentPdf(*model, every, request.jobTitle)};
        return true;
    }
    // Raw data has no pages to measure; it is accepted and dropped, and leaves no job.
    bool printRaw(const QByteArray &, const QString &, const QString &, QString *) override { return true; }
    QStringList printerNames() const override { return installed; }
    QString defaultPrinterName() const override { return installed.value(0); }
};

// One long value: the rows that hold it, the print that shows it, and where.
struct Case {
    // The name only labels the case in a failure's trace.
    const char *name;
    const char *line;    // the print, as a line of reports/samples/requests.txt
    const char *design;  // the job that shows it
    const char *object;  // the object that prints it
    QString value;       // what must print whole (the object may print more around it)
    // Called before the print to put the value into the database. Where the printed text differs
    // from the stored one, as with upper case, a sex mark or a quantity added to it, the function
    // leaves its argument unused and writes the stored form itself.
    std::function<void(const QString &value)> rows;
};

// The values are bound to the question marks in the order of the list.
void exec(const char *sql, const QVariantList &values)
{
    TestDatabase::instance().exec(QString::fromUtf8(sql), values);
}

// The patient of a registration, of a record number, of a letter, given a name or an address.
void nameOfRegistration(const char *noregistrasi, const QString &name, int sex)
{
    // The sex is written along with the name because the wristbands print it right after the name:
    // the cases expect (L) where 1 is stored and (P) where 2 is.
    exec("update pasien_m set namapasien = ?, objectjeniskelaminfk = ? "
         "where id = (select nocmfk from pasiendaftar_t where noregistrasi = ?)",
         {name, sex, QString::fromLatin1(noregistrasi)});
}
// The record number is a column of the patient's own row, so no way through a registration is
// needed here.
void nameOfRecord(const char *nocm, const QString &name)
{
    exec("update pasien_m set namapasien = ? where nocm = ?", {name, QString::fromLatin1(nocm)});
}
// patientWhere is a subquery that yields patient ids and holds exactly one question mark. That
// mark stands after the address's in the finished statement, so the key must come second in the
// list. The text is pasted into the SQL as it is, so it must be one of the constants below. Every
// address row of the patient is changed, whichever of them the document reads.
void addressOf(const char *patientWhere, const char *key, const QString &address)
{
    exec((QByteArray("update alamat_m set alamatlengkap = ? where nocmfk in (") + patientWhere + ")").constData(),
         {address, QString::fromLatin1(key)});
}
// Each of these four subqueries starts from the key its document is asked for and ends at the
// patient's id. This one takes the registration number that people see, the next one the row key
// of the same table; the two are not interchangeable.
constexpr const char *kPatientOfRegistration = "select nocmfk from pasiendaftar_t where noregistrasi = ?";
constexpr const char *kPatientOfVisitRow = "select nocmfk from pasiendaftar_t where norec = ?";
// A letter points to the row key of its registration, which leads to the patient.
constexpr const char *kPatientOfLetter =
    "select pd.nocmfk from suratketerangan_t sk join pasiendaftar_t pd on pd.norec = sk.pasiendaftarfk where sk.norec = ?";
// The column noregistrasifk means two things here: in the service row it holds the key of a queue
// row, and in the queue row the key of the registration. That is why a service reaches its patient
// by two joins.
constexpr const char *kPatientOfService =
    "select pd.nocmfk from pelayananpasien_t pp join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk "
    "join pasiendaftar_t pd on pd.norec = apd.noregistrasifk where pp.norec = ?";

// A filled form's value of one field (its value rows name the form by its number), in place of the
// one it holds, if any.
void formValue(const char *emr, qint64 field, const QString &value)
{
    // The old value goes first, or the form would hold the field twice. If there was none, the
    // delete does nothing and the insert works all the same. The value rows refer to the form by
    // noemr, while callers pass its norec, hence the subquery.
    exec("delete from emrpasiend_t where emrpasienfk = (select noemr from emrpasien_t where norec = ?) and emrdfk = ?",
         {QString::fromLatin1(emr), field});
    // The new row's key is made of the form and the field, such as lv-21EMR146-4198, so it is
    // unique per pair and can be written again after the delete above. The form's type is taken
    // from the field's own definition. If the form or the field does not exist, the select finds
    // nothing and no row is added, and the case then fails on the printed text.
    exec("insert into emrpasiend_t (norec, emrpasienfk, emrfk, emrdfk, value) "
         "select 'lv-' || e.norec || '-' || d.id, e.noemr, d.emrfk, d.id, ? from emrpasien_t e, emrd_t d where e.norec = ? and d.id = ?",
         {value, QString::fromLatin1(emr), field});
}

// The shorter name fits where the longer ones may need a second line or smaller type, so the
// forms' patient box is tried with both lengths. The name of 58 also has an accented letter, which
// must come through the upper-casing and the PDF.
const QString kName30 = QStringLiteral("Siti Khadijah Aminah Rahmawati");
const QString kName59 = QStringLiteral("Siti Khadijah Aminah Rahmawati binti Haji Abdurrahman Wahid");
const QString kName58 = QStringLiteral("Raden Roro Théresia Margaretha Kusumawardhani Sastrowijoyo");
const QString kSigner = QStringLiteral("Prof. Dr. dr. Bambang Sutrisno Hadiwijoyo, Sp.PD-KGH, FINASIM");
const QString kAddress96 = QStringLiteral("Jl. Raya Cibeureum Permai Gang Haji Sulaeman No. 127 Blok C-14 RT 005 RW 012, Kota Cimahi 40535");
const QString kAddress150 = QStringLiteral("Perumahan Griya Bumi Antapani Asri Cluster Flamboyan Blok F-7 No. 21 RT 003 RW 018, "
                                           "Kelurahan Antapani Kidul, Kecamatan Antapani, Kota Bandung 40291");

// A drug of its whole name and strength, as a pharmacy keeps it, and the rule it is taken by.
const QString kDrug = QStringLiteral("Amoksisilin-Kalium Klavulanat 500 mg/125 mg Tablet");
// No column holds this sentence. It is put together from the three parts that
// drugsOfTheDemoPrescriptions() stores apart: "3 x 1", the unit "tablet" and "sesudah makan".
const QString kRule = QStringLiteral("3 x 1 tablet sesudah makan");

// Every ready-made drug of the demo prescriptions and sale by that name, taken by that rule: three
// times a day one tablet, after meals.
void drugsOfTheDemoPrescriptions(const QString &name)
{
    // The name belongs to the product, not to the prescription line, so the products are found
    // through the lines that use them, on the prescriptions and on the sale.
    exec("update produk_m set namaproduk = ? where id in (select produkfk from pelayananpasien_t where strukresepfk like '13-demo-sr-%') "
         "or id in (select objectprodukfk from strukpelayanandetail_t where nostrukfk = '13-demo-sp-1')",
         {name});
    // The unit of the rule and the unit the drug is counted in are rows of different tables, so
    // both are renamed; the prescription and sale lines are pointed at this one below.
    exec("update satuanresep_m set satuanresep = 'tablet' where id = 131061", {});
    exec("update satuanstandar_m set satuanstandar = 'tablet' "
         "where id in (select satuanviewfk from pelayananpasien_t where strukresepfk like '13-demo-sr-%')",
         {});
    // The labels differ in which parts they show, so the cases expect "3 x 1", "3 x 1 sesudah
    // makan" or the full kRule from these same rows.
    exec("update pelayananpasien_t set aturanpakai = '3 x 1', keteranganpakai = 'sesudah makan', satuanresepfk = 131061 "
         "where strukresepfk like '13-demo-sr-%'",
         {});
    // The sale keeps its lines in another table, so the rule and the unit are written a second
    // time there. Its remark is not set; the case for the sale's label looks only at the drug's
    // name.
    exec("update strukpelayanandetail_t set aturanpakai = '3 x 1', satuanresepfk = 131061 where nostrukfk = '13-demo-sp-1'", {});
}

// A registration's patient with an address as a desk types it, with line breaks and a tab.
const QString kAddressOfLines = QStringLiteral("Jl. Raya Cibeureum Permai Gang Haji Sulaeman No. 127\r\nRT 005 / RW 012\tKelurahan "
                                               "Cibeureum\r\nKecamatan Cimahi Selatan, Kota Cimahi 40535");
// What a reader finds of that address: its lines and its tab read as blanks.
QString readAsBlanks(QString text)
{
    // The pair of carriage return and line feed is replaced as one, so it gives one blank and not
    // two: "127\r\nRT 005 / RW 012\tKelurahan" becomes "127 RT 005 / RW 012 Kelurahan". The
    // database gets the raw address, and only the expected text goes through here.
    return text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\t', u' ');
}

// To add a case, take a request line that prints under the demo data, the job title it prints
// with, and the object whose text must hold the value. The value is what a reader finds on paper;
// the last member writes the rows behind it, in the form the database stores.
QList<Case> cases()
{
    // These three documents serve several cases each, so their request lines are shared. The keys
    // in a line must match the keys given to the row functions: this form's cases change record
    // 21000001 or form 22EMR210240.
    const char *transfusion = "/printvb/e-rekammedis?cetak-emr-catatan-pelaksanaan-tranfusi-darah=1&nocm=21000001&emr=22EMR210240&view=false";
    const char *emergency = "/printvb/e-rekammedis?cetak-emr-asesmen-awal-medis-igd=1&nocm=21000001&emr=21EMR146&view=false";
    // Its cases all change the registration 1708150002 or that patient's address, the same number
    // the request asks for.
    const char *deathCertificate = "/printvb/jenazah?cetak-surat-keterangan-meninggal=1&a=1708150002&b=170004&c=Dian Puspita&d=false";
    // The signer's and writer's fields are stored as a number, a tilde and the name, and only the
    // name is expected on paper. Upper-cased values show how the document prints them, but the
    // comparison in expectWhole() ignores case, so these cases do not prove the upper case itself.
    return {
        {"the forms' patient box, a name of 30", transfusion, "crEmrCatatanPelaksanaanTranfusiDarah", "fldnamapasien", kName30,
         [](const QString &v) { nameOfRecord("21000001", v); }},
        {"the forms' patient box, a name of 59", transfusion, "crEmrCatatanPelaksanaanTranfusiDarah", "fldnamapasien", kName59,
         [](const QString &v) { nameOfRecord("21000001", v); }},
        {"a consent form's patient box", "/printvb/e-rekammedis?cetak-tindakan-injeksi=1&nocm=14000001&view=false",
         "crERMTindakanInjeksi", "fldnamapasien", kName59, [](const QString &v) { nameOfRecord("14000001", v); }},
        {"the wristband, the name and its sex", "/printvb/Pendaftaran?cetak-gelangpasien=&noreg=1112190002&view=false&jumlah=1",
         "Cr_cetakLabel_3New", "fldNamaPasien", QStringLiteral("MUHAMMAD RIZKY RAMADHAN SAPUTRA WIJAYA(L)"),
         [](const QString &) { nameOfRegistration("1112190002", QStringLiteral("Muhammad Rizky Ramadhan Saputra Wijaya"), 1); }},
        {"the wristband, a name of 58", "/printvb/Pendaftaran?cetak-gelangpasien=&noreg=1112190002&view=false&jumlah=1",
         "Cr_cetakLabel_3New", "fldNamaPasien", kName58.toUpper() + QStringLiteral("(P)"),
         [](const QString &) { nameOfRegistration("1112190002", kName58, 2); }},
        {"the baby's band", "/printvb/Pendaftaran?cetak-gelangpasienbayi-new=&noreg=1112190003&view=false&jumlah=1",
         "Cr_cetakLabelBayi_3New", "fldNamaPasien", QStringLiteral("BY. NY. SITI KHADIJAH AMINAH RAHMAWATI KUSUMAWARDHANI(L)"),
         [](const QString &) { nameOfRegistration("1112190003", QStringLiteral("By. Ny. Siti Khadijah Aminah Rahmawati Kusumawardhani"), 1); }},
        {"the visit label", "/printvb/Pendaftaran?cetak-labelpasien-satu=&noreg=1112190002&view=false&jumlah=1",
         "Cr_cetakLabelFoto_New", "fldNamaPasien", kName59.toUpper(),
         [](const QString &) { nameOfRegistration("1112190002", kName59, 2); }},
        {"the triage header", "/printvb/Pendaftaran?cetak-triage=&noreg=1112190002&view=false", "Cr_cetakHeaderTriage",
         "fldNamaPasien", kName59, [](const QString &v) { nameOfRegistration("1112190002", v, 2); }},
        {"the summary list", "/printvb/Pendaftaran?cetak-summarylist=&nocm=11000001&view=false", "Cr_cetakSummaryList",
         "fldNamaPasien", kName59, [](const QString &v) { nameOfRecord("11000001", v); }},
        {"the emergency assessment's drug allergies", emergency, "crEmrAsesmenAwalMedisIGD", "txt4198",
         QStringLiteral("Amoksisilin, seftriakson, kotrimoksazol, ibuprofen dan metamizol"),
         [](const QString &v) { formValue("21EMR146", 4198, v); }},
        {"the emergency assessment's food allergies", emergency, "crEmrAsesmenAwalMedisIGD", "txt4199",
         QStringLiteral("Udang, kepiting, kacang tanah, telur ayam, susu sapi"),
         [](const QString &v) { formValue("21EMR146", 4199, v); }},
        {"the emergency assessment's other findings", emergency, "crEmrAsesmenAwalMedisIGD", "txt4210",
         QStringLiteral("Sumbatan parsial oleh lendir kental, dihisap berulang dengan kateter suction nomor 12, membaik"),
         [](const QString &v) { formValue("21EMR146", 4210, v); }},
        {"the emergency medical assessment's allergies",
         "/printvb/e-rekammedis?cetak-emr-asesmen-gd=1&nocm=14000002&emr=14EMR146&view=false", "crEmrAsesmenMedisGadar", "val4198",
         QStringLiteral("Amoksisilin, seftriakson, kotrimoksazol, ibuprofen dan metamizol"),
         [](const QString &v) { formValue("14EMR146", 4198, v); }},
        {"a signer's name under the signature", emergency, "crEmrAsesmenAwalMedisIGD", "txt4218", kSigner,
         [](const QString &v) { formValue("21EMR146", 4218, QStringLiteral("210001~") + v); }},
        {"the transfusion record's diagnosis", transfusion, "crEmrCatatanPelaksanaanTranfusiDarah", "txt22040413",
         QStringLiteral("Anemia berat et causa perdarahan saluran cerna bagian atas"),
         [](const QString &v) { formValue("22EMR210240", 22040413, v); }},
        {"the nutrition screening's diagnosis",
         "/printvb/e-rekammedis?cetak-emr-skrining-gizi-lanjut=1&nocm=21000001&emr=22EMR210221&view=false", "crEmrSkriningGiziLanjut",
         "txt22034941", QStringLiteral("Diabetes melitus tipe 2 dengan ulkus diabetik pedis sinistra"),
         [](const QString &v) { formValue("22EMR210221", 22034941, v); }},
        {"the inpatient progress notes' profession",
         "/printvb/e-rekammedis?cetak-emr-cppt-ranap=1&nocm=23000001&apd=23APD0001&emr=23EMR01&view=false", "crEmrCpptRanapFixx",
         "txt111349", QStringLiteral("Dokter Spesialis Penyakit Dalam"), [](const QString &v) { formValue("23EMR01", 111349, v); }},
        {"the inpatient progress notes' writer",
         "/printvb/e-rekammedis?cetak-emr-cppt-ranap=1&nocm=23000001&apd=23APD0001&emr=23EMR01&view=false", "crEmrCpptRanapFixx",
         "txt111356", kSigner, [](const QString &v) { formValue("23EMR01", 111356, QStringLiteral("230001~") + v); }},
        {"the resume's drug frequency", "/printvb/rekammedis?cetak-resume-ri=17000006&a=17RM0003&b=&c=false", "crEmrResumeMedisNew",
         "fldFrekuensi", QStringLiteral("3 x sehari sesudah makan"),
         [](const QString &v) { exec("update resumemedisdetail_t set frekuensi = ? where resumefk = '17RM0003'", {v}); }},
        {"the death certificate's cause", deathCertificate, "crSuratKeteranganMeninggal", "fldSebab",
         QStringLiteral("Syok septik yang disebabkan oleh pneumonia komunitas berat dengan gagal napas akut tipe 1 pada pasien dengan "
                        "diabetes melitus tipe 2 yang tidak terkontrol"),
         [](const QString &v) {
             // The text is written together with the key of a cause, so the row holds both
             // whatever it had before; the case checks the text.
             exec("update pasiendaftar_t set objectpenyebabkematianfk = 4, keteranganpenyebabkematian = ? where noregistrasi = '1708150002'",
                  {v});
         }},
        {"the death certificate's address of 96", deathCertificate, "crSuratKeteranganMeninggal", "fldAlamat", kAddress96,
         [](const QString &v) { addressOf(kPatientOfRegistration, "1708150002", v); }},
        {"the death certificate's address of 150", deathCertificate, "crSuratKeteranganMeninggal", "fldAlamat", kAddress150,
         [](const QString &v) { addressOf(kPatientOfRegistration, "1708150002", v); }},
        {"the radiology result's address",
         "/printvb/bridging?cetak-expertise-radiologi=1&a='20br-pp-1','20br-pp-2','20br-pp-3',&b=Dewi Lestari&c=false",
         "Cr_cetakExpertiseRadiologi", "fldAlamat", kAddress96, [](const QString &v) { addressOf(kPatientOfService, "20br-pp-1", v); }},
        {"the mortuary request's address", "/printvb/jenazah?cetak-surat-permohonan-tindakan-pada-jenazah=1&a=17SJ0001&b=170005&c=false",
         "crSuratPermohonanPelayananJenazah", "fldAlamatPasien", kAddress150,
         [](const QString &v) { addressOf(kPatientOfVisitRow, "17PD0002", v); }},
        {"the body hand-over letter's address", "/printvb/jenazah?cetak-surat-serah-terima-jenazah=1&a=1708150002&b=Dian Puspita&c=false",
         "crSuratSerahTerimaJenazah", "fldAlamat", kAddress150,
         [](const QString &v) { addressOf(kPatientOfRegistration, "1708150002", v); }},
        {"the doctor's letter's address", "/printvb/Pendaftaran?cetak-suratketerangandokter=&norec=sk-120001&x=&view=false",
         "crCetakSuratDokter", "txtAlamatPasien", kAddress150, [](const QString &v) { addressOf(kPatientOfLetter, "sk-120001", v); }},
        // Drug labels: the drug's whole name and strength, the whole rule and the quantity.
        {"the small drug label's drug and quantity", "/printvb/farmasi?cetak-LabelFarmasiKecil=13-demo-sr-1&view=false",
         "Cr_cetakLabelKecil", "fldNamaProduk", kDrug + QStringLiteral(" (10)"), [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the small drug label's rule", "/printvb/farmasi?cetak-LabelFarmasiKecil=13-demo-sr-1&view=false", "Cr_cetakLabelKecil",
         "txtAturanPakai", kRule, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the drug label's drug", "/printvb/farmasi?cetak-LabelFarmasi=13-demo-sr-1&view=false", "Cr_cetakLabelObatE", "fldNamaProduk",
         kDrug, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the drug label's rule", "/printvb/farmasi?cetak-LabelFarmasi=13-demo-sr-1&view=false", "Cr_cetakLabelObatE", "fldAturanPakai",
         QStringLiteral("3 x 1"), [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the sale's drug label", "/printvb/farmasi?cetak-LabelFarmasiOB=13-demo-sp-1&view=false", "Cr_cetakLabelFarmasi", "fldNamaProduk",
         kDrug, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the administration label", "/printvb/farmasi?cetak-LabelFarmasiAdmin=13-demo-sr-2&view=false", "Cr_cetakLabelFarmasiAdmin",
         "fldNamaProduk", kDrug, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the chemotherapy label", "/printvb/farmasi?cetak-LabelFarmasiKemo=13-demo-sr-2&view=false", "Cr_cetakLabelFarmasiKemo",
         "fldNamaProduk", kDrug, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the parenteral nutrition label", "/printvb/farmasi?cetak-LabelFarmasiTPN=13-demo-sr-2&view=false", "Cr_cetakLabelFarmasiTPN",
         "fldNamaProduk", kDrug, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the dispensing label's drug", "/printvb/farmasi?cetak-LabelDispensing=13-demo-sr-1&produk=&view=false&d=&copies=1",
         "Cr_cetakLabelDispensing", "fldNamaProduk", kDrug, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the dispensing label's rule", "/printvb/farmasi?cetak-LabelDispensing=13-demo-sr-1&produk=&view=false&d=&copies=1",
         "Cr_cetakLabelDispensing", "fldAturanPakai", QStringLiteral("3 x 1 sesudah makan"),
         [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the recap label's drug", "/printvb/farmasi?cetak-LabelFarmasiRekap=13-demo-sr-1&produk=&waktu=Pagi&view=false",
         "Cr_cetakLabelRekap", "fldNamaProduk", kDrug, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the blue recap label's drug", "/printvb/farmasi?cetak-LabelFarmasiBiru-ceklis=13-demo-sr-1&produk=&view=false&d=",
         "Cr_cetakLabelRekapBiru", "fldNamaProduk", kDrug, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the blue recap label's rule", "/printvb/farmasi?cetak-LabelFarmasiBiru-ceklis=13-demo-sr-1&produk=&view=false&d=",
         "Cr_cetakLabelRekapBiru", "txtAturanPakai", kRule, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the outpatient recap label's drug", "/printvb/farmasi?cetak-labelrekap-rajal=13-demo-sr-1&view=false", "Cr_cetakLabelRekapKecil",
         "fldNamaProduk", kDrug, [](const QString &) { drugsOfTheDemoPrescriptions(kDrug); }},
        {"the recap label's quantity", "/printvb/farmasi?cetak-LabelFarmasiRekap=13-demo-sr-1&produk=&waktu=Pagi&view=false",
         "Cr_cetakLabelRekap", "fldJumlah", QStringLiteral("1,234.5"),
         [](const QString &) { exec("update pelayananpasien_t set jumlah = 1234.5 where strukresepfk = '13-demo-sr-1'", {}); }},
        // Amounts and quantities: every digit.
        {"the cost breakdown's price", "cetak-RincianBiaya=1&a=2612330001&b=&c=&d=Dewi Lestari&e=false", "crRincianBiayaPelayanan",
         "Field18", QStringLiteral("12,500,000.00"),
         [](const QString &) {
             // Price and discount are both set, so both wide amounts stand side by side on the
             // same line when either is checked. All billing rows of the registration get them.
             exec("update temp_billing_t set hargajual = 12500000, diskon = 1250000 where noregistrasi = '2612330001'", {});
         }},
        {"the cost breakdown's discount", "cetak-RincianBiaya=1&a=2612330001&b=&c=&d=Dewi Lestari&e=false", "crRincianBiayaPelayanan",
         "Field19", QStringLiteral("1,250,000.00"),
         [](const QString &) {
             // These are the same rows as for the price; only the object looked at differs. The
             // two amounts cannot be taken for each other, as "1,250,000.00" is not a part of
             // "12,500,000.00".
             exec("update temp_billing_t set hargajual = 12500000, diskon = 1250000 where noregistrasi = '2612330001'", {});
         }},
        {"the service slip's quantity", "/printvb/Pendaftaran?cetak-buktilayanan=&noreg=1112190001&staf=110205&view=false",
         "Cr_cetakbuktilayanan", "fldJumlah2", QStringLiteral("1,234.5"),
         [](const QString &) {
             // A service row does not hold the registration number, so it is reached through the
             // queue rows. All services of the registration get 1234.5, which must print with its
             // thousands mark and its one decimal: "1,234.5".
             exec("update pelayananpasien_t set jumlah = 1234.5 where noregistrasifk in "
                  "(select apd.norec from antrianpasiendiperiksa_t apd join pasiendaftar_t pd on pd.norec = apd.noregistrasifk "
                  "where pd.noregistrasi = '1112190001')",
                  {});
         }},
        // Names, rooms and addresses on paper of their document's own size, and with line breaks and tabs.
        {"the patient card's name", "/printvb/Pendaftaran?cetak-kartupasien=&id=110001&view=false", "Cr_KartuPasien", "fldNamaPasien",
         kName59, [](const QString &v) { exec("update pasien_m set namapasien = ? where id = 110001", {v}); }},
        {"the patient label's unbroken word", "/printvb/Pendaftaran?cetak-labelpasien=&noreg=1112190001&view=false&jumlah=1",
         "Cr_cetakLabel", "fldNamaPasien1", QStringLiteral("MUHAMMADRIZKYRAMADHANSAPUTRAWIJAYAKUSUMAATMADJA"),
         [](const QString &v) { nameOfRegistration("1112190001", v, 1); }},
        {"the triage header's address with line breaks", "/printvb/Pendaftaran?cetak-triage=&noreg=1112190002&view=false",
         "Cr_cetakHeaderTriage", "fldAlamat", readAsBlanks(kAddressOfLines),
         [](const QString &) { addressOf(kPatientOfRegistration, "1112190002", kAddressOfLines); }},
        {"the registration slip's address with a tab", "call frmCRLabelFarmasi.cetakBuktiPendaftaran strNoregistrasi=1112190001&view=false",
         "Cr_cetakBuktiPendaftaran", "fldAlamat", readAsBlanks(kAddressOfLines),
         [](const QString &) { addressOf(kPatientOfRegistration, "1112190001", kAddressOfLines); }},
        {"the registration slip's doctor", "call frmCRLabelFarmasi.cetakBuktiPendaftaran strNoregistrasi=1112190001&view=false",
         "Cr_cetakBuktiPendaftaran", "fldNamaDokter", kSigner,
         [](const QString &v) {
             // The name is changed in the employee's own row, found through the registration, so
             // other documents that name this doctor would show it as well.
             exec("update pegawai_m set namalengkap = ? where id = (select objectpegawaifk from pasiendaftar_t where noregistrasi = '1112190001')",
                  {v});
         }},
        {"the sick-leave letter's address", "/printvb/Pendaftaran?cetak-suratketerangansakit=&norec=sk-120002&x=&view=false",
         "crCetakSuratIjinSakit", "txtAlamatPasien", kAddress150, [](const QString &v) { addressOf(kPatientOfLetter, "sk-120002", v); }},
    };
}

// The bill's line of 10^12 in each of its amount columns, and its totals.
const char *const kBill = "cetak-billing=1&noreg=2612153001&view=false";
void billLineOf10To12()
{
    // With a quantity of 1 and no discount, the price and the line's total are the same number, so
    // one expected text serves both columns. Ordering by the key before taking one row makes the
    // choice the same in each run; the bill's other lines keep their amounts.
    exec("update pelayananpasien_t set jumlah = 1, hargajual = 1000000000000, hargadiscount = 0 "
         "where norec = (select pp.norec from pelayananpasien_t pp join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk "
         "join pasiendaftar_t pd on pd.norec = apd.noregistrasifk where pd.noregistrasi = '2612153001' order by pp.norec limit 1)",
         {});
}

// The fixture replaces the environment's printer by one that keeps pages and PDF. A test first
// changes rows, then calls print(), then hands a job to expectWhole().
class LongValuesTest : public DocumentTest {
protected:
    LongValuesTest() : DocumentTest(cashier::frmKasir::module()) {}

    void SetUp() override
    {
        // The base class has to be set up first; the printer keys and the active printer are put
        // on top of what it prepares.
        DocumentTest::SetUp();
        // The names written into the modules' settings become the installed printers, so a module
        // finds the printer it is set to use.
        m_printer.installed = setEveryModulesPrinterKeys();
        printing::setActivePrinter(&m_printer);
    }
    void TearDown() override
    {
        // The active printer is kept as a pointer. m_printer dies with this fixture, so the
        // environment's printer is put back before anything else is torn down.
        printing::setActivePrinter(&env.printer());
        DocumentTest::TearDown();
    }

    // Prints a line of the requests file's forms; the jobs of the design it names.
    QList<PdfPrinter::Job> print(const QString &text, const QString &design)
    {
        // The line goes through a real requests file, so it is read and run by the same code as
        // the sample requests, including the "call" form that names a method instead of a path.
        // The folder and the file vanish when this function returns.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("requests.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8() + '\n');
        // Closing writes out what is still buffered; the reader below opens the file by its name
        // and would otherwise find it empty.
        file.close();
        QList<samples::SampleRequest> lines;
        QString error;
        EXPECT_TRUE(samples::readRequestsFile(file.fileName(), &lines, &error)) << error.toStdString();
        // Several cases print the same design. Without this, the first job found for a case could
        // be the one an earlier case printed, with the older value in it.
        m_printer.jobs.clear();
        for (const samples::SampleRequest &line : std::as_const(lines))
            samples::runLine(router, line);
        // The jobs are collected only after settle(), so that work a request left pending is
        // included.
        settle();
        QList<PdfPrinter::Job> jobs;
        // A request may print more than one document, so only the jobs of the wanted design are
        // returned. An empty list means it was not printed, which the callers check before they
        // take the first.
        for (const PdfPrinter::Job &job : std::as_const(m_printer.jobs))
            if (job.design == design)
                jobs << job;
        return jobs;
    }

    PdfPrinter m_printer;
};

// Each text an object printed (a grown text's every line, a column's every row), with its page and the
// box it was printed in.
struct Printed {
    // Counted from zero, as in the page model and the PDF words; failure messages add one.
    int page = 0;
    QString text;  // as a reader finds it, word by word
    QString whole; // with a word broken at its line's end (too wide for one line) read whole again
    QRectF box;
};
QList<Printed> printedBy(const report::PageModel &pages, const QString &object)
{
    QList<Printed> out;
    // A word broken at a line's end has a line separator in it. simplified() counts that as white
    // space, so text reads it as two words, as the PDF does, while whole drops the mark first.
    // "MUHAMMAD", the mark and "RIZKY" give "MUHAMMAD RIZKY" in text and "MUHAMMADRIZKY" in whole.
    for (int page = 0; page < pages.pageCount(); ++page)
        for (const report::TextRun &run : pages.textsOf(page, object))
            out << Printed{page, run.text.simplified(), QString(run.text).remove(QChar::LineSeparator).simplified(), run.rect};
    return out;
}

// The member pointer chooses which of the two readings is joined. A blank goes between the pieces,
// so a value that runs over several of them is found as one text.
QString joined(const QList<Printed> &printed, QString Printed::*text = &Printed::text)
{
    QStringList texts;
    for (const Printed &p : printed)
        texts << p.*text;
    return texts.join(u' ');
}

// The value whole in what the object printed, and on the PDF each of its texts whole inside its box;
// the pages otherwise whole too.
void expectWhole(const PdfPrinter::Job &job, const QString &object, const QString &value)
{
    // An ASSERT in here leaves only this function. The caller goes on, so one object's failure
    // does not keep the next one from being checked.
    const QList<Printed> printed = printedBy(job.pages, object);
    ASSERT_FALSE(printed.isEmpty()) << object.toStdString() << " printed nothing";
    // The words are read back from the PDF's bytes and not from the model, so a fault made while
    // the PDF is written shows up as a difference between the two.
    const QList<PdfWord> words = pdfWords(job.pdf);
    ASSERT_FALSE(words.isEmpty()) << "the PDF holds no text";
    for (const Printed &p : printed) {
        // What the PDF shows about the box, for a failure to say (a word run into its neighbour's).
        QStringList near;
        // A word counts as near if it touches the box widened by 2 mm on each side. The list is
        // used only in the failure message.
        for (const PdfWord &w : words)
            if (w.page == p.page && w.millimetres().intersects(p.box.adjusted(-2, -2, 2, 2)))
                near << QStringLiteral("%1 at %2, %3 mm").arg(w.text).arg(w.millimetres().x()).arg(w.millimetres().y());
        // Equality works in both directions: a word that is cut off or sticks out of the box is
        // missing from the left side, and a neighbour's word that ran into the box is too much
        // there. The comparison uses text, because in the PDF a broken word is found in two
        // pieces.
        EXPECT_EQ(pdfTextInside(words, p.page, p.box), p.text)
            << "page " << p.page + 1 << ", box at " << p.box.x() << ", " << p.box.y() << " mm; near it: " << near.join(u"; ").toStdString();
    }
    // Here whole is used, since the value holds the unbroken word. The object may print a label or
    // other rows around the value, so containing it is enough. Both sides have their white space
    // simplified, so line breaks make no difference.
    EXPECT_TRUE(joined(printed, &Printed::whole).contains(value.simplified(), Qt::CaseInsensitive)) << joined(printed).toStdString();
    QStringList faults;
    // This looks at all pages of the job and not just at the object, so a long value that pushes
    // into other text is found even where its own box is in order. The faults are turned into
    // texts so that a failure lists them.
    for (const report::LayoutFault &f : report::layoutFaults(job.pages.contents()))
        faults << f.describe();
    EXPECT_THAT(faults, ::testing::IsEmpty());
}

} // namespace

TEST_F(LongValuesTest, EachLongValuePrintsWholeInsideItsBox)
{
    // The loop does not put rows back, so what one case writes is still there for the next. Each
    // case must therefore write all the rows its own value depends on, and cannot count on the
    // demo data's original names.
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        // If the rows cannot be written or the design is not printed, the whole test ends here,
        // unlike a failure inside expectWhole(), after which the loop moves on.
        ASSERT_NO_THROW(c.rows(c.value));
        const QList<PdfPrinter::Job> jobs = print(QString::fromUtf8(c.line), QString::fromLatin1(c.design));
        ASSERT_FALSE(jobs.isEmpty()) << c.design << " was not printed";
        // Where a request prints several jobs of the design, the first one stands for them.
        expectWhole(jobs.first(), QString::fromLatin1(c.object), c.value);
    }
}

TEST_F(LongValuesTest, ABillLineOf10To12PrintsWholeInItsColumns)
{
    // The row must be changed before the request, which reads it. The totals may add other lines
    // of the bill to this one, so further down only their first digits are compared: "1,000,00" is
    // shared by every sum from 1,000,000,000,000 to 1,000,009,999,999.
    billLineOf10To12();
    const QList<PdfPrinter::Job> jobs = print(QString::fromLatin1(kBill), QStringLiteral("crBilling"));
    ASSERT_EQ(jobs.size(), 1);
    expectWhole(jobs.first(), QStringLiteral("fldHarga"), QStringLiteral("1,000,000,000,000"));
    expectWhole(jobs.first(), QStringLiteral("fldTotal"), QStringLiteral("1,000,000,000,000"));
    // The line's group and the bill come to a thirteen-digit sum.
    for (const char *total : {"fldSubtotal", "fldGrandTotal"})
        expectWhole(jobs.first(), QString::fromLatin1(total), QStringLiteral("1,000,00"));
}

// A guarantor's receipt spells its amount in words over two lines, bold and italic: every letter of
// every line is inside the box, whatever word a line ends with.
TEST_F(LongValuesTest, ALongAmountInWordsLosesNoLetterAtTheBoxsEdge)
{
    // All are whole numbers of twelve digits, which a double holds exactly. Their different words
    // make the lines end at different places in the box.
    const double amounts[] = {777777777777.0, 198765432101.0, 345678901234.0, 999999999999.0, 123456789012.0, 888888888888.0};
    for (const double amount : amounts) {
        SCOPED_TRACE(amount);
        // Only one of the two rows gets the amount and the other gets zero, so their sum is the
        // amount itself. The cast makes the bound value numeric whatever type it is sent as.
        exec("update strukpelayananpenjamin_t set totalppenjamin = case norec when '19spp1' then cast(? as numeric) else 0 end "
             "where norec in ('19spp1', '19spp2')",
             {amount});
        // print() empties the list of jobs first, so the count of one below is for this amount
        // alone.
        const QList<PdfPrinter::Job> jobs =
            print(QStringLiteral("/printvb/Piutang?cetak-kwitansiPiutang=1&no=PST-1912-0001&user=Rina Maharani&view=false"),
                  QStringLiteral("crKuitansiPiutangPenjamin"));
        ASSERT_EQ(jobs.size(), 1);
        // The amount is not spelled out by the test: the words come from the printed pages. The
        // check of both ends therefore has to show that the text is complete, from the opening
        // mark to "RUPIAH" and the closing one.
        const QString words = joined(printedBy(jobs.first().pages, QStringLiteral("RcV2")));
        EXPECT_TRUE(words.startsWith(u"# ") && words.endsWith(u"RUPIAH #")) << words.toStdString();
        // The main work is the comparison of each line with the PDF. The words were joined from
        // text, which has a blank inside a broken word where whole has none, so a word split in
        // its middle would fail here as well.
        expectWhole(jobs.first(), QStringLiteral("RcV2"), words);
    }
}

} // namespace tallyhost::test
