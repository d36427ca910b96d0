// The labels built on the prescription label query: the small label, the blue recap, dispensing and
// outpatient recap labels and the recaps by time of taking, over HTTP against the test rows.
#include "pharmacytest.h"

#include <QComboBox>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

// Sends whole requests and checks three results: the reply, the jobs the recording printer took
// and the preview windows left open. Item names mark where a line begins on a label, so the
// helpers work from the order of a page's texts and not from their positions.
class RecapLabelTest : public PharmacyTest {
protected:
    // Every text the printer took, label after label.
    QStringList printedTexts() const
    {
        // The borders between labels are lost here, so a check on this list says that a text was
        // printed somewhere, not on which label.
        QStringList all;
        for (const QStringList &label : labels())
            all << label;
        return all;
    }

    // The texts of each item's line: from its name up to the next item's name (or the end of the label).
    static QHash<QString, QStringList> lines(const QList<QStringList> &labels, const QStringList &items)
    {
        // Shared by all the labels, so an item repeated on a later label gets a key of its own,
        // just like one repeated on the same label.
        QHash<QString, QStringList> byItem;
        QMultiHash<QString, int> seen;
        for (const QStringList &label : labels) {
            // Starts empty for each label: a heading above the first item belongs to no item, and
            // it must not be added to the last item of the label before.
            QString current;
            for (const QString &text : label) {
                if (items.contains(text)) {
                    current = text;
                    // A repeated name gets a number, so its texts don't mix with those of the
                    // first. For three "rke-3 Racikan" lines, the second finds one key containing
                    // the name and becomes "rke-3 Racikan#2"; the third finds two and becomes
                    // "rke-3 Racikan#3". Looking up the plain name therefore gives the first line
                    // only.
                    if (byItem.contains(current))
                        current += QStringLiteral("#%1").arg(byItem.keys().filter(text).size() + 1);
                    // Creates the entry even if no text follows the name, so that size() counts
                    // every item line.
                    byItem[current];
                    continue;
                }
                if (!current.isEmpty())
                    byItem[current] << text;
            }
        }
        return byItem;
    }
};

