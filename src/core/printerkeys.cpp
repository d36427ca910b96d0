#include "core/printerkeys.h"

#include <algorithm>

namespace tallyhost::printerkeys {

const QStringList &offered()
{
    static const QStringList kinds = {
        QStringLiteral("Billing"),
        QStringLiteral("BuktiPendaftaran"),
        QStringLiteral("BuktiLayanan"),
        QStringLiteral("BuktiLayananRuangan"),
        QStringLiteral("BuktiLayananRuanganPerTindakan"),
        QStringLiteral("Logistik_A4"),
        QStringLiteral("CetakAntrian"),
        QStringLiteral("CetakFarmasi"),
        QStringLiteral("CetakRMK"),
        QStringLiteral("CetakGeneral"),
        QStringLiteral("CetakResep"),
        QStringLiteral("CetakLabelEtiket"),
        QStringLiteral("CetakSep"),
        QStringLiteral("Kwitansi"),
        QStringLiteral("KartuPasien"),
        QStringLiteral("LabelFarmasi"),
        QStringLiteral("LabelPasien"),
        QStringLiteral("LaporanPasienPulang"),
        QStringLiteral("LaporanPendapatanRuangan"),
        QStringLiteral("LaporanPendapatanRuanganDetail"),
        QStringLiteral("LaporanPendapatanPoli"),
        QStringLiteral("LaporanPenerimaan"),
        QStringLiteral("LaporanPenjualanObat"),
        QStringLiteral("PasienDaftar"),
        QStringLiteral("Tracer1"),
        QStringLiteral("Tracer2"),
        QStringLiteral("RegisterPelayanan"),
        QStringLiteral("RincianBiayaPelayanan"),
        QStringLiteral("RekapPenerimaan"),
        QStringLiteral("SensusBPJS"),
        QStringLiteral("SummaryList"),
        QStringLiteral("CetakLembarIdentitas"),
        QStringLiteral("CetakTriaseIGD"),
        QStringLiteral("KwitansiLayananRajal"),
        QStringLiteral("RincianBiayaRekap"),
        QStringLiteral("RincianObatAlkes"),
        QStringLiteral("LabelIdentitasPasien"),
        QStringLiteral("LabelDispensing"),
        QStringLiteral("LabelLabNextorder"),
        QStringLiteral("LabelGizi"),
        QStringLiteral("BlangkoBpjs"),
        QStringLiteral("RekapLabelFarmasi"),
        QStringLiteral("RekapLabelFarmasiPutih"),
        QStringLiteral("RekapLabelFarmasiBiru"),
        QStringLiteral("AntrianFarmasi"),
        QStringLiteral("LembarRawatInap"),
        QStringLiteral("EMR-TidakanAnastesiUmum"),
        QStringLiteral("EMR-TidakanFiksasi"),
        QStringLiteral("SuratKeteranganMeninggal"),
        QStringLiteral("SuratSerahTerimaJenazah"),
        QStringLiteral("SuratPermohonanPelayananJenazah"),
        QStringLiteral("GelangPasien"),
        QStringLiteral("SuratKeteranganDokter"),
        QStringLiteral("SuratIjinSakit"),
        QStringLiteral("GelangPasienBayi"),
        QStringLiteral("GelangPasienBiru"),
        QStringLiteral("GelangPasienMerah"),
        QStringLiteral("GelangPasienBayiNew"),
        QStringLiteral("HasilLaboratoriumSistologi"),
        QStringLiteral("HasilLaboratoriumHispatologi"),
        QStringLiteral("LabelLaboratoriumPatalogiAnatomi"),
        QStringLiteral("CetakSurkon"),
    };
    return kinds;
}

namespace {

QStringList &readKeys()
{
    static QStringList keys;
    return keys;
}

} // namespace

const QStringList &readByPrintWindows()
{
    return readKeys();
}

void addReadKeys(const QStringList &keys)
{
    for (const QString &key : keys)
        if (!key.isEmpty() && !readKeys().contains(key))
            readKeys() << key;
}

QStringList kindList()
{
    QStringList list = offered();
    QStringList more;
    for (const QString &key : readByPrintWindows())
        if (!list.contains(key) && !more.contains(key))
            more << key;
    std::sort(more.begin(), more.end());
    return list + more;
}

} // namespace tallyhost::printerkeys
