#include "pharmacy/formfarmasi.h"

#include "pharmacy/documents.h"
#include "pharmacy_counter/documents.h"

namespace tallyhost::pharmacy {

namespace {

using doc::pending;

// The pharmacy counter's reports not built yet: their selectors answer their status with "Error".
// Those that are built come from the counter's module.
QList<doc::Document> counterDocuments()
{
    const QString byDoctor = QStringLiteral("Cetak Penjualan Obat Per Dokter");
    const QString nonService = QStringLiteral("Cetak Detail Penjualan Obat Non Layanan");
    const QString detail = QStringLiteral("Cetak Detail Penjualan Obat");
    const QString recap = QStringLiteral("Cetak Rekap Penjualan Obat");
    return {
        pending("frmCRDetailPengeluaranObat.Cetak", {.text = "cetak-DetailPengeluaranObat", .status = byDoctor, .calls = {"p0 to p6"}}),
        pending("frmCRPemakaianVaksin.CetakDetail", {.text = "cetak-detailPemakaianVaksin", .status = nonService, .calls = {"p0 to p4"}}),
        pending("frmCRPemakaianVaksin.cetakRekap", {.text = "cetak-RekapPemakaianVaksin", .status = nonService, .calls = {"p0 to p4"}}),
        pending("frmPenjualanObatDetail.Cetak", {.text = "cetak-DetailPenjualanObat", .status = detail, .calls = {"p0 to p6"}}),
        pending("frmPenjualanObatDetail.cetakRekap", {.text = "cetak-RekapPenjualanObat", .status = recap, .calls = {"p0 to p6"}}),
        pending("frmPenjualanObatBhp.Cetak", {.text = "cetak-DetailPenjualanObat-Bhp", .status = detail, .calls = {"p0 to p6"}}),
        pending("frmPenjualanObatBhp.cetakRekap", {.text = "cetak-RekapPenjualanObat-Bhp", .status = recap, .calls = {"p0 to p6"}}),
    };
}

doc::Module *makeModule()
{
    QList<doc::Document> documents;
    for (const QList<doc::Document> &group :
         {drugLabelDocuments(), wardLabelDocuments(), saleLabelDocuments(), identityLabelDocuments(), labOrderLabelDocuments(),
          smallLabelDocuments(), recapLabelDocuments(), timeRecapLabelDocuments(), queueTicketDocuments(), counterDocuments(),
          pharmacy_counter::pharmacyReportDocuments()})
        documents << group;
    // Two selectors print nothing whatever their values.
    QList<doc::Route> routes = {
        {.selector = {.text = "cetak-label-lab-pa", .status = "Sedang Dicetak!!", .by = "ri@lumen"}},
        {.selector = {.text = "cetak-LabelFarmasiRekap-ceklis-putih", .status = "Cetak Label Farmasi"}},
    };
    return new doc::Module({.name = QStringLiteral("farmasi"),
                            .dispatcher = {.path = QStringLiteral("\\printvb\\farmasi"), .pairLimit = 8}},
                           std::move(documents), std::move(routes));
}

} // namespace

const doc::Module &FormFarmasi::module()
{
    static const doc::Module *table = makeModule();
    return *table;
}

QByteArray FormFarmasi::Farmasi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::pharmacy
