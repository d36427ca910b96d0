// A patient's name in any script, the bill asked for over a socket from the real server and printed
// through the private CUPS server: the service answers the print, the PDF the printer receives carries
// the name (its glyphs where a font has them, boxes where none does) and the next request is served.
#include "billfixture.h"

#include "cupsqueue.h"
#include "fontcoverage.h"
#include "pdfgeometry.h"

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

class BillScriptsTest : public BillServerTest {
protected:
    BillScriptsTest() : BillServerTest(PrintEnvironment::Printer::System) {}
};

} // namespace

TEST_F(BillScriptsTest, ANameInAnyScriptPrintsAndTheServiceServesTheNextRequest)
{
    QString reason;
    ASSERT_TRUE(TestCups::instance().available(&reason)) << reason.toStdString();
    CupsQueue queue;
    ASSERT_TRUE(queue.isReady(&reason)) << reason.toStdString();
    PrintEnvironment::setPrinterKey(QStringLiteral("Billing"), queue.name());
    const QByteArray request = "/printvb/kasir?cetak-billing=1&noreg=" + kNoreg.toUtf8() + "&view=false";
    const QByteArray printed = "\xEF\xBB\xBF{\"Status\":\"Cetak Billing!!\"}";

    const QStringList names{
        QString::fromUtf8("Rahmat देवनागरी"),   QString::fromUtf8("Rahmat தமிழ்செல்வன்"), QString::fromUtf8("Rahmat বাংলা"),
        QString::fromUtf8("Rahmat ગુજરાતી"),    QString::fromUtf8("Rahmat తెలుగు"),       QString::fromUtf8("Rahmat ᱚᱞ ᱪᱤᱠᱤ"),
        QString::fromUtf8("Rahmat ⵜⴰⵎⴰⵣⵉⵖⵜ"),   QString::fromUtf8("Rahmat 😀👍"),          QStringLiteral("Rahmat \uE000"),
        QStringLiteral("Rah\u200Dmat Hidayat"), QStringLiteral("Rahmat Hidayat"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        db().exec(QStringLiteral("update pasien_m set namapasien = '%1' where id = 91").arg(name));
        ASSERT_EQ(get(request), printed);
        const QByteArray pdf = queue.waitForJob(&reason);
        ASSERT_TRUE(pdf.startsWith("%PDF")) << reason.toStdString();
        EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Producer")), QStringLiteral("Tallyhost"));
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("255,000"))) << text.toStdString();
        EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("(L)"))) << text.toStdString();
        // The name stands once on the one page: each character without a font a box with ink, the
        // others glyphs of fonts that have them, no font's missing glyph.
        int boxes = 0;
        for (const PdfGlyph &g : pdfGlyphs(pdf, 0)) {
            boxes += g.text == kBox && !g.ink.isEmpty();
            EXPECT_NE(g.glyph, 0u) << g.font.toStdString();
        }
        EXPECT_EQ(boxes, charactersWithoutFont(name));
        EXPECT_TRUE(text.contains(QStringLiteral("Rah")));
    }
    // The service is still there for a request of another kind.
    EXPECT_TRUE(get("/printvb/kasir?cetak-billing=1&noreg=0000000000&view=false").startsWith("\xEF\xBB\xBF{\"Status\""));
}
