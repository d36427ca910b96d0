// The form descriptions: every built-in one reads, names a design that holds what the description
// writes by fixed name, and reaches the window of a dispatcher row; a bad description is refused with
// its place and reason.

#include "medrectest.h"

#include "medical_records/descriptionformat.h"
#include "medical_records/formcatalogue.h"
#include "medical_records/formprint.h"
#include "medical_records/frmrekammediselektronik.h"
#include "platform/report/design.h"

namespace tallyhost::test {

using namespace medical_records;

namespace {

// Collects object names in lower case, so callers must lower the name they look up. Without a
// section it takes the whole design; section names match in any case. An unknown section gives an
// empty set, which the routing check below relies on.
QSet<QString> objectsOf(const report::Design &design, const QString &section = QString())
{
    QSet<QString> names;
    for (const report::SectionDesign &s : design.sections)
        if (section.isEmpty() || s.name.compare(section, Qt::CaseInsensitive) == 0)
            for (const report::ObjectDesign &o : s.objects)
                names.insert(o.name.toLower());
    return names;
}

// The objects a description names without a row: header texts and fields, overflow lists, pictures,
// the row writes, and each fixed name or single field id of its field rules.
QStringList namedObjects(const FormDescription &d, const report::Design &design)
{
    QStringList names = headerTextObjects(d.header);
    // A header field is written to the object named "fld" plus its column, so the column nocm
    // needs an object fldnocm.
    for (const QString &column : d.header.fields)
        names << QStringLiteral("fld") + column;
    // A description without a form section falls back to the design's first one, so the design
    // must have at least one section.
    names << overflowObject(d.formSection.isEmpty() ? design.sections.first().name : d.formSection);
    for (const RouteEntry &entry : d.routing)
        names << overflowObject(entry.section);
    for (const DesignPicture &p : d.pictures)
        names << p.object;
    for (const auto &[object, column] : d.values.rowWrites)
        names << object;
    return names;
}

TEST(Descriptions, EveryBuiltInFormReadsAndItsDesignHoldsWhatItNames)
{
    // Takes the forms from the catalogue itself, so a new description is checked without being
    // listed here; only the number below has to follow.
    const QList<const FormDescription *> forms = FormCatalogue::instance().all();
    EXPECT_EQ(forms.size(), 86);
    // The designs are read from the source tree, so TALLYHOST_SOURCE_DIR must be set. When it is
    // not, the path shrinks to "/reports".
    report::setDesignFolders({qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports")});
    for (const FormDescription *d : forms) {
        SCOPED_TRACE(d->fileName.toStdString());
        std::shared_ptr<const report::Design> design;
        // findDesign throws for a design it cannot give. The assertion stops the test there, since
        // the lines below dereference the pointer.
        ASSERT_NO_THROW(design = report::findDesign(d->design));
        const QSet<QString> objects = objectsOf(*design);
        for (const QString &name : namedObjects(*d, *design))
            EXPECT_TRUE(objects.contains(name.toLower())) << d->design.toStdString() << " lacks " << name.toStdString();
        // Stricter than the check of all names above: the picture's object must be in the section
        // the description gives, and the same name in another section does not count.
        for (const DesignPicture &p : d->pictures)
            EXPECT_TRUE(objectsOf(*design, p.section).contains(p.object.toLower())) << p.object.toStdString() << " not in " << p.section.toStdString();
        // A section that exists but holds no objects fails as well as one that is missing.
        for (const RouteEntry &entry : d->routing)
            EXPECT_FALSE(objectsOf(*design, entry.section).isEmpty()) << "no section " << entry.section.toStdString();
        // Documents are looked up by window name plus ".Cetak", so renaming a window in a
        // description also needs the change in the module.
        EXPECT_NE(frmRekamMedisElektronik::module().document(d->window + QStringLiteral(".Cetak")), nullptr)
            << "no dispatcher row reaches " << d->window.toStdString();
    }
    // The folder list is shared beyond this test, so it is emptied again for the tests that
    // follow.
    report::setDesignFolders({});
}

TEST(Descriptions, TheModuleHasOneEntryPerWindowAndNoneIsWaiting)
{
    const doc::Module &module = frmRekamMedisElektronik::module();
    int printing = 0, waiting = 0;
    // Picks which counter to raise: a document of kind Pending counts as waiting, any other kind
    // as printing.
    for (const doc::Document &d : module.documents())
        (d.kind == doc::Kind::Pending ? waiting : printing) += 1;
    // The numbers are fixed on purpose: adding or removing a document or a selector must be
    // followed here. There are more rows than documents because two selectors may share one, as
    // the pair checked below does.
    EXPECT_EQ(printing, 96);
    EXPECT_EQ(waiting, 0);
    EXPECT_EQ(module.documentOf(QStringLiteral("cetak-asesmen-awal-medis-rawat-jalan-jiwa")),
              module.documentOf(QStringLiteral("cetak-emr-asesmen-awal-medis-rawat-jalan-jiwa")));
    EXPECT_EQ(module.dispatcher().rows().size(), 104);
}

// Compares the keys the format knows with the written guide. A key counts as described only
// between backticks or double quotes, so `window` or "window" passes while the bare word in a
// sentence does not.
TEST(Descriptions, EveryKeyOfTheFormatIsDescribed)
{
    QFile doc(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/docs/medical-record-forms.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(doc.readAll());
    for (const QString &key : format::allKeys())
        EXPECT_TRUE(text.contains(QLatin1Char('`') + key + QLatin1Char('`')) || text.contains(QLatin1Char('"') + key + QLatin1Char('"')))
            << key.toStdString() << " is not described in docs/medical-record-forms.md";
}

// Every case is the same small description with one thing spoiled, so the refusal can be tied to
// that one fault. A new case should keep to this, or another rule may refuse it first.
TEST(Descriptions, ABadDescriptionIsRefusedWithItsPlace)
{
    struct Case {
        const char *json;
        // A part the error must contain, not its whole text.
        const char *message;
    };
    // The cases cover unknown keys, values of the wrong type, options that need another one, and
    // names or patterns with characters that are not accepted. In the skip case the range [9, 2]
    // is refused because 9 is above 2.
    const Case cases[] = {
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient"}, "colour": 1})", "unknown key \"colour\""},
        {R"({"window": "frmX", "design": "crX", "forms": [], "header": {"kind": "patient"}})", "forms: a list of one or more form ids"},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient", "joins": ["lastRoom"]}})",
         "join \"lastRoom\" needs a registration"},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "visit"}})", "the visit kind needs the arguments"},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient"}, "types": {"checkbox": ["ticks"]}})",
         "unknown write \"ticks\""},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient"}, "types": {"captions": "cap-{id}"}})",
         "object name \"cap-{id}\""},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient"}, "types": {"captions": true}})",
         "\"captions\" must be a text"},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient"}, "skip": [[9, 2]]})",
         "a range's first number is above its last"},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient"}, "signers": [{"routed": true}]})",
         "a routed signer needs a routing"},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient"},
             "fieldRules": [{"ids": [1], "writes": [{"object": "x; drop", "value": true}]}]})", "object name \"x; drop\""},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient"},
             "pictures": [{"section": "S", "object": "p", "file": "../etc/passwd"}]})", "a picture file is a signature picture name"},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient", "birthDate": "DD'); drop table x; --"}})",
         "\"birthDate\" is a date pattern"},
        // A description gives a key with its value or leaves it out: a null is no value.
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient"}, "caption": null})",
         "\"caption\" must be a text"},
        {R"({"window": "frmX", "design": "crX", "forms": [1], "header": {"kind": "patient", "diagnoses": null}})",
         "header: \"diagnoses\" must be true or false"},
    };
    for (const Case &c : cases) {
        try {
            parseDescription(QByteArray(c.json), QStringLiteral("bad.json"));
            // Reached only if the parser accepts the description; recording a failure instead of
            // asserting lets the remaining cases run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const DescriptionError &e) {
            // The name handed to the parser must lead the message, so that a reader knows which of
            // many description files to open.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("bad.json: "))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.message().toStdString();
        }
    }
}

} // namespace

} // namespace tallyhost::test
