// The document table: what its check refuses when a module is built, and what the template does with
// an entry of each kind, its policies and its parameters. Documents of the tests read rows the query
// makes itself, so no table of the schema is needed.
#include "printenvironment.h"

#include "platform/apperror.h"
#include "printing/documents.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::test;
using namespace tallyhost::doc;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QString kKey = QStringLiteral("Uji");
const QString kPrinter = QStringLiteral("Printer-Uji");

// Two rows: the first argument's text and "dua"; none when the argument is "kosong".
constexpr auto kRowsSql = R"sql(
    select t.baris
    from (select cast(? as text) as teks) a
    cross join lateral (values (a.teks), ('dua')) as t(baris)
    where a.teks <> 'kosong'
)sql";

Document testReport(const char *function, const char *selector)
{
    return {.function = function,
            .args = {"teks", "view"},
            .selectors = {{.text = selector, .status = "Cetak", .calls = {"p1, p2"}}},
            .window = {.name = "frmUji", .printerKey = kKey},
            .design = "ttDocument",
            .query = {kRowsSql, {"teks"}}};
}

QByteArray reply(const QString &json)
{
    return kBom + json.toUtf8();
}

class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
        report::setDesignFolders({qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/printing/designs")});
        PrintEnvironment::setPrinterKey(kKey, kPrinter);
        report::setStrictMode(true);
    }
    void TearDown() override { report::setStrictMode(false); }

    static QByteArray send(const Module &module, const QString &query)
    {
        const QByteArray bytes = module.dispatch(query);
        settle();
        return bytes;
    }

    PrintEnvironment env;
};

} // namespace

TEST(DocumentTable, AModuleWithAFaultRefusesToBuildAndNamesIt)
{
    struct Case {
        const char *name;
        std::function<void(QList<Document> &, QList<Route> &)> spoil;
        const char *fault;
    };
    const Case cases[] = {
        {"a notation with an argument too few", [](auto &d, auto &) { d[0].selectors[0].calls = {"p1"}; },
         "\"p1\" gives 1 argument(s), the document takes 2"},
        {"an index past the arguments", [](auto &d, auto &) { d[0].selectors[0].calls = {"p1, p2, p3"}; },
         "gives 3 argument(s)"},
        {"the copy count where the document has a text", [](auto &d, auto &) { d[0].selectors[0].calls = {"copy, p2"}; },
         "argument 1 (teks) is given the copy count"},
        {"a bad notation", [](auto &d, auto &) { d[0].selectors[0].calls = {"p1, q2"}; }, "bad notation"},
        {"a bind naming no argument", [](auto &d, auto &) { d[0].query.binds = {"text"}; }, "binds \"text\""},
        {"a parameter reading no argument", [](auto &d, auto &) { d[0].params = {{"x", upperArg("petugas")}}; },
         "parameter x reads \"petugas\""},
        {"a query chosen by no argument", [](auto &d, auto &) { d[0].queryByArgument = {"jenis", {}}; }, "chosen by \"jenis\""},
        {"a selector given twice", [](auto &d, auto &) { d[1].selectors[0].text = "uji-satu"; }, "selector \"uji-satu\""},
        {"a function given twice", [](auto &d, auto &) { d[1].function = d[0].function; }, "is given twice"},
        {"a report without a design", [](auto &d, auto &) { d[0].design.clear(); }, "names its design"},
        {"a raw job without its bytes", [](auto &d, auto &) { d[0].kind = Kind::RawJob; }, "gives its bytes"},
        {"a raw job with its bytes and its rows' jobs",
         [](auto &d, auto &) {
             d[0].kind = Kind::RawJob;
             d[0].raw = [](PrintCall &) { return QByteArray("^XA^XZ"); };
             d[0].rawRows.job = [](const RowSet &, int) { return QByteArray("^XA^XZ"); };
         },
         "one of them"},
        {"a raw job by rows without a query",
         [](auto &d, auto &) {
             d[0].kind = Kind::RawJob;
             d[0].query = {};
             d[0].rawRows.job = [](const RowSet &, int) { return QByteArray("^XA^XZ"); };
         },
         "needs a query"},
        {"one window, two captions", [](auto &d, auto &) { d[1].window.caption = "Velmora"; }, "window frmUji differs"},
        {"failing without rows without a reason", [](auto &d, auto &) { d[0].withoutRows = {WithoutRows::Fail}; }, "says why"},
        {"a route to a document the table lacks",
         [](auto &, auto &r) { r = {{.selector = {.text = "uji-rute", .status = "Cetak", .calls = {"p1, p2"}}, .documents = {"frmLain.Cetak"}}}; },
         "calls frmLain.Cetak"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Document> documents = {testReport("frmUji.Satu", "uji-satu"), testReport("frmUji.Dua", "uji-dua")};
        QList<Route> routes;
        EXPECT_NO_THROW(Module({.name = "uji"}, documents, routes));
        c.spoil(documents, routes);
        try {
            Module({.name = "uji"}, documents, routes);
            ADD_FAILURE() << "the table was taken";
        } catch (const TableError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.fault))) << e.what();
        }
    }
}

