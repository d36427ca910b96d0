#include "registration/frmpendaftaran.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "printing/documents.h"
#include "registration/deskdocuments.h"
#include "registration/desktexts.h"
#include "registration/radiologyviewer.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

const QString kPrinting = u"Sedang Dicetak!!"_s;

// The documents of the desk's letters, census, sheets and capture windows, which this service does
// not have yet: their selectors answer their status with "Error".
QList<doc::Document> laterDocuments()
{
    return {
        doc::pending("frmCRCetakDaftarPasien.CetakPasienDaftar", deskSelector("cetak-pasiendaftar", "vtk@lumen", "p1 to p7")),
        doc::pending("frmCRCetakSensus.CetakSensus", deskSelector("cetak-sensus", "vtk@lumen", "p1 to p7")),
        doc::pending("frmCRCetakSensusBPJS.CetakSensusBPJS", deskSelector("cetak-sensusbpjs", "vtk@lumen", "p1 to p7")),
        doc::pending("frmCRCetakPasienPerjanjian.CetakPerjanjian", deskSelector("cetak-suratPerjanjian", "n@lumen", "p1 to p3")),
        doc::pending("frmCRCetakPasienPerjanjian.CetakPerjanjianbypasienID",
                     deskSelector("cetak-suratPerjanjian-bypasienID", "n@lumen", "p1 to p3")),
        doc::pending("frmLembarIdentitas.Cetak", deskSelector("cetak-lembar-identitas", "vtk@lumen", "p1 to p6")),
        doc::pending("frmFoto.LoadForm", {u"simpan-foto-pasien"_s, u"nampil atuh!!"_s, u"mo@lumen & ubro"_s, {u"p1 to p3"_s}}),
        doc::pending("frmLembarRanap.Cetak", deskSelector("cetak-lembar-ranap", "vtk@lumen", "p1 to p6")),
        doc::pending("frmBuktiLayananOrder.Cetak", deskSelector("cetak-buktilayanan-order-penunjang", "ri@lumen", "p1 to p3")),
        doc::pending("frmSuratDokter.CetakSuratDokter", deskSelector("cetak-suratketerangandokter", "ri@lumen", "p1 to p3")),
        doc::pending("frmSuratDokter.CetakSuratKeteranganSakit", deskSelector("cetak-suratketerangansakit", "ri@lumen", "p1 to p3")),
    };
}

// The radiology viewer for a patient's study (value 1) and view type (value 2).
doc::Document radiologyViewer()
{
    return {.function = u"frmPendaftaran.RIS"_s,
            .args = {"PID", "VTYPE"},
            .selectors = {deskSelector("RIS", "mo@lumen", "p1, p2")},
            .kind = doc::Kind::Custom,
            .custom = [](doc::PrintCall &call) { radiology::openViewer(call.arg(u"PID"_s), call.arg(u"VTYPE"_s)); }};
}

// Signature capture stores a picture into an existing fotottd_m row: the row is made first when the
// id has none.
doc::Document signatureCapture()
{
    return {.function = u"frmFotoTTD.LoadForm"_s,
            .args = {"idFoto", "p2", "p3"},
            .selectors = {{u"simpan-foto-ttd"_s, u"nampil atuh!!"_s, u"mo@lumen & ubro"_s, {u"p1 to p3"_s}}},
            .kind = doc::Kind::Custom,
            .custom = [](doc::PrintCall &call) {
                const QString id = call.arg(u"idFoto"_s);
                bool exists = false;
                try {
                    exists = !Koneksi::ReadRs(u"select * from fotottd_m where id = ?"_s, {id}).isEmpty();
                } catch (const std::exception &) {
                    // A failed read leads to the insert being tried, as a row that is not there would.
                }
                if (!exists) {
                    try {
                        Koneksi::OpenRsForUpdate(u"insert into fotottd_m (id) values (?)"_s, {id});
                    } catch (const std::exception &e) {
                        // The capture window still opens; the failure is told.
                        dispatch::reportFailure(e);
                    }
                }
                dispatch::notAvailable(u"frmFotoTTD.LoadForm"_s);
            }};
}

QList<doc::Document> desk()
{
    QList<doc::Document> all;
    all << registrationSlips() << insuranceLetters() << serviceSlips() << labelsAndBands() << sheets() << laterDocuments()
        << radiologyViewer() << signatureCapture();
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
    static const doc::Module table({u"Pendaftaran"_s, {u"\\printvb\\Pendaftaran"_s, 8}}, desk(), routes());
    return table;
}

QByteArray frmPendaftaran::Pendaftaran(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::registration
