// Designs built of blocks and on other designs: includes with their place, overrides and omissions,
// a design that extends another, the faults each is refused for, and the cache that follows every
// file a design was made from.
#include "support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;

namespace {

// A design folder of the test's own, with its blocks/ folder.
class DesignFolder {
public:
    DesignFolder() { QDir(dir.path()).mkpath("blocks"); }

    QString write(const QString &relative, const QByteArray &json) const
    {
        const QString path = dir.filePath(relative);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(json);
        return path;
    }
    QString path(const QString &relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
};

const QByteArray kLetterhead = R"({"objects": [
  {"name": "NamaRS", "type": "field", "x": 0, "y": 0, "width": 190, "height": 7, "source": "{?ProfileNamaLengkap}",
   "font": {"size": 13, "bold": true}, "align": "center"},
  {"name": "AlamatRS", "type": "field", "x": 0, "y": 7, "width": 190, "height": 4.5, "source": "{?ProfileAlamat}", "align": "center"},
  {"name": "GarisKop", "type": "line", "x": 0, "y": 12, "x2": 190, "y2": 12}
]})";

const QByteArray kFooter = R"json({"kind": "pageFooter", "height": 6, "objects": [
  {"name": "Halaman", "type": "field", "x": 120, "y": 1, "width": 70, "height": 4, "align": "right",
   "source": "\"Halaman \" & totext(pagenumber, 0) & \" dari \" & totext(totalpagecount, 0)"}
]})json";

const ObjectDesign *objectOf(const Design &design, const QString &name)
{
    for (const SectionDesign &s : design.sections)
        for (const ObjectDesign &o : s.objects)
            if (o.name == name)
                return &o;
    return nullptr;
}

} // namespace

TEST(Composition, IncludedBlocksTakeTheirPlaceOverridesAndOmissions)
{
    DesignFolder folder;
    folder.write("blocks/letterhead.json", kLetterhead);
    folder.write("blocks/pagefooter.json", kFooter);
    const QString file = folder.write("crSurat.json", R"({
      "sections": [
        {"name": "Section1", "kind": "reportHeader", "height": 30, "objects": [
          {"include": "letterhead", "x": 5, "y": 2, "overrides": {"NamaRS": {"width": 140, "font": {"size": 12}},
                                                               "GarisKop": {"name": "GarisAtas"}},
           "omit": ["AlamatRS"]},
          {"name": "Judul", "type": "text", "x": 0, "y": 20, "width": 190, "height": 6, "text": "SURAT"}
        ]},
        {"name": "Section9", "include": "pagefooter", "height": 8, "overrides": {"Halaman": {"align": "left"}},
         "objects": [{"name": "Dicetak", "type": "text", "x": 0, "y": 1, "width": 60, "height": 4, "text": "Dicetak oleh kasir"}]}
      ]})");
    const auto design = loadDesignFile(file);
    ASSERT_EQ(design->sections.size(), 2);
    const QList<ObjectDesign> &header = design->sections.at(0).objects;
    ASSERT_EQ(header.size(), 3); // NamaRS, GarisAtas, Judul, in that order
    EXPECT_EQ(header.at(0).name, QStringLiteral("NamaRS"));
    EXPECT_EQ(header.at(0).rect, QRectF(5, 2, 140, 7));
    EXPECT_EQ(header.at(0).font.size, 12.0);
    EXPECT_TRUE(header.at(0).font.bold); // the rest of the block's font stays
    EXPECT_EQ(header.at(1).name, QStringLiteral("GarisAtas"));
    EXPECT_EQ(header.at(1).line, QLineF(5, 14, 195, 14));
    EXPECT_EQ(header.at(2).name, QStringLiteral("Judul"));
    EXPECT_EQ(objectOf(*design, "AlamatRS"), nullptr);
    // A whole section from a block: its kind and objects, the include's name and height.
    const SectionDesign &footer = design->sections.at(1);
    EXPECT_EQ(footer.name, QStringLiteral("Section9"));
    EXPECT_EQ(footer.kind, SectionKind::PageFooter);
    EXPECT_EQ(footer.height, 8.0);
    EXPECT_EQ(footer.objects.value(0).align & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // The section's own objects stand after the block's.
    ASSERT_EQ(footer.objects.size(), 2);
    EXPECT_EQ(footer.objects.at(1).name, QStringLiteral("Dicetak"));

    // The letterhead prints the profile parameters every report receives.
    Report report(design);
    report.setParameterValue("ProfileNamaLengkap", "Rumah Sakit Umum Daerah Sehat");
    report.setParameterValue("ProfileAlamat", "Jl. Merdeka 17");
    EXPECT_EQ(report.pages().pageTexts(0).value(0), QStringLiteral("Rumah Sakit Umum Daerah Sehat"));
}