TEST_F(DocumentsTest, AReportEntryHandsItsRowsAndParametersToTheDesignOnce)
{
    Document d = testReport("frmUji.Cetak", "uji");
    d.params = {{"judul", upperArg("teks")},
                {"petugas", Value([](const PrintCall &c) { return QVariant(c.rows().rowCount()); }, {})}};
    const Module module({.name = "uji", .dispatcher = {"\\printvb\\uji"}}, {d});
    EXPECT_EQ(send(module, QStringLiteral("uji=&a=satu&b=false")), reply(R"({"Status":"Cetak"})"));
    ASSERT_EQ(env.printer().jobs().size(), 1);
    EXPECT_EQ(env.printer().lastJob().printerName, kPrinter);
    // A parameter the entry does not give ({?lain}) reads as null: nothing, and no miss in strict mode.
    EXPECT_EQ(env.printer().lastJob().texts(), (QStringList{"Judul: SATU", "Petugas: 2/", "satu", "dua"}));
}

TEST_F(DocumentsTest, WhatAPrintDoesWithoutRowsAndWithANullItNeeds)
{
    struct Case {
        const char *name;
        WithoutRows withoutRows;
        QStringList required;
        const char *teks;
        QByteArray reply;
        bool prints;
    };
    const Case cases[] = {
        {"no rows, printed", {}, {}, "kosong", reply(R"({"Status":"Cetak"})"), true},
        {"no rows, the print ends quietly", {WithoutRows::End}, {}, "kosong", reply(R"({"Status":"Cetak"})"), false},
        {"no rows, the print fails", {WithoutRows::Fail, "nothing to print"}, {}, "kosong",
         reply(R"({"Status":"Cetak","Error":"nothing to print"})"), false},
        {"a required column present", {}, {"baris"}, "satu", reply(R"({"Status":"Cetak"})"), true},
        {"a required column the rows lack", {}, {"nama"}, "satu", reply(R"({"Status":"Cetak","Error":"Item cannot be found in the collection: nama"})"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.printer().clear();
        Document d = testReport("frmUji.Cetak", "uji");
        d.withoutRows = c.withoutRows;
        d.required = c.required;
        const Module module({.name = "uji"}, {d});
        const QByteArray bytes = send(module, QStringLiteral("uji=&a=%1&b=false").arg(QLatin1String(c.teks)));
        EXPECT_EQ(bytes, c.reply);
        EXPECT_EQ(env.printer().hasJobs(), c.prints);
        EXPECT_TRUE(printWindows().isEmpty());
    }
}

TEST_F(DocumentsTest, ANullInARequiredColumnEndsThePrintWithItsError)
{
    Document d = testReport("frmUji.Cetak", "uji");
    d.query = {QStringLiteral("select cast(null as text) as baris where ? <> ''"), {"teks"}};
    d.required = {"baris"};
    d.nullError = {AppError::InvalidArgument, QStringLiteral("the test's %1 has no value")};
    const Module module({.name = "uji"}, {d});
    EXPECT_EQ(send(module, QStringLiteral("uji=&a=satu&b=false")), reply(R"({"Status":"Cetak","Error":"the test's baris has no value"})"));
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(DocumentsTest, AQueryChosenByAnArgumentAndALookupsParameters)
{
    Document d = testReport("frmUji.Cetak", "uji");
    d.args = {"teks", "jenis", "view"};
    d.selectors[0].calls = {"p1 to p3"};
    d.queryByArgument = {"jenis", {{"LAIN", {QStringLiteral("select 'lain ' || cast(? as text) as baris"), {"teks"}}}}};
    d.lookups = {{{QStringLiteral("select upper(cast(? as text)) as judul, cast(null as text) as petugas"), {"jenis"}}}};
    const Module module({.name = "uji"}, {d});
    for (const auto &[jenis, lines] : {std::pair{"LAIN", QStringList{"Judul: LAIN", "Petugas: /", "lain satu"}},
                                       std::pair{"lain", QStringList{"Judul: LAIN", "Petugas: /", "satu", "dua"}}}) {
        SCOPED_TRACE(jenis);
        env.printer().clear();
        EXPECT_EQ(send(module, QStringLiteral("uji=&a=satu&b=%1&c=false").arg(QLatin1String(jenis))), reply(R"({"Status":"Cetak"})"));
        ASSERT_TRUE(env.printer().hasJobs());
        EXPECT_EQ(env.printer().lastJob().texts(), lines);
    }
    // A lookup that must find its row fails the print without one.
    d.lookups = {{{QStringLiteral("select 1 as judul where cast(? as text) = 'ada'"), {"jenis"}}, "no such kind"}};
    const Module strict({.name = "uji"}, {d});
    env.printer().clear();
    EXPECT_EQ(send(strict, QStringLiteral("uji=&a=satu&b=LAIN&c=false")), reply(R"({"Status":"Cetak","Error":"no such kind"})"));
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(DocumentsTest, ErrorPoliciesAndCodeThatReadsAnArgumentTheDocumentLacks)
{
    Document d = testReport("frmUji.Cetak", "uji");
    // The document's code asks for an argument by a name the entry does not give: an error, never "".
    d.after = [](PrintCall &c) { c.setParam(QStringLiteral("judul"), c.arg(QStringLiteral("judl"))); };
    const QByteArray failed = reply(R"({"Status":"Cetak","Error":"frmUji.Cetak has no argument named judl"})");
    for (OnError policy : {OnError::PassOn, OnError::EndSilently, OnError::ShowBox}) {
        env.boxes.clear();
        d.onError = policy;
        const Module module({.name = "uji"}, {d});
        EXPECT_EQ(send(module, QStringLiteral("uji=&a=satu&b=false")), failed);
        EXPECT_FALSE(env.printer().hasJobs());
        EXPECT_TRUE(printWindows().isEmpty());
        ASSERT_EQ(env.boxes.size(), policy == OnError::ShowBox ? 1 : 0);
        if (policy == OnError::ShowBox) {
            EXPECT_EQ(env.boxes.first().text, QStringLiteral("5 frmUji.Cetak has no argument named judl"));
        }
    }
    // Code that ends the print: nothing printed, nothing said.
    d.after = [](PrintCall &c) { c.end(); };
    const Module ending({.name = "uji"}, {d});
    EXPECT_EQ(send(ending, QStringLiteral("uji=&a=satu&b=false")), reply(R"({"Status":"Cetak"})"));
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(DocumentsTest, ARawJobSendsItsBytesToTheKeysPrinter)
{
    Document d{.function = "frmUji.Label",
               .args = {"teks", copies("jumlah")},
               .selectors = {{.text = "uji-label", .status = "Cetak", .calls = {"p1, copy"}}},
               .window = {.printerKey = kKey},
               .kind = Kind::RawJob,
               .query = {kRowsSql, {"teks"}},
               .raw = [](PrintCall &c) {
                   QByteArray zpl = "^XA";
                   for (int i = 0; i < c.copies(); ++i)
                       zpl += "^FD" + zplValue(c.first(QStringLiteral("baris")).toString()) + "^FS";
                   return zpl + "^XZ";
               }};
    const Module module({.name = "uji"}, {d});
    EXPECT_EQ(send(module, QStringLiteral("uji-label=2&a=satu")), reply(R"({"Status":"Cetak"})"));
    ASSERT_EQ(env.printer().jobs().size(), 1);
    EXPECT_TRUE(env.printer().lastJob().raw);
    EXPECT_EQ(env.printer().lastJob().printerName, kPrinter);
    EXPECT_EQ(env.printer().lastJob().bytes, QByteArray("^XA^FDsatu^FS^FDsatu^FS^XZ"));

    // A value holding the language's command characters cannot add a command.
    env.printer().clear();
    EXPECT_EQ(send(module, QStringLiteral("uji-label=1&a=A^XZ~JA")), reply(R"({"Status":"Cetak"})"));
    EXPECT_EQ(env.printer().lastJob().bytes, QByteArray("^XA^FDA XZ JA^FS^XZ"));

    env.printer().clear();
    PrintEnvironment::setPrinterKey(kKey, QString());
    EXPECT_EQ(send(module, QStringLiteral("uji-label=1&a=satu")),
              reply(R"({"Status":"Cetak","Error":"no printer is configured for key \"Uji\" in Setting.ini, section [Printer]"})"));
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(DocumentsTest, AFileExportIsWrittenWholeInsideTheDriveRootOrNotAtAll)
{
    struct Case {
        const char *name;
        const char *folder;
        const char *file;
        bool written;
    };
    const Case cases[] = {
        {"a file in a folder of the drive root", "ekspor", "SimakBMN20261219.txt", true},
        {"a name with a path in it", "ekspor", "../luar.txt", false},
        {"a hidden name", "ekspor", ".txt", false},
        {"a folder outside the drive root", "../luar", "berkas.txt", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Document d{.function = "frmUji.Ekspor",
                   .args = {"teks"},
                   .selectors = {{.text = "uji-ekspor", .status = "Ekspor", .calls = {"p1"}}},
                   .kind = Kind::FileExport,
                   .query = {kRowsSql, {"teks"}},
                   .file = [&c](PrintCall &call) {
                       QByteArray bytes;
                       for (int row = 0; row < call.rows().rowCount(); ++row)
                           bytes += call.rows().at(row, 0).toString().toUtf8() + "\r\n";
                       return ExportFile{QString::fromUtf8(c.folder), QString::fromUtf8(c.file), bytes};
                   }};
        const Module module({.name = "uji"}, {d});
        const QByteArray bytes = send(module, QStringLiteral("uji-ekspor=&a=satu"));
        const QString written = QDir(env.folder()).filePath(QStringLiteral("ekspor/SimakBMN20261219.txt"));
        if (c.written) {
            EXPECT_EQ(bytes, reply(R"({"Status":"Ekspor"})"));
            EXPECT_EQ(readFile(written), QByteArray("satu\r\ndua\r\n"));
        } else {
            EXPECT_TRUE(bytes.startsWith(reply(R"({"Status":"Ekspor","Error":")"))) << bytes.constData();
            EXPECT_FALSE(QFile::exists(QDir(env.folder()).filePath(QStringLiteral("../luar.txt"))));
            EXPECT_FALSE(QFile::exists(QDir(env.folder()).filePath(QStringLiteral("../luar/berkas.txt"))));
        }
        QFile::remove(written);
    }
}

TEST_F(DocumentsTest, APendingDocumentAndARouteThatChooses)
{
    Document pendingOne = pending("frmNanti.Cetak", {.text = "uji-nanti", .status = "Nanti", .by = "n@lumen", .calls = {"p0 to p2"}});
    Document a = testReport("frmUji.A", "uji-a"), b = testReport("frmUji.B", "uji-b");
    const Module module({.name = "uji"}, {pendingOne, a, b},
                        {{.selector = {.text = "uji-pilih", .status = "Pilih", .calls = {"p1, p2"}},
                          .documents = {"frmUji.A", "frmUji.B"},
                          .choose = [](const dispatch::DispatchQuery &q) -> std::optional<int> {
                              if (!q.hasValue(3))
                                  return std::nullopt;
                              return q.value(3) == QLatin1String("b") ? 1 : 0;
                          }}});
    EXPECT_EQ(send(module, QStringLiteral("uji-nanti=0&a=1&b=2")),
              reply(R"({"Status":"Nanti","by":"n@lumen","Error":"the document frmNanti.Cetak is not available yet"})"));
    EXPECT_EQ(send(module, QStringLiteral("uji-pilih=&a=satu&b=false&c=b")), reply(R"({"Status":"Pilih"})"));
    EXPECT_EQ(env.printer().jobs().size(), 1);
    // No choice: no reply at all.
    EXPECT_EQ(send(module, QStringLiteral("uji-pilih=&a=satu&b=false")), QByteArray());
    EXPECT_EQ(module.documentOf(QStringLiteral("uji-pilih")), module.document(QStringLiteral("frmUji.A")));
    EXPECT_EQ(module.printerKeys(), QStringList{kKey});
}
