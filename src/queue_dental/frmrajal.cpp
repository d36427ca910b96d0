#include "queue_dental/frmrajal.h"

#include "core/jnode.h"
#include "core/koneksi.h"
#include "printing/dispatcher.h"
#include "printing/dispatchquery.h"
#include "queue_dental/frmdiagramodonto.h"
#include "queue_dental/odontoprint.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::queue_dental {

namespace {

constexpr int kRawatJalanPairs = 4;
constexpr int kTataRekeningPairs = 2;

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

} // namespace

const doc::Module &frmRajal::module()
{
    static const doc::Module table({.name = u"rawat-jalan"_s,
                                    .dispatcher = {.path = u"\\formvb\\rawat-jalan"_s, .pairLimit = kRawatJalanPairs}},
                                   {chartDocument()},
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

QByteArray frmTataRekening::TataRekening(const QString &QueryText)
{
    if (QueryText.isEmpty())
        return QByteArray();
    const dispatch::DispatchQuery query(QueryText, kTataRekeningPairs);
    if (query.pairCount() < kTataRekeningPairs || query.selector() == QLatin1String("cetak"))
        return QByteArray();
    JNode reply;
    reply.setValue(u"Status"_s, u"Error"_s);
    return replyBytes(&reply);
}

} // namespace tallyhost::queue_dental
