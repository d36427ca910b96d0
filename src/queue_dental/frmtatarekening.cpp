#include "queue_dental/frmtatarekening.h"

#include "core/jnode.h"
#include "printing/dispatchquery.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::queue_dental {

namespace {

constexpr int kTataRekeningPairs = 2;

} // namespace

QString frmTataRekening::path()
{
    return u"\\printvb\\tata-rekening"_s;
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
