#include "management/simakbmn/frmsimakbmn.h"

#include "management/simakbmn/simakbmn.h"
#include "printing/druglabel.h"

namespace tallyhost::management {

namespace {

namespace druglabel = printing::druglabel;

const QString kLabelFunction = QStringLiteral("frmSimakBmn.CetakEtiketZpl");

doc::Document labelDocument()
{
    return {
        .function = kLabelFunction,
        .args = {"norecResep", doc::copies("jumlahCopy")},
        .window = {.printerKey = druglabel::printerKey(), .defaultPrinterFallback = true},
        .kind = doc::Kind::Custom,
        // The label the logistics desk and the pharmacy counter print, for each item and copy.
        .custom = [](doc::PrintCall &call) {
            druglabel::printLabels(call.arg(QStringLiteral("norecResep")), call.copies(), kLabelFunction);
        },
    };
}

} // namespace

const doc::Module &frmSimakBmn::module()
{
    static const doc::Module table({.name = QStringLiteral("simakbmn"), .dispatcher = {.path = QStringLiteral("\\printvb\\simakbmn"), .pairLimit = 4}},
                                   {simak::exportDocument(), labelDocument()}, {doc::connectionCheck()});
    return table;
}

QByteArray frmSimakBmn::Fungsi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

void frmSimakBmn::CetakEtiketZpl(const QString &prescription, qint16 copies)
{
    doc::print(*module().document(kLabelFunction), dispatch::CallArgs({prescription, QString()}, copies));
}

} // namespace tallyhost::management
