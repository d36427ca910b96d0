// tallyhost-render --check and --format on designs of a test's own: what passes, what fails and
// how it is named, and the one style designs are written in.
#include "platform/report/designstyle.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost;

namespace {

struct Outcome {
    int exitCode = -1;
    QString output;
};

Outcome render(const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("TALLYHOST_BUILD_DIR") + QStringLiteral("/tallyhost-render"), arguments);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

class Folder {
public:
    Folder() { QDir(dir.path()).mkpath("blocks"); }
    QString write(const QString &name, const QByteArray &json)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(json);
        return dir.filePath(name);
    }
    QTemporaryDir dir;
};

QByteArray styled(const QByteArray &json)
{
    return report::styledDesign(QJsonDocument::fromJson(json).object());
}

const QByteArray kBlock = R"J({"objects": [{"name": "NamaRS", "type": "field", "width": 190, "height": 7, "source": "{?ProfileNamaLengkap}"}]})J";
const QByteArray kDesign = R"J({"name": "crSurat", "sections": [
  {"name": "Section1", "kind": "reportHeader", "height": 20, "objects": [{"include": "kop"},
   {"name": "Judul", "type": "text", "y": 10, "width": 190, "height": 6, "text": "SURAT"}]},
  {"name": "Section2", "kind": "detail", "height": 5, "objects": [
   {"name": "Nama", "type": "field", "width": 90, "height": 5, "source": "{ado.nama}"}]}]})J";
// Amount columns in line: each heading right-aligned and ending where its figures end. The title over
// the page and a unit price printed on a second line under the service's name head no column.
const QByteArray kList = R"J({"name": "crDaftar", "sections": [
  {"name": "Section1", "kind": "pageHeader", "height": 10, "objects": [
   {"name": "Judul", "type": "text", "width": 72, "height": 5, "align": "center", "text": "BUKTI LAYANAN"},
   {"name": "KolomLayanan", "type": "text", "y": 5, "width": 40, "height": 5, "text": "Layanan"},
   {"name": "KolomJml", "type": "text", "x": 40, "y": 5, "width": 7, "height": 5, "align": "right", "text": "Jml"},
   {"name": "KolomTarif", "type": "text", "x": 48, "y": 5, "width": 23.5, "height": 5, "align": "right", "text": "Tarif"}]},
  {"name": "Section2", "kind": "detail", "height": 9, "objects": [
   {"name": "Layanan", "type": "field", "width": 40, "height": 4, "source": "{ado.layanan}"},
   {"name": "Jml", "type": "field", "x": 40, "width": 7, "height": 4, "align": "right", "source": "{ado.jml}", "numberFormat": "#,##0.##"},
   {"name": "Tarif", "type": "field", "x": 48, "width": 23.5, "height": 4, "align": "right", "source": "{ado.tarif}", "numberFormat": "#,##0"},
   {"name": "Harga", "type": "field", "x": 24, "y": 4.5, "width": 24, "height": 4, "align": "right", "source": "{ado.harga}", "numberFormat": "@ #,##0"}]}]})J";

} // namespace

TEST(DesignCheck, SoundDesignsAndBlocksPass)
{
    Folder folder;
    folder.write("blocks/kop.json", styled(kBlock));
    folder.write("crSurat.json", styled(kDesign));
    folder.write("crDaftar.json", styled(kList));
    const Outcome run = render({"--check", folder.dir.path()});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("3 design file(s) checked, 0 failed")) << run.output.toStdString();
}

