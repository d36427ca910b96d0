// "\formvb\rawat-jalan" and "\printvb\tata-rekening" over the real server: their replies, the chart
// editor they open, and the shared connection they leave closed whatever happens.
#include "dentalfixture.h"

#include "queue_dental/rawatjalan/odontochart.h"

#include <QLineEdit>

using namespace tallyhost;
using namespace tallyhost::test;
using namespace tallyhost::queue_dental;

namespace {

// Sends requests to the two paths over the running server and compares the replies byte for byte,
// then looks at what they left behind: the editor window, its boxes and the state of the shared
// connection. The fixture starts the server after the usual setup, and two small helpers append
// the query as written, so a test controls the number, order and spelling of the pairs. There are
// three outcomes: a status reply, an error reply and an empty body. An empty body does not mean
// that nothing happened, as the editor may already be open by then.
const QByteArray kOpened("\xEF\xBB\xBF{\"Status\":\"Cetak Billing!!\"}");
// Both replies begin with the three bytes of the UTF-8 byte order mark, EF BB BF, ahead of the
// JSON. They are part of what the client receives, so a reply without them would not match.
const QByteArray kError("\xEF\xBB\xBF{\"Status\":\"Error\"}");

class EndpointTest : public DentalTest {
protected:
    void SetUp() override
    {
        DentalTest::SetUp();
        // A failed ASSERT in the base setup returns only from that function, not from this one.
        // Without this check the server would be started on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        serve();
    }

    // The query is added as it stands, with no encoding or checking, which lets the tests send
    // broken pairs. It needs the server that serve() started.
    QByteArray rawatJalan(const QByteArray &query) { return served->get("/formvb/rawat-jalan?" + query); }
    QByteArray tataRekening(const QByteArray &query) { return served->get("/printvb/tata-rekening?" + query); }

    // The window may not exist at all, so it is tested for null before its visibility is asked.
    static bool editorShown()
    {
        return frmDiagramOdonto::current() && frmDiagramOdonto::current()->isVisible();
    }
};

} // namespace

TEST_F(EndpointTest, FormOdontogramWithFourPairsOpensTheEditorOnTheVisit)
{
    // The selector counts as the first of the four pairs, with an empty value. The visit, doctor
    // and user follow in that order.
    EXPECT_EQ(rawatJalan("form-odontogram=&norec_apd=apd-1&dokter=40001&iduser=7"), kOpened);
    ASSERT_TRUE(editorShown());
    frmDiagramOdonto *w = frmDiagramOdonto::current();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Odontogram"));
    EXPECT_EQ(w->txtNamaPasien()->text(), QStringLiteral("Rahmat Hidayat"));
    EXPECT_EQ(w->dokter(), 40001);
    EXPECT_EQ(w->idUser(), 7);
    EXPECT_FALSE(Koneksi::isOpen());

    // A later request loads its visit into the same window.
    EXPECT_EQ(rawatJalan("form-odontogram=&a=apd-2&b=40001&c=7"), kOpened);
    EXPECT_EQ(frmDiagramOdonto::current(), w);
    EXPECT_EQ(w->txtNamaPasien()->text(), QStringLiteral("Putri Lestari"));
}

// The number of pairs is decided before the selector. With four pairs a wrong selector answers the
// error, and letter case counts; with three pairs the body is empty even for the right selector.
// In neither case is the editor created.
TEST_F(EndpointTest, AnotherSelectorAnswersErrorAndShortQueriesAnswerNothing)
{
    EXPECT_EQ(rawatJalan("form-odontogramx=&a=apd-1&b=1&c=7"), kError);
    EXPECT_EQ(rawatJalan("Form-Odontogram=&a=apd-1&b=1&c=7"), kError);
    EXPECT_FALSE(frmDiagramOdonto::current());
    EXPECT_EQ(rawatJalan("form-odontogram=&a=apd-1&b=1"), QByteArray());
    EXPECT_EQ(rawatJalan("other=&a=apd-1&b=1"), QByteArray());
    EXPECT_EQ(served->get("/formvb/rawat-jalan?"), QByteArray());
    EXPECT_FALSE(frmDiagramOdonto::current());
    EXPECT_FALSE(Koneksi::isOpen());
}

TEST_F(EndpointTest, AnIdThatIsNoWholeNumberAnswersNothingAndLeavesTheWindowEmpty)
{
    // The three values fail for different reasons: "dr" is no number, 7.5 is not whole, and
    // 99999999999 is beyond the 32-bit limit of 2147483647.
    for (const QByteArray &query : {QByteArray("form-odontogram=&a=apd-1&b=dr&c=7"),
                                    QByteArray("form-odontogram=&a=apd-1&b=40001&c=7.5"),
                                    QByteArray("form-odontogram=&a=apd-1&b=99999999999&c=7")}) {
        EXPECT_EQ(rawatJalan(query), QByteArray()) << query.constData();
        // The window is shown although the request fails, so it is opened before the ids are
        // converted. What must not happen is that a patient gets loaded into it.
        ASSERT_TRUE(editorShown()) << query.constData();
        EXPECT_TRUE(frmDiagramOdonto::current()->txtNamaPasien()->text().isEmpty()) << query.constData();
        // The connection is released on a failure too.
        EXPECT_FALSE(Koneksi::isOpen()) << query.constData();
    }
    // A pair without its value ends the request the same way.
    EXPECT_EQ(rawatJalan("form-odontogram=&a=apd-1&b&c=7"), QByteArray());
}

// Unlike a malformed id, an empty one is no failure: the reply is the normal one and the window
// opens, but without a patient or any marked tooth.
TEST_F(EndpointTest, AnEmptyIdLoadsNoPatient)
{
    EXPECT_EQ(rawatJalan("form-odontogram=&a=apd-1&b=40001&c="), kOpened);
    ASSERT_TRUE(editorShown());
    EXPECT_TRUE(frmDiagramOdonto::current()->txtNoCM()->text().isEmpty());
    EXPECT_TRUE(frmDiagramOdonto::current()->chart().touchedTeeth().isEmpty());
}

// Two pairs are needed for a reply. With them, "cetak" in exactly this spelling gives an empty
// body and another first name gives the error. No print job comes from any of these requests.
TEST_F(EndpointTest, TataRekeningAnswersErrorOrNothing)
{
    EXPECT_EQ(tataRekening("cetak=1&norec=x"), QByteArray());
    EXPECT_EQ(tataRekening("lihat=1&norec=x"), kError);
    EXPECT_EQ(tataRekening("Cetak=1&norec=x"), kError);
    EXPECT_EQ(tataRekening("lihat=1"), QByteArray());
    EXPECT_EQ(served->get("/printvb/tata-rekening?"), QByteArray());
    EXPECT_FALSE(env.printer().hasJobs());
    // It reads nothing: a database that cannot be reached shows no box.
    Koneksi::ConnectionSettings{QStringLiteral("127.0.0.1"), QStringLiteral("1"), db().user(), db().password(),
                                db().databaseName()}
        .write();
    EXPECT_EQ(tataRekening("lihat=1&norec=x"), kError);
    EXPECT_TRUE(env.boxes.isEmpty());
}
