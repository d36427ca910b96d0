// The patient card that prints straight to the card printer: the name with the sex, the record
// number and the identity number, each number with its Code 128 bars. No request prints it.
#include "registration/olderwindow.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/printer.h"
#include "printing/dispatcher.h"
#include "printing/printwindow.h"
#include "printing/reportprint.h"
#include "registration/deskdocuments.h"
#include "registration/frmpendaftaran.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

const QString kFunction = u"frmKartuPasien.CetakKartu"_s;
const QString kPrinterKey = u"KartuPasien"_s;

// The patient with a known sex and the first address by key. The bars carry the numbers as stored,
// blanks at the ends removed: a record number keeps its leading zeros, an identity number all its
// sixteen digits, and a number with letters still prints.
constexpr auto kCardSql = R"sql(
    select ps.namapasien || ' ( ' || jk.reportdisplay || ' ) ' as namapasien, trim(ps.nocm) as nocm, ps.tgllahir,
           trim(ps.noidentitas) as noidentitas, ps.namaayah, coalesce(ps.namakeluarga, '-') as namakeluarga,
           ps.namasuamiistri, ps.objectjeniskelaminfk, ps.objectstatusperkawinanfk, alm.alamatlengkap
    from pasien_m ps
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    {first address of ps, inner}
    where ps.id = ?
)sql";

// The installed printer whose name is the key's value; else the default printer, with a warning.
QString cardPrinter()
{
    const QString configured = SavetoFile::ReadIni(u"Setting.ini"_s, u"Printer"_s, kPrinterKey);
    if (printing::printsOnConfigured(configured))
        return configured;
    const QString fallback = printing::currentPrinter(kFunction);
    if (fallback.isEmpty())
        throw printing::noPrinterFor(kPrinterKey);
    return fallback;
}

void printCard(doc::PrintCall &call)
{
    const RowSet patient = Koneksi::ReadRs(withFirstAddress(QString::fromUtf8(kCardSql)), {call.arg(u"idPasien"_s)});
    if (patient.isEmpty())
        throw dispatch::PlainError(AppError::InvalidArgument, u"no patient with an address and a sex has that id"_s);
    const std::unique_ptr<report::Report> card = report::Report::fromDesign(u"Cr_KartuPasienCode128"_s);
    card->setRows(patient);
    QString error;
    if (!printing::printOut(*card, cardPrinter(), {}, &error))
        throw AppError(AppError::InvalidArgument, error);
}

} // namespace

QList<doc::Document> patientCard()
{
    return {
        {.function = kFunction,
         .args = {"idPasien"},
         .window = {.name = u"frmKartuPasien"_s, .printerKey = kPrinterKey},
         .kind = doc::Kind::Custom,
         .custom = printCard},
    };
}

void frmKartuPasien::CetakKartu(const QString &idPasien)
{
    // A card that cannot be finished ends without a message; the reason goes to the diagnostic log.
    try {
        Koneksi::ConnectionScope connection;
        doc::print(*frmPendaftaran::module().document(kFunction), dispatch::CallArgs({idPasien}, 0));
    } catch (const std::exception &e) {
        dispatch::reportFailure(e);
    }
}

} // namespace tallyhost::registration
