// The rule kinds of the form descriptions beyond the template's, each printed on a test design of
// its own (tests/fixtures/reports/emrRuleKinds.json): the routing's others and its sections' own
// type rules, a field rule's section, tolerant date-time cuts, split date-times, a fixed tick, an
// employee's column, licence objects, today's date and the text sets, the printer list's own key.

#include "medrectest.h"
#include "printdays.h"

#include "core/koneksi.h"
#include "medical_records/formcatalogue.h"
#include "platform/report/report.h"

#include <QComboBox>
#include <gmock/gmock.h>
#include <QDate>
#include <QFileInfo>

namespace tallyhost::test {

using namespace medical_records;

namespace {

const QVariant kNull;

// The tests here share one path: form() parses a description, fillForm() stores field rows for a
// patient and returns the record number, print() takes both numbers, and shown() reads back what a
// named object displays. shown() returns an optional, so std::nullopt is the expected value
// wherever a rule must leave an object without text.
class RuleKinds : public MedicalRecordsTest {
protected:
    // Takes the rules as a JSON object and adds the design's name, so that a test states just the
    // rules it is about. A description that breaks the rules throws DescriptionError out of here,
    // which the tests of refused input rely on.
    FormDescription form(const QString &json)
    {
        // Trimming puts the opening brace at index 0, so the insertion at index 1 lands directly
        // behind it: {"skip": []} becomes {"design": "emrRuleKinds", "skip": []}. The inserted
        // text ends in a comma, so the object passed in must hold at least one key; an empty {}
        // would turn into invalid JSON.
        QString text = json.trimmed();
        text.insert(1, QStringLiteral("\"design\": \"emrRuleKinds\", "));
        return description(text);
    }
};

TEST_F(RuleKinds, TheRoutingsOthersTakeEveryOtherFieldAndAnEntryKeepsItsOwnTypeRules)
{
    // The inner pair in "ids" is an inclusive range, so 149302 belongs to Section1 without being
    // named. The form's datetime rule has two writes, the date under the field's own name and the
    // time under that name with a 1 added; the first routing entry replaces it with the date
    // alone.
    const FormDescription d = form(QStringLiteral(R"({"skip": [],
        "types": {"datetime": [{"date": "dd-MM-yyyy"}, {"object": "{name}1", "time": "HH:mm:ss"}]},
        "routing": [{"ids": [[149301, 149303]], "section": "Section1", "types": {"datetime": [{"date": "dd-MM-yyyy"}]}},
                    {"others": true, "section": "Section2"}]})"));
    const QString at = QStringLiteral("2024-03-05 14:07:33");
    // 149302 lies inside the range and 149304 just behind it, while 15247 is far below it, so the
    // others are proved to take ids on both sides of the range.
    const QString emr = fillForm(QStringLiteral("14000001"), {
        {149301, "datetime", at}, {149302, "textarea", "di Section2 saja"}, {149304, "datetime", at},
        {149303, "textarea", "di Section1"}, {15247, "textarea", "juga dirutekan"}});
    EXPECT_EQ(print(d, {QStringLiteral("14000001"), emr}), R"x({"Status":"ok"})x");
    printing::PrintWindow *w = window();
    EXPECT_EQ(shown(w, QStringLiteral("txt149301")), QStringLiteral("05-03-2024")) << "its entry's rule: the date alone";
    // 149304 falls to the others and goes through both writes of the form's rule: 2024-03-05
    // 14:07:33 becomes 05-03-2024 in txt149304 and 14:07:33 in txt1493041.
    EXPECT_EQ(shown(w, QStringLiteral("txt149304")), QStringLiteral("05-03-2024"));
    EXPECT_EQ(shown(w, QStringLiteral("txt1493041")), QStringLiteral("14:07:33")) << "the others keep the form's rule";
    EXPECT_EQ(shown(w, QStringLiteral("txt149302")), std::nullopt) << "a field of Section1 whose object is in Section2";
    EXPECT_EQ(shown(w, QStringLiteral("txt149303")), QStringLiteral("di Section1"));
    // The routed section decides where a field may write. A text whose object is not in that
    // section goes to that section's overflow, labelled with its id, so 149302 turns up under
    // Section1 although its object stands in Section2.
    EXPECT_EQ(shown(w, QStringLiteral("txtOverflowSection1")), QStringLiteral("Isian 149302: di Section2 saja"));
    EXPECT_EQ(shown(w, QStringLiteral("txtOverflowSection2")), QStringLiteral("Isian 15247: juga dirutekan"));
    EXPECT_EQ(sectionOf(w, QStringLiteral("txt1493041")), QStringLiteral("Section2"));
}

TEST_F(RuleKinds, ARoutingOfTheOthersIsItsLastEntryAndNamesNoIds)
{
    // The first text puts an entry behind the others, the second gives the others a list of ids;
    // each breaks one half of the rule alone.
    for (const char *routing : {R"([{"others": true, "section": "Section2"}, {"ids": [1], "section": "Section1"}])",
                                R"([{"others": true, "ids": [1], "section": "Section2"}])"}) {
        // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must
        // point to the routing entry at fault. ADD_FAILURE does not leave the function, so a
        // wrongly accepted first text still lets the second one run.
        try {
            form(QStringLiteral(R"({"routing": %1})").arg(QLatin1String(routing)));
            ADD_FAILURE() << "accepted " << routing;
        } catch (const DescriptionError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("routing[")) ) << e.message().toStdString();
        }
    }
}

