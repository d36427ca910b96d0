#include "queue_dental/rawatjalan/frmrajal.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "printing/dispatcher.h"
#include "printing/dispatchquery.h"
#include "printing/documenttexts.h"
#include "queue_dental/rawatjalan/frmdiagramodonto.h"
#include "queue_dental/rawatjalan/odontoprint.h"
#include "queue_dental/ticketprinter.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::queue_dental {

namespace {

constexpr int kRawatJalanPairs = 4;

// Opens the editor for the visit and loads it; a failure (a pair without its value, an id that is
// no whole number, a query that fails) ends the request without a reply, the window staying open.
bool openOdontogram(const dispatch::DispatchQuery &query)
{
    try {
        const QString norecApd = query.value(1), dokter = query.value(2), idUser = query.value(3);
        frmDiagramOdonto *editor = frmDiagramOdonto::instance();
        editor->Show();
        editor->LoadDataPasien(norecApd, dokter, idUser);
        return true;
    } catch (const std::exception &e) {
        dispatch::reportFailure(e);
        return false;
    }
}

// The registration by its number: no row, or a row without a discharge date, is no list to print.
constexpr auto kRegistrationSql = R"sql(
    select pd.tglpulang from pasiendaftar_t pd where pd.noregistrasi = ? order by pd.norec limit 1
)sql";

// The services of the visits of a discharged registration, one row per service and performing staff
// member, with the product, the visit's class and room; in the order they were given.
constexpr auto kServicesSql = R"sql(
    select pp.tglpelayanan, pr.namaproduk, pp.jumlah, kl.namakelas, ru.namaruangan, pp.hargajual, pg.namalengkap
    from pasiendaftar_t pd
    inner join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    inner join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    inner join produk_m pr on pr.id = pp.produkfk
    inner join kelas_m kl on kl.id = apd.objectkelasfk
    inner join ruangan_m ru on ru.id = apd.objectruanganfk
    inner join pelayananpasienpetugas_t ppp on ppp.pelayananpasien = pp.norec
    inner join pegawai_m pg on pg.id = ppp.objectpegawaifk
    where pd.noregistrasi = ? and pd.tglpulang is not null
    order by pp.tglpelayanan, pp.norec, ppp.norec
)sql";

// A number column as printed; nothing for a null.
QString numberText(const QVariant &value, QString (*format)(double))
{
    return value.isNull() ? QString() : format(printing::texts::toAmount(value).toDouble());
}

// One service: its date (twice), product, quantity, class, room, sale price and staff member, each
// followed by a blank.
QString serviceText(const RowSet &rows)
{
    const QString date = rows.value(u"tglpelayanan"_s).toDateTime().toString(u"dd-MM-yyyy HH:mm"_s);
    const QStringList fields = {date,
                                date,
                                rows.text(u"namaproduk"_s),
                                numberText(rows.value(u"jumlah"_s), &printing::texts::plainNumber),
                                rows.text(u"namakelas"_s),
                                rows.text(u"namaruangan"_s),
                                numberText(rows.value(u"hargajual"_s), &printing::texts::amountInFigures),
                                rows.text(u"namalengkap"_s)};
    QString text;
    for (const QString &field : fields)
        text += field + QLatin1Char(' ');
    return text;
}

void printServiceList(doc::PrintCall &call)
{
    Koneksi::ConnectionScope connection;
    const QString number = call.arg(u"noregistrasi"_s);
    const RowSet registration = Koneksi::ReadRs(QString::fromUtf8(kRegistrationSql), {number});
    if (registration.isEmpty())
        throw AppError(AppError::InvalidArgument, u"no registration has that number"_s);
    if (registration.isNull(u"tglpulang"_s))
        throw AppError(AppError::InvalidArgument, u"the registration is not discharged yet"_s);
    RowSet rows = Koneksi::ReadRs(QString::fromUtf8(kServicesSql), {number});
    QStringList services;
    for (rows.moveFirst(); !rows.atEnd(); rows.moveNext())
        services << serviceText(rows);
    printOnTicketPrinter([&](const QDateTime &now) { return serviceListLines(services, Koneksi::profile(), now); }, 1,
                         u"DaftarLayanan"_s);
}

// The list of a discharged registration's services, which the window's own code prints on the
// queue-ticket printer (no request reaches it); its failures are logged and print nothing.
doc::Document serviceList()
{
    return {.function = u"frmRajal.PrintServiceList"_s,
            .args = {"noregistrasi"},
            .window = {.name = u"frmRajal"_s, .printerKey = kTicketPrinterKey, .caption = u"Rawat Jalan"_s,
                       .defaultPrinterFallback = true},
            .output = doc::Output::Direct,
            .kind = doc::Kind::Custom,
            .onError = doc::OnError::EndSilently,
            .custom = &printServiceList};
}

} // namespace

const doc::Module &frmRajal::module()
{
    static const doc::Module table({.name = u"rawat-jalan"_s,
                                    .dispatcher = {.path = u"\\formvb\\rawat-jalan"_s, .pairLimit = kRawatJalanPairs}},
                                   {chartDocument(), serviceList()},
                                   {{.selector = {.text = u"form-odontogram"_s, .status = u"Cetak Billing!!"_s},
                                     .custom = &openOdontogram}});
    return table;
}

QByteArray frmRajal::RawatJalan(const QString &QueryText)
{
    // Every selector needs the four pairs: a shorter query is answered with nothing, whatever it asks.
    if (!QueryText.isEmpty() && dispatch::DispatchQuery(QueryText, kRawatJalanPairs).pairCount() < kRawatJalanPairs) {
        Koneksi::ConnectionScope connection;
        dispatch::reportFailure(u"the outpatient form needs four query pairs"_s);
        return QByteArray();
    }
    return module().dispatch(QueryText);
}

} // namespace tallyhost::queue_dental