TEST(Composition, ADesignExtendsAnotherAndChangesWhatItNames)
{
    DesignFolder folder;
    folder.write("blocks/letterhead.json", kLetterhead);
    folder.write("crRincian.json", R"({
      "formulas": {"judul": "\"RINCIAN\"", "catatan": "\"-\""},
      "sections": [
        {"name": "Section1", "kind": "reportHeader", "height": 30, "objects": [
          {"include": "letterhead"},
          {"name": "Text1", "type": "field", "x": 0, "y": 20, "width": 190, "height": 6, "source": "{@judul}"},
          {"name": "Text2", "type": "text", "x": 0, "y": 26, "width": 190, "height": 4, "text": "lama"}
        ]},
        {"name": "Section2", "kind": "detail", "height": 5}
      ]})");
    const QString file = folder.write("crRincianKwitansi.json", R"({
      "extends": "crRincian",
      "formulas": {"judul": "\"RINCIAN DAN KWITANSI\""},
      "overrides": {"Text2": {"text": "baru"}, "NamaRS": {"font": {"bold": false}}, "Section2": {"height": 7}},
      "omit": ["GarisKop"]})");
    const auto design = loadDesignFile(file);
    EXPECT_EQ(design->name, QStringLiteral("crRincianKwitansi"));
    EXPECT_EQ(objectOf(*design, "Text2")->text, QStringLiteral("baru"));
    EXPECT_FALSE(objectOf(*design, "NamaRS")->font.bold);
    EXPECT_EQ(objectOf(*design, "GarisKop"), nullptr);
    EXPECT_EQ(design->sections.at(1).height, 7.0);
    Report report(design);
    report.setParameterValue("ProfileNamaLengkap", "RSUD");
    report.setParameterValue("ProfileAlamat", "Jl. Merdeka 17");
    const QStringList texts = report.pages().pageTexts(0);
    EXPECT_TRUE(texts.contains("RINCIAN DAN KWITANSI"));
    EXPECT_TRUE(texts.contains("baru"));
    // The base is untouched and the formula the extension did not name is still there.
    const auto base = loadDesignFile(folder.path("crRincian.json"));
    EXPECT_EQ(objectOf(*base, "Text2")->text, QStringLiteral("lama"));
    EXPECT_TRUE(design->formulas.contains("catatan"));
}

TEST(Composition, AFaultyCompositionIsRefusedWithTheFileAndTheName)
{
    struct Case {
        const char *json;
        const char *reason;
    };
    const Case cases[] = {
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"include": "tidakada"}]}]})", "no block \"tidakada\""},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"include": "../rahasia"}]}]})", "names a block of reports/blocks"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"include": "kop", "overrides": {"Salah": {"x": 1}}}]}]})",
         "\"overrides\" names salah, which is no section or object there"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"include": "kop", "omit": "Kop1"}]}]})", "\"omit\" is a list of names"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"include": "kop", "width": 5}]}]})",
         "an include among objects takes \"x\", \"y\", \"overrides\" and \"omit\", not \"width\""},
        {R"({"sections": [{"include": "kop"}]})", "a section that includes a block names itself"},
        {R"({"extends": "crTidakAda"})", "\"extends\": no design crTidakAda"},
        {R"({"extends": "crLingkar"})", "builds on this design itself"},
        {R"({"overrides": {"A": {"x": 1}}, "sections": []})", "belong to a design that \"extends\" another"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"include": "diri"}]}]})", "block diri includes itself"},
        {R"({"sections": [{"name": "S1", "kind": "detail", "height": 5, "objects": [
             {"name": "F1", "type": "field", "width": 5, "height": 5, "source": "{@tidakada} & \"x\""}]}]})",
         "section S1, object F1: {@tidakada} names no formula or object of the design"},
    };
    DesignFolder folder;
    folder.write("blocks/kop.json", R"({"objects": [{"name": "Kop1", "type": "text", "width": 5, "height": 5}]})");
    folder.write("blocks/diri.json", R"({"objects": [{"include": "diri"}]})");
    folder.write("crLingkar.json", R"({"extends": "crRusak"})");
    for (const Case &c : cases) {
        const QString file = folder.write("crRusak.json", c.json);
        try {
            loadDesignFile(file);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const DesignError &e) {
            EXPECT_TRUE(e.reason().contains(QString::fromUtf8(c.reason))) << c.json << "\n  gave: " << e.message().toStdString();
        }
    }
}

TEST(Composition, AChangedBlockIsReadAgain)
{
    DesignFolder folder;
    folder.write("blocks/kop.json", R"({"objects": [{"name": "Kop1", "type": "text", "width": 50, "height": 5, "text": "LAMA"}]})");
    folder.write("crKop.json", R"({"sections": [{"name": "S1", "kind": "reportHeader", "height": 5, "objects": [{"include": "kop"}]}]})");
    setDesignFolders({folder.dir.path()});
    EXPECT_EQ(Report(findDesign("crKop")).pages().pageTexts(0), QStringList{"LAMA"});
    EXPECT_EQ(findDesign("crKop"), findDesign("crKop")); // kept while nothing changed
    QThread::msleep(20); // a new modification time, and a new size besides
    folder.write("blocks/kop.json", R"({"objects": [{"name": "Kop1", "type": "text", "width": 50, "height": 5, "text": "BARU SEKALI"}]})");
    EXPECT_EQ(Report(findDesign("crKop")).pages().pageTexts(0), QStringList{"BARU SEKALI"});
    setDesignFolders({});
}

TEST(Composition, ANullStandsForAKeyNotGivenButNotInWhatBuildsTheDesign)
{
    DesignFolder folder;
    folder.write("blocks/kop.json", R"({"objects": [{"name": "Kop1", "type": "text", "width": 5, "height": 5}]})");
    // A null key of a section, an object or a font reads as not given.
    EXPECT_NO_THROW(loadDesignFile(folder.write("crNull.json", R"({"sections": [{"name": "S1", "kind": "detail", "height": null,
        "objects": [{"name": "T1", "type": "text", "width": 10, "height": 5, "text": null, "font": {"size": null}}]}]})")));
    // What builds a design on others holds its keys to the letter.
    for (const char *json : {R"({"extends": null})",
                             R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"include": "kop", "x": null}]}]})",
                             R"({"sections": [{"name": "S1", "kind": "detail", "objects": [{"include": "kop", "omit": null}]}]})"})
        EXPECT_THROW(loadDesignFile(folder.write("crNull.json", json)), DesignError) << json;
}