TEST_F(RuleKinds, AFieldRulesSectionHoldsItsObjectsAndItsOverflow)
{
    // Neither rule names a type, so the same plain "value" write serves a checkbox and a combobox.
    // For the combobox that means the stored text with its id in front, 7~Label, where a "label"
    // write would be the one to drop the id.
    const FormDescription d = form(QStringLiteral(R"({"fieldRules": [
        {"ids": [149305], "section": "Section3", "writes": ["value"]},
        {"ids": [149306], "section": "Section3", "writes": ["value"]}]})"));
    const QString emr = fillForm(QStringLiteral("14000001"), {{149305, "checkbox", "1"}, {149306, "combobox", "7~Label"}});
    print(d, {QStringLiteral("14000001"), emr});
    EXPECT_EQ(shown(QStringLiteral("txt149305")), QStringLiteral("1")) << "as stored, whatever the type";
    EXPECT_EQ(shown(QStringLiteral("txt149306")), std::nullopt) << "its object stands in Section1";
    EXPECT_EQ(shown(QStringLiteral("txtOverflowSection3")), QStringLiteral("Isian 149306: 7~Label"));
}

TEST_F(RuleKinds, DateTimeCutsReadTheMinuteTolerantly)
{
    struct Case {
        const char *value;
        int chars;
        const char *shows;
    };
    // The full value has 19 characters. Cut at 17 it ends as "2024-03-05 14:07:", cut at 16 as
    // "2024-03-05 14:07", and both must give the same minute. The shorter values are not long
    // enough to be cut at 17; a date alone reads as midnight.
    const Case cases[] = {
        {"2024-03-05 14:07:33", 17, "05-03-2024 14:07"}, // the cut ends in the minutes' separator
        {"2024-03-05 14:07:33", 16, "05-03-2024 14:07"},
        {"2024-03-05 14:07", 17, "05-03-2024 14:07"},
        {"2024-03-05", 17, "05-03-2024 00:00"},
        {"kemarin sore", 17, "kemarin sore"},             // no date and time: as it stands
    };
    for (const Case &c : cases) {
        // The cut is part of the description, not of the stored value, so the form is parsed anew
        // for each case.
        const FormDescription d = form(QStringLiteral(R"({"types": {"datetime": [{"dateTime": "dd-MM-yyyy HH:mm", "chars": %1}]}})").arg(c.chars));
        const QString emr = fillForm(QStringLiteral("14000001"), {{149301, "datetime", QLatin1String(c.value)}});
        print(d, {QStringLiteral("14000001"), emr});
        EXPECT_EQ(shown(QStringLiteral("txt149301")), QLatin1String(c.shows)) << c.value << " cut at " << c.chars;
    }
}

