#include "registration/frmpendaftaran.h"

#include "core/savetofile.h"
#include "printing/documents.h"
#include "registration/deskdocuments.h"
#include "registration/desktexts.h"
#include "registration/radiologyviewer.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// The radiology viewer for a patient's study (value 1) and view type (value 2).
doc::Document radiologyViewer()
{
    return {.function = u"frmPendaftaran.RIS"_s,
            .args = {"PID", "VTYPE"},
            .selectors = {deskSelector("RIS", "mo@lumen", "p1, p2")},
            .kind = doc::Kind::Custom,
            .custom = [](doc::PrintCall &call) { radiology::openViewer(call.arg(u"PID"_s), call.arg(u"VTYPE"_s)); }};
}

QList<doc::Document> desk()
{
    QList<doc::Document> all;
    all << registrationSlips() << insuranceLetters() << serviceSlips() << labelsAndBands() << sheets() << doctorLetters()
        << orderReceipt() << inpatientSheets() << registrationLists() << appointmentLetters() << radiologyViewer()
        << captures() << patientCard() << olderPrintWindow();
    return all;
}

QList<doc::Route> routes()
{
    return {
        {{u"cek-konek"_s, u"Ok!!"_s}},
        // The label printer named "...ZT410..." (not at its start) takes the two-label layout.
        {deskSelector("cetak-labelpasien", "vtk@lumen", "p1 to p3"),
         {u"frmCetakPendaftaran.cetakLabelPasien"_s, u"frmCetakPendaftaran.cetakLabelPasienZebra"_s},
         [](const dispatch::DispatchQuery &) -> std::optional<int> {
             const QString printer = SavetoFile::ReadIni(u"Setting.ini"_s, u"Printer"_s, u"LabelPasien"_s);
             return texts::isZebraLabelPrinter(printer) ? 1 : 0;
         }},
    };
}

} // namespace

const doc::Module &frmPendaftaran::module()
{
    static const doc::Module table = [] {
        // The designs the desk holds though no window prints them have their sections' handlers too.
        registerIdleSheetHandlers();
        registerIdleLabelHandlers();
        return doc::Module({u"Pendaftaran"_s, {u"\\printvb\\Pendaftaran"_s, 8}}, desk(), routes());
    }();
    return table;
}

QByteArray frmPendaftaran::Pendaftaran(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::registration