TEST_F(RecapLabelTest, smallLabelsShowEachItemsOwnAmountDosageLineAndExpiry)
{
    EXPECT_EQ(farmasi(QStringLiteral("cetak-LabelFarmasiKecil=13-sr-a&view=false")), ok("Cetak Label Farmasi"));
    ASSERT_EQ(printer().jobs().size(), 1);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LabelFarmasi")));
    const QList<QStringList> printed = labels();
    // The stocked items: Amoxicillin has no stock row in the prescription's room.
    const QStringList names = {"Paracetamol 500 (10)", " Racikan (15)", " Racikan (3)", " Racikan (6)", "Amoxicillin 500 mg (15)"};
    EXPECT_THAT(itemsOf(printed, names), UnorderedElementsAreArray({"Paracetamol 500 (10)", " Racikan (15)", " Racikan (3)", " Racikan (6)"}));
    // Every label has to repeat the hospital and patient details, because each carries a single
    // item and is handed out by itself.
    for (const QStringList &label : printed) {
        EXPECT_THAT(label, Contains(QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa")));
        EXPECT_THAT(label, Contains(QStringLiteral("Jl. Merdeka No. 17, Sukamaju")));
        EXPECT_THAT(label, Contains(QStringLiteral("(24Thn 2 Bln 15 Hr)")));
        EXPECT_THAT(label, Contains(QStringLiteral("3273011001000001")));
        EXPECT_THAT(label, Contains(QStringLiteral("Jl. Melati No. 1")));
        // Each label its own expiry, on the 24-hour clock.
        if (label.contains(QStringLiteral("Paracetamol 500 (10)"))) {
            EXPECT_THAT(label, Contains(QStringLiteral("05-06-2025 14:30")));
            EXPECT_THAT(label, Contains(QStringLiteral("3x1 Tab Sesudah makan")));
            EXPECT_THAT(label, Contains(QStringLiteral("Pagi")));
            EXPECT_THAT(label, Contains(QStringLiteral("Siang")));
            EXPECT_THAT(label, Contains(QStringLiteral("Malam")));
        } else {
            EXPECT_THAT(label, Contains(QStringLiteral("31-01-2025 09:05")));
            EXPECT_THAT(label, Not(Contains(QStringLiteral("05-06-2025 14:30"))));
            EXPECT_THAT(label, Contains(QStringLiteral("2x1x Puyer Dihaluskan")));
        }
    }
    // Only exactly "false" prints.
    for (const char *view : {"False", "FALSE", "true"}) {
        // The recorder still holds the earlier print, so without clearing it hasJobs() would be
        // true whatever this request did.
        printer().clear();
        farmasi(QStringLiteral("cetak-LabelFarmasiKecil=13-sr-a&view=%1").arg(QLatin1String(view)));
        EXPECT_FALSE(printer().hasJobs());
        // Four reports for the four stocked items: the preview makes one for each label.
        EXPECT_EQ(previewLabels(QStringLiteral("frmCetakLabelFarmasiKecil")).size(), 4);
        // The windows stay open until closed, and would otherwise be counted with those of the
        // next spelling.
        closeAll();
    }
}

TEST_F(RecapLabelTest, theSmallChecklistLabelCountsInFractionsAndKeepsTheAddressOff)
{
    // An empty product list restricts nothing, so all three items of B are expected.
    EXPECT_EQ(farmasi(QStringLiteral("cetak-LabelFarmasiKecil-ceklis=13-sr-b&produk=&view=false&d=")), ok("Cetak Label Farmasi"));
    const QList<QStringList> printed = labels();
    // The amounts in the names are the fraction form's: 3 over 2 times 1 is printed as 1.5.
    EXPECT_THAT(itemsOf(printed, {"Paracetamol 500 (2)", " Racikan (1.5)", " Racikan (2)"}),
                UnorderedElementsAreArray({"Paracetamol 500 (2)", " Racikan (1.5)", " Racikan (2)"}));
    EXPECT_THAT(printed, Each(Contains(QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa"))));
    // The checklist label leaves out the hospital's address and the patient's identity number,
    // both of which the ordinary small label shows.
    EXPECT_THAT(printed, Each(Not(Contains(QStringLiteral("Jl. Merdeka No. 17, Sukamaju")))));
    EXPECT_THAT(printed, Each(Not(Contains(QStringLiteral("3273015003000002")))));
    // An empty usage note leaves the line's blanks in place.
    EXPECT_THAT(printed, Contains(Contains(QStringLiteral("1x1 Tab "))));

    printer().clear();
    // The comma in front is part of the request's form: the checklist drops the first character of
    // the list before reading the ids.
    farmasi(QStringLiteral("cetak-LabelFarmasiKecil-ceklis=13-sr-a&produk=,130101&view=false&d="));
    EXPECT_THAT(itemsOf(labels(), {"Paracetamol 500 (10)", "Amoxicillin 500 mg (15)"}), UnorderedElementsAreArray({"Paracetamol 500 (10)"}));
}

TEST_F(RecapLabelTest, aLabelWithoutRowsOrOfAFailingQueryPrintsNothing)
{
    // The older labels printed an empty label for the checklist forms and the recaps; none of these prints.
    const char *const queries[] = {
        "cetak-LabelFarmasiKecil=13-sr-e&view=false",
        "cetak-LabelFarmasiKecil=13-sr-f&view=false",
        "cetak-LabelFarmasiKecil=&view=false",
        "cetak-LabelFarmasiKecil-ceklis=13-sr-e&produk=&view=false&d=",
        "cetak-LabelFarmasiKecil-ceklis=13-sr-a&produk=,abc&view=false&d=",
        "cetak-LabelFarmasiBiru-ceklis=13-sr-e&produk=&view=false&d=",
        "cetak-LabelFarmasiBiru-ceklis=13-sr-a&produk=,130101 or 1=1&view=false&d=",
        "cetak-LabelDispensing=13-sr-e&produk=&view=false&d=&copies=1",
        "cetak-labelrekap-rajal=13-sr-e&view=false",
        "cetak-labelrekap-rajal=13-sr-f&view=false",
        "cetak-LabelFarmasiRekap=13-sr-e&produk=&waktu=-&view=false",
        "cetak-LabelFarmasiRekap=13-sr-d&produk=&waktu=Sore&view=false",
        "cetak-LabelFarmasiRekap=13-sr-a&produk=&waktu=pagi&view=false",
        "cetak-LabelFarmasiRekap=13-sr-a&produk=&waktu=&view=false",
        "cetak-LabelFarmasiRekap-ceklis=13-sr-a&produk=130101&waktu=Pagi&view=false&e=",
        "cetak-LabelFarmasiRekap-ceklis=13-sr-a&produk=,&waktu=Pagi&view=true&e=",
    };
    for (const char *q : queries) {
        SCOPED_TRACE(q);
        // Every case gives the same status with an error text, so the caller can tell it from a
        // good print by the "Error" part alone.
        EXPECT_THAT(farmasi(QString::fromUtf8(q)), failed("Cetak Label Farmasi"));
        EXPECT_FALSE(printer().hasJobs());
        // Holds for the request with view=true as well: a refused list must not leave an empty
        // preview behind.
        EXPECT_TRUE(printWindows().isEmpty());
    }
}

TEST_F(RecapLabelTest, theBlueRecapNamesRecipesAndPutsTwoBlanksAfterTheDosage)
{
    // The key compared as given, without the blank the older label appended (which finds no prescription on a
    // text key); a blank the request itself carries is dropped too.
    for (const char *key : {"13-sr-c", "13-sr-c "}) {
        SCOPED_TRACE(key);
        // Each key must give exactly one job, so the job of the key before has to go first.
        printer().clear();
        EXPECT_EQ(farmasi(QStringLiteral("cetak-LabelFarmasiBiru-ceklis=%1&produk=&view=false&d=").arg(QLatin1String(key))),
                  ok("Cetak Label Farmasi"));
        ASSERT_EQ(printer().jobs().size(), 1);
        EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("RekapLabelFarmasiBiru")));
        const QStringList items = {"Amoxicillin 500 mg", "Salbutamol 2 mg", "Vitamin C 50 mg", "Paracetamol 500", "Ambroxol 30 mg",
                                   "rke-2 Racikan", "rke-3 Racikan"};
        const QHash<QString, QStringList> byItem = lines(labels(), items);
        // Seven keys for seven names: every item is there, and none is there twice, since a repeat
        // would add a numbered key.
        EXPECT_EQ(byItem.size(), 7);
        // The line is the dosage as typed, two blanks, the unit, one blank and the note. The text
        // is compared whole, so a single blank after "3 x 1" would fail.
        EXPECT_THAT(byItem.value(QStringLiteral("Amoxicillin 500 mg")), Contains(QStringLiteral("3 x 1  Kapsul Habiskan")));
        // Whole-number counting: 10 over 3 is 3, times the strength 2 makes 6. The next line's 5
        // is 10 over 2 times 1.
        EXPECT_THAT(byItem.value(QStringLiteral("rke-3 Racikan")), Contains(QStringLiteral("6")));
        EXPECT_THAT(byItem.value(QStringLiteral("rke-2 Racikan")), Contains(QStringLiteral("5")));
        EXPECT_THAT(byItem.value(QStringLiteral("rke-2 Racikan")), Contains(QStringLiteral("1x1  Kapsul Racikan Sebelum tidur")));
        EXPECT_THAT(byItem.value(QStringLiteral("Amoxicillin 500 mg")), Contains(QStringLiteral("Pagi")));
        EXPECT_THAT(byItem.value(QStringLiteral("Amoxicillin 500 mg")), Contains(QStringLiteral("-")));
        const QStringList texts = printedTexts();
        EXPECT_THAT(texts, Contains(QStringLiteral("INSTALASI FARMASI RSUD SEHAT SENTOSA")));
        EXPECT_THAT(texts, Contains(QStringLiteral("Jl. Merdeka No. 17, Sukamaju")));
    }
    // Expiry on the 24-hour clock: midnight is 00:00.
    printer().clear();
    // The product list leaves one item, so the expiry found can only be its own.
    farmasi(QStringLiteral("cetak-LabelFarmasiBiru-ceklis=13-sr-a&produk=,130102&view=false&d="));
    EXPECT_THAT(lines(labels(), {"Amoxicillin 500 mg"}).value(QStringLiteral("Amoxicillin 500 mg")),
                Contains(QStringLiteral("01-07-2025 00:00")));
    // A compounded item without a strength has no amount.
    printer().clear();
    farmasi(QStringLiteral("cetak-LabelFarmasiBiru-ceklis=13-sr-a&produk=,130104&view=false&d="));
    const QHash<QString, QStringList> ctm = lines(labels(), {"rke-3 Racikan"});
    // The small label counts a missing strength as 1 and shows 3 for this item; the blue recap
    // must not show that number.
    EXPECT_THAT(ctm.value(QStringLiteral("rke-3 Racikan")), Not(Contains(QStringLiteral("3"))));
    // Any spelling other than "false" opens the preview, here one window for the whole recap.
    farmasi(QStringLiteral("cetak-LabelFarmasiBiru-ceklis=13-sr-a&produk=&view=False&d="));
    EXPECT_EQ(shown(QStringLiteral("frmCetakLabelFarmasiBiru")).size(), 1);
}

TEST_F(RecapLabelTest, theDispensingLabelPrintsItsCopiesAsJobsOfTheirOwn)
{
    // The count is taken from the number at the start of the text: "2 lembar" gives 2, and a text
    // without one gives 0. Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The
    // largest count is 32767, that of a signed 16-bit number, and 32768 is answered with an error.
    const struct {
        const char *copies;
        int jobs;
        bool error = false;
    } cases[] = {
        {"3", 3}, {"1", 1}, {"2.5", 2}, {"3.5", 4}, {"2 lembar", 2}, {"0", 0}, {"-1", 0}, {"", 0}, {"abc", 0},
        // More copies than the count can hold: none, and the reply says so.
        {"32768", 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copies);
        printer().clear();
        const std::string reply =
            farmasi(QStringLiteral("cetak-LabelDispensing=13-sr-a&produk=&view=false&d=&copies=%1").arg(QLatin1String(c.copies)));
        // Zero, negative and unreadable counts print nothing and still get the ordinary reply;
        // only a count that is too large is reported.
        if (c.error)
            EXPECT_THAT(reply, failed("Cetak Label Farmasi"));
        else
            EXPECT_EQ(reply, ok("Cetak Label Farmasi"));
        // Each copy is a job of its own, and not one job asking for several copies.
        EXPECT_EQ(printer().jobs().size(), c.jobs);
        for (const printing::RecordedJob &job : printer().jobs())
            EXPECT_EQ(job.printerName, printerOf(QStringLiteral("LabelDispensing")));
        EXPECT_TRUE(printWindows().isEmpty());
    }
    // A preview shows the label once, whatever the count.
    printer().clear();
    farmasi(QStringLiteral("cetak-LabelDispensing=13-sr-a&produk=&view=true&d=&copies=3"));
    EXPECT_FALSE(printer().hasJobs());
    ASSERT_EQ(shown(QStringLiteral("frmCetakLabelDispensing")).size(), 1);
    // The preview offers the general label printer, although a direct print of the same label goes
    // to the dispensing printer.
    EXPECT_EQ(shown(QStringLiteral("frmCetakLabelDispensing")).first()->cboPrinter()->currentText(), printerOf(QStringLiteral("LabelFarmasi")));
    closeAll();
}

TEST_F(RecapLabelTest, theDispensingLabelNamesThePatientWithTheSexAndEachItemsRoom)
{
    farmasi(QStringLiteral("cetak-LabelDispensing=13-sr-a&produk=&view=false&d=&copies=1"));
    const QStringList items = {"Paracetamol 500", "Amoxicillin 500 mg", "rke-3 Racikan"};
    const QHash<QString, QStringList> byItem = lines(labels(), items);
    // The room belongs to the item's line, so it is looked up under the item and not anywhere on
    // the label.
    EXPECT_THAT(byItem.value(QStringLiteral("Paracetamol 500")), Contains(QStringLiteral("Poli Penyakit Dalam")));
    EXPECT_THAT(byItem.value(QStringLiteral("Amoxicillin 500 mg")), Contains(QStringLiteral("Ruang Melati")));
    EXPECT_THAT(byItem.value(QStringLiteral("rke-3 Racikan")), Contains(QStringLiteral("-")));
    EXPECT_THAT(printedTexts(), Contains(QStringLiteral("BUDI SANTOSO ( L )")));
    EXPECT_THAT(printedTexts(), Contains(QStringLiteral("INSTALASI FARMASI RSUD SEHAT SENTOSA")));
    // Without a recorded sex the name stands alone (the older label printed no name).
    printer().clear();
    farmasi(QStringLiteral("cetak-LabelDispensing=13-sr-b&produk=&view=false&d=&copies=1"));
    // Contains compares whole texts, so a name followed by empty brackets would not match.
    EXPECT_THAT(printedTexts(), Contains(QStringLiteral("SITI AMINAH")));
}

TEST_F(RecapLabelTest, theOutpatientRecapReadsEachRowsDosageAndNote)
{
    // Always printed, whatever the view; the queue number in place of the prescription number.
    EXPECT_EQ(farmasi(QStringLiteral("cetak-labelrekap-rajal=13-sr-a&view=true")), ok("Cetak Label Farmasi"));
    ASSERT_EQ(printer().jobs().size(), 1);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LabelFarmasi")));
    EXPECT_TRUE(printWindows().isEmpty());
    EXPECT_THAT(printedTexts(), Contains(QStringLiteral("B-12")));
    EXPECT_THAT(printedTexts(), Contains(QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa")));
    // The names carry their amounts here, which keeps the compounded items apart without numbered
    // keys. The one without a strength has no name and can't be looked up.
    QHash<QString, QStringList> byItem =
        lines(labels(), {"Paracetamol 500 (10)", "Amoxicillin 500 mg (15)", " Racikan (15)", " Racikan (6)"});
    // The x of the dosage becomes " x Sehari ", so 3x1 reads "3 x Sehari 1", followed by the unit.
    EXPECT_THAT(byItem.value(QStringLiteral("Paracetamol 500 (10)")), Contains(QStringLiteral("3 x Sehari 1 Tablet")));
    EXPECT_THAT(byItem.value(QStringLiteral("Paracetamol 500 (10)")), Contains(QStringLiteral("Sesudah makan")));
    EXPECT_THAT(byItem.value(QStringLiteral("Amoxicillin 500 mg (15)")), Contains(QStringLiteral("3 x Sehari 1 Kapsul")));
    // This item has no usage note, so it must show "-". The next line makes sure that it hasn't
    // taken over the note of the item before it.
    EXPECT_THAT(byItem.value(QStringLiteral("Amoxicillin 500 mg (15)")), Contains(QStringLiteral("-")));
    EXPECT_THAT(byItem.value(QStringLiteral("Amoxicillin 500 mg (15)")), Not(Contains(QStringLiteral("Sesudah makan"))));
    EXPECT_THAT(byItem.value(QStringLiteral(" Racikan (15)")), Contains(QStringLiteral("2 x Sehari 1 Puyer")));

    // C: dosages as typed; the item without a standard unit and the compounded one without a kind of
    // compounding are not on the label.
    printer().clear();
    farmasi(QStringLiteral("cetak-labelrekap-rajal=13-sr-c&view=false"));
    byItem = lines(labels(), {"Amoxicillin 500 mg (6)", "Salbutamol 2 mg (5)", "Vitamin C 50 mg (4)", "Paracetamol 500 (3)",
                              " Racikan (5)", "Ambroxol 30 mg (2)"});
    // Six names are looked for and five are found: Ambroxol is the item without a standard unit.
    // It is in the list so that its appearance would change the count.
    EXPECT_EQ(byItem.size(), 5);
    // The blanks typed around the x stay and are joined by those of " x Sehari ", so "3 x 1" comes
    // out with two blanks on either side.
    EXPECT_THAT(byItem.value(QStringLiteral("Amoxicillin 500 mg (6)")), Contains(QStringLiteral("3  x Sehari  1 Kapsul")));
    EXPECT_THAT(byItem.value(QStringLiteral("Amoxicillin 500 mg (6)")), Contains(QStringLiteral("Habiskan")));
    // "2x1 TAB" is put into lower case before the unit is added, which gives "tab Tablet".
    EXPECT_THAT(byItem.value(QStringLiteral("Salbutamol 2 mg (5)")), Contains(QStringLiteral("2 x Sehari 1 tab Tablet")));
    // A dosage without an x is kept as typed and only gets the unit after it.
    EXPECT_THAT(byItem.value(QStringLiteral("Vitamin C 50 mg (4)")), Contains(QStringLiteral("k/p Tablet")));
    // With no dosage at all, the blank before the unit remains, and the text begins with it.
    EXPECT_THAT(byItem.value(QStringLiteral("Paracetamol 500 (3)")), Contains(QStringLiteral(" Botol")));
    EXPECT_THAT(byItem.value(QStringLiteral(" Racikan (5)")), Contains(QStringLiteral("1 x Sehari 1 Kapsul Racikan")));
    EXPECT_THAT(printedTexts(), Contains(QStringLiteral("RSP/1303/0003")));

    // A label whose first row has no dosage still prints (the older label ended there).
    printer().clear();
    EXPECT_EQ(farmasi(QStringLiteral("cetak-labelrekap-rajal=13-sr-d&view=false")), ok("Cetak Label Farmasi"));
    // D's first row has no dosage, so its line is just the blank and the unit.
    EXPECT_THAT(printedTexts(), Contains(QStringLiteral(" Tablet")));
    EXPECT_THAT(printedTexts(), Contains(QStringLiteral("-5")));
}

TEST_F(RecapLabelTest, recapsByTimeOfTakingCarryTheItemsOfThatTime)
{
    const QStringList all = {"Paracetamol 500", "Amoxicillin 500 mg", "rke-3 Racikan"};
    // The compounded items are listed three times where they belong, because itemsOf() keeps
    // repeats and the matcher compares their number. For "-" the label shows "- -", not the single
    // "-" of the query's column.
    const struct {
        const char *time;
        QStringList items;
        const char *text;
    } cases[] = {
        {"Pagi", {"Paracetamol 500", "Amoxicillin 500 mg", "rke-3 Racikan", "rke-3 Racikan", "rke-3 Racikan"}, "Pagi : 06:00"},
        {"Siang", {"Paracetamol 500", "rke-3 Racikan", "rke-3 Racikan", "rke-3 Racikan"}, "Siang : 14:00"},
        {"Sore", {"rke-3 Racikan", "rke-3 Racikan", "rke-3 Racikan"}, "Sore : 18:00"},
        {"Malam", {"Paracetamol 500", "Amoxicillin 500 mg"}, "Malam : 22:00"},
        {"-", {"Paracetamol 500", "Amoxicillin 500 mg", "rke-3 Racikan", "rke-3 Racikan", "rke-3 Racikan"}, "- -"},
    };
    // Both selectors have to behave alike in every case, including the printer and the reply.
    for (const char *selector : {"cetak-LabelFarmasiRekap", "cetak-LabelFarmasiRekapPutih"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(selector) + " " + c.time);
            // The job count below is per request, and ten requests go through this loop.
            printer().clear();
            // Printed whatever the view says, on the recap printer.
            EXPECT_EQ(farmasi(QStringLiteral("%1=13-sr-a&produk=&waktu=%2&view=true").arg(QLatin1String(selector), QLatin1String(c.time))),
                      ok("Cetak Label Farmasi"));
            ASSERT_EQ(printer().jobs().size(), 1);
            EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("RekapLabelFarmasi")));
            EXPECT_THAT(itemsOf(labels(), all), UnorderedElementsAreArray(c.items));
            // Checked on each label and not just once, so a recap that runs over several pages has
            // to repeat its heading on all of them.
            EXPECT_THAT(labels(), Each(Contains(QString::fromLatin1(c.text))));
            EXPECT_THAT(labels(), Each(Contains(QStringLiteral("INSTALASI FARMASI RSUD SEHAT SENTOSA"))));
            EXPECT_THAT(labels(), Each(Contains(QStringLiteral("(24Thn 2 Bln 15 Hr)"))));
        }
    }
    // What to take at night: the amount and unit from the dosage, the expiry on the 24-hour clock, the
    // dosage line with two blanks before the note's first letter.
    printer().clear();
    farmasi(QStringLiteral("cetak-LabelFarmasiRekap=13-sr-a&produk=&waktu=Malam&view=false"));
    // At night only the two plain items are left, each once, so the plain names are enough as
    // keys.
    const QHash<QString, QStringList> night = lines(labels(), all);
    // The amount for one taking is the number after the x in 3x1, followed by the unit.
    EXPECT_THAT(night.value(QStringLiteral("Paracetamol 500")), Contains(QStringLiteral("1 Tab")));
    // The full instruction already contains unit and note, and the label adds the unit once more,
    // two blanks and the note's first letter.
    EXPECT_THAT(night.value(QStringLiteral("Paracetamol 500")), Contains(QStringLiteral("3x1Tab(Sesudah makan) Tab  S")));
    EXPECT_THAT(night.value(QStringLiteral("Paracetamol 500")), Contains(QStringLiteral("05-06-2025 14:30")));
    EXPECT_THAT(night.value(QStringLiteral("Amoxicillin 500 mg")), Contains(QStringLiteral("01-07-2025 00:00")));
    // The compounded medicine's amount: 7 over 2 is 3, times the strength 5.
    printer().clear();
    // The list has no comma in front, because this recap keeps the first character. The checklist
    // recap would read the same text as 30103.
    farmasi(QStringLiteral("cetak-LabelFarmasiRekap=13-sr-a&produk=130103&waktu=Sore&view=false"));
    EXPECT_THAT(lines(labels(), all).value(QStringLiteral("rke-3 Racikan")), Contains(QStringLiteral("15")));
    // No birth date: no age; an address; no address: "-".
    printer().clear();
    farmasi(QStringLiteral("cetak-LabelFarmasiRekap=13-sr-d&produk=&waktu=-&view=false"));
    // The age is the text that the other prescription's labels carry; for a patient without a
    // birth date it must not appear.
    EXPECT_THAT(printedTexts(), Not(Contains(QStringLiteral("(24Thn 2 Bln 15 Hr)"))));
    EXPECT_THAT(printedTexts(), Contains(QStringLiteral("Jl. Mawar No. 3")));
}

TEST_F(RecapLabelTest, theChecklistRecapDropsTheListsSeparatorAndHonoursItsView)
{
    for (const char *key : {"13-sr-a", "13-sr-a "}) {
        SCOPED_TRACE(key);
        printer().clear();
        EXPECT_EQ(farmasi(QStringLiteral("cetak-LabelFarmasiRekap-ceklis=%1&produk=,130101,130103&waktu=Pagi&view=false&e=")
                              .arg(QLatin1String(key))),
                  ok("Cetak Label Farmasi"));
        ASSERT_EQ(printer().jobs().size(), 1);
        // The checklist recap goes to the blue recap's printer, unlike the plain recap, which uses
        // its own.
        EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("RekapLabelFarmasiBiru")));
        // One compounded line and not three, because only one of the three compounded products is
        // in the list. Amoxicillin is looked for to show that the filter leaves it out.
        EXPECT_THAT(itemsOf(labels(), {"Paracetamol 500", "Amoxicillin 500 mg", "rke-3 Racikan"}),
                    UnorderedElementsAreArray({"Paracetamol 500", "rke-3 Racikan"}));
        // The checklist recap doesn't show the patient's identity number.
        EXPECT_THAT(printedTexts(), Not(Contains(QStringLiteral("3273011001000001"))));
    }
    printer().clear();
    // An empty view counts as a preview, since nothing but "false" prints.
    farmasi(QStringLiteral("cetak-LabelFarmasiRekap-ceklis=13-sr-a&produk=&waktu=Pagi&view=&e="));
    EXPECT_FALSE(printer().hasJobs());
    ASSERT_EQ(shown(QStringLiteral("frmCetakLabelFarmasiRekap")).size(), 1);
    // As with the dispensing label, the preview starts on the general label printer and not on the
    // one that a direct print uses.
    EXPECT_EQ(shown(QStringLiteral("frmCetakLabelFarmasiRekap")).first()->cboPrinter()->currentText(), printerOf(QStringLiteral("LabelFarmasi")));
    EXPECT_THAT(previewLabels(QStringLiteral("frmCetakLabelFarmasiRekap")), Each(Contains(QStringLiteral("Pagi : 06:00"))));
    closeAll();
}

} // namespace

} // namespace tallyhost::test