TEST_F(RuleKinds, ASplitDateTimeWritesItsPartsAndNoneWithoutADate)
{
    // Eight writes share one field, and each is marked as a part: it is filled if the value holds
    // what its format asks for and otherwise left empty. Six of them take the date and two,
    // {name}jam and {name}1, take the time.
    const FormDescription d = form(QStringLiteral(R"({"fieldRules": [{"ids": [149310], "type": "datetime", "writes": [
        {"object": "{name}hari", "date": "dddd", "part": true}, {"object": "{name}tanggal", "date": "dd/MM", "part": true},
        {"object": "{name}tahun", "date": "yyyy", "part": true}, {"object": "{name}jam", "time": "HH:mm:ss", "part": true},
        {"object": "{name}1", "time": "HH:mm", "part": true}, {"object": "{name}tgl", "date": "dd", "part": true},
        {"object": "{name}bln", "date": "MM", "part": true}, {"object": "{name}thn", "date": "yyyy", "part": true}]}]})"));
    struct Case {
        const char *value;
        // The member "one" is the object whose suffix is the digit 1, txt1493101; the others carry
        // the name of their suffix.
        std::optional<QString> hari, tanggal, tahun, jam, one, tgl, bln;
    };
    // The weekdays are expected in Indonesian, whatever language the machine is set to. 23:59:59
    // must show as 23:59 in the shorter time, cut and not rounded into the next day. The last
    // value has a date and no time, so its date parts fill while both time parts stay empty.
    const Case cases[] = {
        {"2024-03-15 08:30:00", QStringLiteral("Jumat"), QStringLiteral("15/03"), QStringLiteral("2024"), QStringLiteral("08:30:00"),
         QStringLiteral("08:30"), QStringLiteral("15"), QStringLiteral("03")},
        {"2024-03-17 23:59:59", QStringLiteral("Minggu"), QStringLiteral("17/03"), QStringLiteral("2024"), QStringLiteral("23:59:59"),
         QStringLiteral("23:59"), QStringLiteral("17"), QStringLiteral("03")},
        {"2024-03-18", QStringLiteral("Senin"), QStringLiteral("18/03"), QStringLiteral("2024"), std::nullopt, std::nullopt,
         QStringLiteral("18"), QStringLiteral("03")},
    };
    for (const Case &c : cases) {
        const QString emr = fillForm(QStringLiteral("14000001"), {{149310, "datetime", QLatin1String(c.value)}});
        EXPECT_EQ(print(d, {QStringLiteral("14000001"), emr}), R"x({"Status":"ok"})x") << c.value;
        // A case without a time leaves two parts empty, jam and 1, and they are reported together
        // in one log entry: the field and 1 more. The print itself still answers ok.
        if (!c.jam) {
            EXPECT_TRUE(logged(QStringLiteral("a split date and time that holds none (field 149310 and 1 more)"))) << c.value;
        }
        EXPECT_EQ(shown(QStringLiteral("txt149310hari")), c.hari) << c.value;
        EXPECT_EQ(shown(QStringLiteral("txt149310tanggal")), c.tanggal) << c.value;
        EXPECT_EQ(shown(QStringLiteral("txt149310tahun")), c.tahun) << c.value;
        EXPECT_EQ(shown(QStringLiteral("txt149310jam")), c.jam) << c.value;
        EXPECT_EQ(shown(QStringLiteral("txt1493101")), c.one) << c.value;
        EXPECT_EQ(shown(QStringLiteral("txt149310tgl")), c.tgl) << c.value;
        EXPECT_EQ(shown(QStringLiteral("txt149310bln")), c.bln) << c.value;
    }
    // a value that holds no date leaves every part empty and says so once
    const QString emr = fillForm(QStringLiteral("14000001"), {{149310, "datetime", "tidak tercatat"}});
    EXPECT_EQ(print(d, {QStringLiteral("14000001"), emr}), R"x({"Status":"ok"})x");
    // With no date at all, all eight parts fail, hence the field and 7 more.
    EXPECT_TRUE(logged(QStringLiteral("a split date and time that holds none (field 149310 and 7 more)"))) << env.log().toStdString();
    for (const char *part : {"hari", "tanggal", "tahun", "jam", "1", "tgl", "bln", "thn"})
        EXPECT_EQ(shown(QStringLiteral("txt149310") + QLatin1String(part)), std::nullopt) << part;
    // The unreadable value must not come out elsewhere on the print either, for instance as an
    // overflow line; the log is where it is reported.
    EXPECT_FALSE(allText().contains(QStringLiteral("tidak tercatat")));
}