TEST(DesignCheck, EachFaultFailsWithTheFileAndTheName)
{
    struct Case {
        const char *what;
        QByteArray design;
        const char *reason;
    };
    const Case cases[] = {
        {"a misspelt function", R"J({"sections": [{"name": "S1", "kind": "detail", "height": 5, "objects": [
           {"name": "F1", "type": "field", "width": 9, "height": 5, "source": "terbilng({ado.total})"}]}]})J",
         "unknown function \"terbilng\""},
        {"a misspelt formula name", R"J({"sections": [{"name": "S1", "kind": "detail", "height": 5, "objects": [
           {"name": "F1", "type": "field", "width": 9, "height": 5, "source": "{@totl}"}]}]})J",
         "{@totl} names no formula or object"},
        {"a block that is not there", R"J({"sections": [{"name": "S1", "kind": "detail", "height": 5, "objects": [{"include": "kopp"}]}]})J",
         "no block \"kopp\""},
        {"a misspelt key", R"J({"sections": [{"name": "S1", "kind": "detail", "heigth": 5}]})J", "unknown key \"heigth\""},
        {"an amount heading centred over right-aligned figures", R"J({"sections": [
           {"name": "S1", "kind": "pageHeader", "height": 5, "objects": [
            {"name": "Judul", "type": "text", "width": 190, "height": 5, "text": "DAFTAR"},
            {"name": "KolomTotal", "type": "text", "x": 150, "width": 40, "height": 5, "align": "center", "text": "Total"}]},
           {"name": "S2", "kind": "detail", "height": 5, "objects": [
            {"name": "Total", "type": "field", "x": 150, "width": 40, "height": 5, "align": "right", "source": "{ado.total}", "numberFormat": "#,##0.00"}]}]})J",
         "section S2, object Total: its heading KolomTotal (\"Total\") is not right-aligned"},
        {"an amount heading that ends past its figures", R"J({"sections": [
           {"name": "S1", "kind": "reportHeader", "height": 5, "objects": [
            {"name": "KolomJumlah", "type": "text", "x": 100, "width": 30, "height": 5, "align": "right", "text": "Jumlah"}]},
           {"name": "S2", "kind": "detail", "height": 5, "objects": [
            {"name": "Jumlah", "type": "field", "x": 100, "width": 29.6, "height": 5, "align": "right", "source": "{ado.jumlah}", "numberFormat": "#,##0"}]}]})J",
         "section S2, object Jumlah: its heading KolomJumlah (\"Jumlah\") ends at 130.00 mm, the figures at 129.60 mm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        folder.write("blocks/kop.json", styled(kBlock));
        const QString file = folder.write("crRusak.json", styled(c.design));
        const Outcome run = render({"--check", file});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains(file + ": ")) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.reason))) << run.output.toStdString();
    }
}

TEST(DesignCheck, WithRowsEveryTextMustPrintWholeAndNoneOverAnother)
{
    Folder folder;
    folder.write("blocks/kop.json", styled(kBlock));
    const QString file = folder.write("crSurat.json", styled(kDesign));
    const QString fits = folder.write("fits.json", R"J({"columns": ["nama"], "rows": [["Siti Nurhaliza"]]})J");
    Outcome run = render({"--check", file, "--rows", fits});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // A name longer than its box grows on the sheet, every letter of it printed.
    const QString longName = folder.write("long.json", R"J({"columns": ["nama"], "rows": [["Siti"],
        ["Raden Ajeng Siti Nurhaliza Kusumawardhani Puspitasari Wijayakusuma"]]})J");
    run = render({"--check", file, "--rows", longName});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // On a label, whose box has room for one line, a value too long for it even at 6 points ends in
    // "…" where it is cut: reported, on the page of its row.
    const QString label = folder.write("crLabel.json", styled(R"J({"name": "crLabel",
      "page": {"width": 60, "height": 40, "margins": {"left": 2, "top": 2, "right": 2, "bottom": 2}}, "sections": [
      {"name": "Section1", "kind": "detail", "height": 36, "objects": [
       {"name": "Nama", "type": "field", "width": 44.5, "height": 2.8, "source": "{ado.nama}", "font": {"size": 5.5}}]}]})J"));
    run = render({"--check", label, "--rows", longName});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(label + ": page 2: Nama ends in \"\u2026\": ")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(" of its 66 characters are left out, its box cannot hold them")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("1 design file(s) checked, 1 failed")) << run.output.toStdString();
}

TEST(DesignCheck, FormatWritesTheStyleThatCheckWants)
{
    Folder folder;
    folder.write("blocks/kop.json", kBlock);
    const QString file = folder.write("crSurat.json", kDesign);
    Outcome run = render({"--check", folder.dir.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("crSurat.json: not written in the design style")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("kop.json: not written in the design style")) << run.output.toStdString();
    run = render({"--format", folder.dir.path()});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    run = render({"--check", folder.dir.path()});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The style: one section per line up to its objects, one object per line, keys in their order.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral(R"J({
  "name": "crSurat",
  "sections": [
    {"name": "Section1", "kind": "reportHeader", "height": 20, "objects": [
      {"include": "kop"},
      {"name": "Judul", "type": "text", "y": 10, "width": 190, "height": 6, "text": "SURAT"}
    ]},
    {"name": "Section2", "kind": "detail", "height": 5, "objects": [
      {"name": "Nama", "type": "field", "width": 90, "height": 5, "source": "{ado.nama}"}
    ]}
  ]
}
)J"));
}
