#include "app/wiring.h"

#include "bridge/frmbridging.h"
#include "bridge/frmgizi.h"
#include "bridge/frmpmkp.h"
#include "cashier/frmkasir.h"
#include "core/printerkeys.h"
#include "core/requestrouter.h"
#include "logistics/frmlogistik.h"
#include "management/frmakuntansi.h"
#include "management/frmlaporanpelayanan.h"
#include "management/frmsdm.h"
#include "management/frmsimakbmn.h"
#include "management/frmpiutang.h"
#include "management/frmremun.h"
#include "medical_records/frmrekammediselektronik.h"
#include "mortuary_records/frmjenazah.h"
#include "mortuary_records/frmrekammedis.h"
#include "pharmacy/formfarmasi.h"
#include "pharmacy_counter/frmfarmasiapotik.h"
#include "printing/documents.h"
#include "printing/printsetup.h"
#include "queue_dental/frmcetakantrian.h"
#include "queue_dental/frmrajal.h"
#include "registration/frmpendaftaran.h"

namespace tallyhost::app {

const QList<const doc::Module *> &documentModules()
{
    static const QList<const doc::Module *> modules = {
        &cashier::frmKasir::module(),
        &registration::frmPendaftaran::module(),
        &management::frmLaporanPelayanan::module(),
        &medical_records::frmRekamMedisElektronik::module(),
        &pharmacy::FormFarmasi::module(),
        &pharmacy_counter::frmFarmasiApotik::module(),
        &management::frmPiutang::module(),
        &management::frmAkuntansi::module(),
        &management::frmRemun::module(),
        &queue_dental::frmCetakAntrian::module(),
        &queue_dental::frmCetakAntrian::onlineModule(),
        &queue_dental::frmRajal::module(),
        &bridge::frmGizi::module(),
        &bridge::frmBridging::module(),
        &bridge::frmPmkp::module(),
        &management::frmSdm::module(),
        &management::frmSimakBmn::module(),
        &logistics::frmLogistik::module(),
        &mortuary_records::frmJenazah::module(),
        &mortuary_records::frmRekamMedis::module(),
    };
    return modules;
}

const doc::Document *documentOfFunction(const QString &function)
{
    for (const doc::Module *module : documentModules())
        if (const doc::Document *document = module->document(function))
            return document;
    return nullptr;
}

void registerDispatchers(RequestRouter &router)
{
    router.setDispatcher(QStringLiteral("\\printvb\\kasir"), &cashier::frmKasir::Kasir);
    router.setDispatcher(QStringLiteral("\\printvb\\Pendaftaran"), &registration::frmPendaftaran::Pendaftaran);
    router.setDispatcher(QStringLiteral("\\printvb\\laporanPelayanan"), &management::frmLaporanPelayanan::laporanPelayanan);
    router.setDispatcher(QStringLiteral("\\printvb\\e-rekammedis"), &medical_records::frmRekamMedisElektronik::Fungsi);
    router.setDispatcher(QStringLiteral("\\printvb\\farmasi"), &pharmacy::FormFarmasi::Farmasi);
    router.setDispatcher(QStringLiteral("\\printvb\\farmasiApotik"), &pharmacy_counter::frmFarmasiApotik::farmasiApotik);
    router.setDispatcher(QStringLiteral("\\printvb\\Piutang"), &management::frmPiutang::Piutang);
    router.setDispatcher(QStringLiteral("\\printvb\\akuntansi"), &management::frmAkuntansi::akuntansi);
    router.setDispatcher(QStringLiteral("\\printvb\\remun"), &management::frmRemun::Remun);
    router.setDispatcher(QStringLiteral("\\printvb\\cetak-antrian"), &queue_dental::frmCetakAntrian::CetakAntrian);
    router.setDispatcher(QStringLiteral("\\printvb\\cetak-antrian-online"),
                         &queue_dental::frmCetakAntrian::CetakAntrianOnline);
    router.setDispatcher(QStringLiteral("\\formvb\\rawat-jalan"), &queue_dental::frmRajal::RawatJalan);
    router.setDispatcher(QStringLiteral("\\printvb\\tata-rekening"), &queue_dental::frmTataRekening::TataRekening);
    router.setDispatcher(QStringLiteral("\\printvb\\gizi"), &bridge::frmGizi::gizi);
    router.setDispatcher(QStringLiteral("\\printvb\\bridging"), &bridge::frmBridging::Fungsi);
    router.setDispatcher(QStringLiteral("\\printvb\\pmkp"), &bridge::frmPmkp::pmkp);
    router.setDispatcher(QStringLiteral("\\printvb\\sdm"), &management::frmSdm::Fungsi);
    router.setDispatcher(QStringLiteral("\\printvb\\simakbmn"), &management::frmSimakBmn::Fungsi);
    router.setDispatcher(QStringLiteral("\\printvb\\logistik"), &logistics::frmLogistik::Logistik);
    router.setDispatcher(QStringLiteral("\\printvb\\jenazah"), &mortuary_records::frmJenazah::Fungsi);
    router.setDispatcher(QStringLiteral("\\printvb\\rekammedis"), &mortuary_records::frmRekamMedis::Fungsi);
    for (const doc::Module *module : documentModules())
        printerkeys::addReadKeys(module->printerKeys());
}

void plugServices()
{
    printing::startPrinting();
}

} // namespace tallyhost::app