TEST_F(RuleKinds, ATickWritesAFixedTextIntoAFixedObject)
{
    // Two checkboxes write different texts into the same object, each on the condition "one". An
    // unticked box writes nothing at all and so does not clear what the other has written.
    const FormDescription d = form(QStringLiteral(R"({"fieldRules": [
        {"ids": [149320], "type": "checkbox", "writes": [{"object": "txtjeniskelaminanak", "text": "Laki - laki", "when": "one"}]},
        {"ids": [149321], "type": "checkbox", "writes": [{"object": "txtjeniskelaminanak", "text": "Perempuan", "when": "one"}]}]})"));
    struct Case {
        // QVariant and not a C string, so that a case can also store a null.
        QVariant boy, girl;
        std::optional<QString> shows;
    };
    // In the first case 149321 comes after 149320 with "0" and must leave "Laki - laki" standing.
    // In the third both write, and 149321 replaces the text of 149320. In the last, neither "0"
    // nor a null counts as ticked.
    const Case cases[] = {
        {"1", "0", QStringLiteral("Laki - laki")},
        {"0", "1", QStringLiteral("Perempuan")},
        {"1", "1", QStringLiteral("Perempuan")}, // the rows come by field id: the later one stays
        {"0", kNull, std::nullopt},
    };
    for (const Case &c : cases) {
        const QString emr = fillForm(QStringLiteral("14000001"), {{149320, "checkbox", c.boy}, {149321, "checkbox", c.girl}});
        print(d, {QStringLiteral("14000001"), emr});
        EXPECT_EQ(shown(QStringLiteral("txtjeniskelaminanak")), c.shows);
        // The rules name just the shared object, so nothing may appear under the fields' own
        // names.
        EXPECT_EQ(shown(QStringLiteral("txt149320")), std::nullopt);
        EXPECT_EQ(shown(QStringLiteral("txt149321")), std::nullopt);
    }
}

TEST_F(RuleKinds, AnEmployeesColumnGoesIntoItsObjectOrTheNullText)
{
    // The stored value is an employee id, a tilde and a label. "label" writes the part behind the
    // tilde, while "staff" looks up the named column for the id in front of it and falls back to
    // the nullText.
    const FormDescription d = form(QStringLiteral(R"({"fieldRules": [
        {"ids": [149312], "type": "combobox", "writes": ["label", {"object": "txtnip1", "staff": "nip", "nullText": "-"}]}]})"));
    struct Case {
        const char *value;
        const char *nip;
        const char *error;
    };
    // The dash covers three different situations: an employee with no number, an id with no
    // record, and an id that is not numeric. The last two are also expected in the log, as there
    // the stored value itself points to nobody.
    const Case cases[] = {
        {"210001~dr. Arif Rahman", "198001012010011001", nullptr},
        {"210003~Ns. Rudi", "-", nullptr},                                             // no number stored
        {"210099~Tanpa Data", "-", "an employee without an employee record (field 149312)"},
        {"abc~Bukan Angka", "-", "an employee whose id is no number (field 149312)"},
    };
    for (const Case &c : cases) {
        const QString emr = fillForm(QStringLiteral("14000001"), {{149312, "combobox", QLatin1String(c.value)}});
        // A failed lookup costs the one object its number and not the whole print, so the answer
        // stays ok in all four cases.
        EXPECT_EQ(print(d, {QStringLiteral("14000001"), emr}), R"x({"Status":"ok"})x") << c.value;
        if (c.error) {
            EXPECT_TRUE(logged(QLatin1String(c.error))) << c.value;
        }
        EXPECT_EQ(shown(QStringLiteral("txtnip1")), QLatin1String(c.nip)) << c.value;
    }
    // only the listed columns may be named: the column's name stands in the query
    EXPECT_THROW(form(QStringLiteral(R"({"fieldRules": [{"ids": [1], "writes": [{"staff": "nip from pegawai_m; --"}]}]})")), DescriptionError);
}

TEST_F(RuleKinds, ALicenceObjectTakesItsPrefixAndNullText)
{
    // The two signers differ in both settings. 149315 replaces a missing licence number with a
    // dash and names its own object, where {id} gives nip149315; 149316 has no fallback text and
    // uses the default object, sip149316.
    const FormDescription d = form(QStringLiteral(R"({"signers": [
        {"ids": [149315], "licence": "nosipOrDash", "licenceObject": "nip{id}"}, {"ids": [149316], "licence": "nosip"}],
        "pictures": [{"section": "Section8", "object": "picA", "file": "pic149315"}, {"section": "Section8", "object": "picB", "file": "pic149316"}]})"));
    struct Case {
        const char *first, *second;
        std::optional<QString> nip, sip;
    };
    // A missing number and a missing picture are different cases. 210003 has a picture and no
    // number, so the first signer shows a dash. 210004 has no picture, so its licence object stays
    // empty, without even the dash.
    const Case cases[] = {
        {"210001~dr. Arif", "210005~dr. Bambang", QStringLiteral("503/SIP/210001/2024"), QStringLiteral("503/SIP/210005/2022")},
        {"210003~Ns. Rudi", "210003~Ns. Rudi", QStringLiteral("-"), std::nullopt}, // no number: "-", or as stored
        {"210004~Ns. Wulan", "210001~dr. Arif", std::nullopt, QStringLiteral("503/SIP/210001/2024")}, // no picture: no licence
    };
    for (const Case &c : cases) {
        const QString emr = fillForm(QStringLiteral("14000001"), {{149315, "combobox", QLatin1String(c.first)},
                                                                  {149316, "combobox", QLatin1String(c.second)}});
        print(d, {QStringLiteral("14000001"), emr});
        EXPECT_EQ(shown(QStringLiteral("nip149315")), c.nip) << c.first;
        EXPECT_EQ(shown(QStringLiteral("sip149316")), c.sip) << c.second;
        // Naming a licence object replaces the default one, so nothing goes to the sip name of
        // this signer.
        EXPECT_EQ(shown(QStringLiteral("sip149315")), std::nullopt);
        // The licence expected for the first signer also tells whether its picture is expected,
        // since a dash counts as a value here. The second signer's picture must appear in all
        // cases, whatever happens to the first.
        EXPECT_EQ(hasPicture(window(), QStringLiteral("picA")), c.nip.has_value()) << "each picture on its own";
        EXPECT_TRUE(hasPicture(window(), QStringLiteral("picB")));
    }
}

// The field rule covers a range of one id, 149325 to 149325, and takes the place of the form's
// rule for the same type. 149326 lies outside it and keeps the form's rule, so one value printed
// in both fields shows the two behaviours side by side.
TEST_F(RuleKinds, ACheckboxWithTextStrikesItsTickAndWritesNothingWhenEmpty)
{
    // as the transfusion record prints its options with a text: a band whose tick is the option's
    // own text struck through, the others ticked; a row left blank writes neither mark nor text
    const FormDescription d = form(QStringLiteral(R"({
        "types": {"checkboxtextbox": [{"object": "{name}1", "text": "V", "when": "notEmpty"}, {"value": true, "when": "notEmpty"}]},
        "fieldRules": [{"ids": [[149325, 149325]], "type": "checkboxtextbox",
                        "writes": [{"object": "{name}1", "strike": true, "when": "notEmpty"}, {"value": true, "when": "notEmpty"}]}]})"));
    struct Case {
        const char *value;
        bool struck;
        std::optional<QString> text, tick;
    };
    // Both writes of either rule depend on "notEmpty". The filled value therefore gives a mark and
    // a text, and the empty one gives neither.
    const Case cases[] = {
        {"120/80", true, QStringLiteral("120/80"), QStringLiteral("V")},
        {"", false, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        // Adds the value to each failure reported in this round, so the checks below need not
        // repeat it.
        SCOPED_TRACE(c.value);
        const QString emr = fillForm(QStringLiteral("14000001"), {{149325, "checkboxtextbox", QLatin1String(c.value)},
                                                                  {149326, "checkboxtextbox", QLatin1String(c.value)}});
        EXPECT_EQ(print(d, {QStringLiteral("14000001"), emr}), R"x({"Status":"ok"})x");
        // The strike changes how the option's text is drawn and not the text itself, which is why
        // the next check expects the same wording whether or not the line is struck.
        EXPECT_EQ(struck(window(), QStringLiteral("txt1493251")), c.struck);
        EXPECT_EQ(shown(QStringLiteral("txt1493251")), QStringLiteral("Pilihan bertanda")) << "the option's text stays as designed";
        EXPECT_EQ(shown(QStringLiteral("txt149325")), c.text);
        EXPECT_EQ(shown(QStringLiteral("txt1493261")), c.tick) << "outside the band: a tick";
        EXPECT_EQ(shown(QStringLiteral("txt149326")), c.text);
        EXPECT_FALSE(allText().contains(QStringLiteral("Isian"))) << "nothing reaches the overflow";
    }
    // "empty" is not accepted as a condition for this write, and the description is refused when
    // it is parsed rather than when it is printed.
    EXPECT_THROW(form(QStringLiteral(R"({"fieldRules": [{"ids": [1], "writes": [{"value": true, "when": "empty"}]}]})")), DescriptionError);
}

TEST_F(RuleKinds, SignersAsARangeSignEveryComboboxOfItAndTheDesignShowsItsOwn)
{
    // The range is inclusive at both ends, and each id in it counts as a signer of its own. The
    // design has pictures for the first and the last; 149316 in the middle has none.
    const FormDescription d = form(QStringLiteral(R"({"signers": [{"ids": [[149315, 149317]], "licence": "none"}],
        "pictures": [{"section": "Section8", "object": "picA", "file": "pic149315"}, {"section": "Section8", "object": "picB", "file": "pic149317"}]})"));
    // 149314 and 149318 sit directly outside the range and hold 210001, an employee who does have
    // a signature picture. If no file appears for them, it is because they are not signers and not
    // because there was nothing to draw.
    const QString emr = fillForm(QStringLiteral("14000001"), {{149314, "combobox", "210001~dr. Arif"}, {149315, "combobox", "210004~Ns. Wulan"},
                                                              {149316, "combobox", "210003~Ns. Rudi"}, {149317, "combobox", "210005~dr. Bambang"},
                                                              {149318, "combobox", "210001~dr. Arif"}});
    EXPECT_EQ(print(d, {QStringLiteral("14000001"), emr}), R"x({"Status":"ok"})x");
    EXPECT_EQ(shown(QStringLiteral("txt149315")), QStringLiteral("Ns. Wulan"));
    EXPECT_EQ(shown(QStringLiteral("txt149316")), QStringLiteral("Ns. Rudi"));
    EXPECT_FALSE(hasPicture(window(), QStringLiteral("picA"))) << "the first signer has no picture";
    EXPECT_TRUE(hasPicture(window(), QStringLiteral("picB"))) << "the last shows all the same";
    EXPECT_TRUE(QFileInfo::exists(signatureFile(QStringLiteral("pic149316")))) << "inside the range, on no picture of the design";
    EXPECT_FALSE(QFileInfo::exists(signatureFile(QStringLiteral("pic149314"))));
    EXPECT_FALSE(QFileInfo::exists(signatureFile(QStringLiteral("pic149318"))));
    EXPECT_EQ(shown(QStringLiteral("sip149316")), std::nullopt) << "no licence";
}

TEST_F(RuleKinds, HeaderTextsAreSetsOfProfileTextsAndTodaysDate)
{
    // The expected texts are read from the profile in use, so the test follows the profile's data
    // instead of repeating it.
    const HospitalProfile &p = Koneksi::profile();
    struct Case {
        const char *texts;
        QString address;
        std::optional<QString> phone; // txtTeleponRS: "tetap" when the set leaves it
    };
    // The text is placed into the description as raw JSON, which is why one case is a quoted name
    // and the others are lists mixing a set's name with an object. "five" writes telephone and fax
    // joined by a comma; both sets of three leave that object with its designed text, tetap.
    const Case cases[] = {
        {R"("five")", p.ProfileAlamat, p.ProfileTelp + QStringLiteral(", ") + p.ProfileFax},
        {R"(["three", {"object": "txtTanggalCetak", "today": "dd-MM-yyyy"}])", p.ProfileAlamat, QStringLiteral("tetap")},
        {R"(["threeWithFullAddress", {"object": "txtTanggalCetak", "today": "dd-MM-yyyy"}])", p.ProfileAlamatLengkap, QStringLiteral("tetap")},
    };
    for (const Case &c : cases) {
        const FormDescription d = form(QStringLiteral(R"({"header": {"variant": "A", "fields": ["nocm"], "texts": %1}})").arg(QLatin1String(c.texts)));
        const QString emr = fillForm(QStringLiteral("14000001"), {{149301, "textarea", "x"}});
        // Created before the print, and any of its texts is accepted below, because the day may
        // change between the printing and the check.
        const PrintDays days;
        print(d, {QStringLiteral("14000001"), emr});
        EXPECT_EQ(shown(QStringLiteral("txtNamaPemerintahan")), p.ProfileNamaPemerintahan) << c.texts;
        EXPECT_EQ(shown(QStringLiteral("txtNamaRS")), p.ProfileNamaLengkap) << c.texts;
        // The full address is wider than its box, so it takes a second line there.
        EXPECT_EQ(shown(QStringLiteral("txtAlamatRS")).value_or(QString()).replace(u'\n', u' '), c.address) << c.texts;
        EXPECT_EQ(shown(QStringLiteral("txtTeleponRS")), c.phone) << c.texts;
        // "five" is listed without a date object, so the date is checked for the two cases that
        // ask for it.
        if (QLatin1String(c.texts).contains(QLatin1String("today"))) {
            EXPECT_THAT(shown(QStringLiteral("txtTanggalCetak")).value_or(QStringLiteral("<none>")),
                        ::testing::AnyOfArray(days.texts(QStringLiteral("dd-MM-yyyy"))));
        }
    }
    // Two refusals: a set name that is not known, and an object given both today's date and a
    // fixed text, as an object takes its content from one source.
    EXPECT_THROW(form(QStringLiteral(R"({"header": {"kind": "patient", "texts": ["four"]}})")), DescriptionError);
    EXPECT_THROW(form(QStringLiteral(R"({"header": {"kind": "patient", "texts": [{"object": "x", "today": "dd", "text": "y"}]}})")),
                 DescriptionError);
}

TEST_F(RuleKinds, AWindowsPrinterListPreselectsItsOwnKey)
{
    // The key must be set up before the window is opened, since the preselection is read from it.
    PrintEnvironment::setPrinterKey(QStringLiteral("EMR-CatatanEdukasi"), QStringLiteral("Printer Edukasi"));
    const FormDescription d = form(QStringLiteral(R"({"preselectionKey": "EMR-CatatanEdukasi"})"));
    const QString emr = fillForm(QStringLiteral("14000001"), {{149301, "textarea", "x"}});
    print(d, {QStringLiteral("14000001"), emr});
    EXPECT_EQ(window()->cboPrinter()->currentText(), QStringLiteral("Printer Edukasi"));
    // With "false" as the last argument the form goes straight to the printer without the window.
    // That path chooses its printer by another key, so the preselection key of the description
    // must not affect it.
    print(d, {QStringLiteral("14000001"), emr}, QStringLiteral("false"));
    // ASSERT, because the next line reads the last job and needs one to exist.
    ASSERT_TRUE(printer->hasJobs());
    EXPECT_EQ(printer->lastJob().printerName, QStringLiteral("Printer EMR-SuratPernyataanPenolakan")) << "the direct print keeps its key";
}

} // namespace

} // namespace tallyhost::test
