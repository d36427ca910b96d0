/*
 * Holds the one list of served modules and derives the rest from it: the document tables, the
 * search for a document by function name, and what the router and the printer settings are given.
 * Both lists are built on first use and kept until the program ends, so the references handed out
 * stay valid. A new module needs only its entry in servedModules to reach all of these.
 */
#include "app/wiring.h"

#include "bridge/bridging/frmbridging.h"
#include "bridge/gizi/frmgizi.h"
#include "bridge/pmkp/frmpmkp.h"
#include "cashier/frmkasir.h"
#include "core/printerkeys.h"
#include "logistics/frmlogistik.h"
#include "management/akuntansi/frmakuntansi.h"
#include "management/laporanpelayanan/frmlaporanpelayanan.h"
#include "management/piutang/frmpiutang.h"
#include "management/remun/frmremun.h"
#include "management/sdm/frmsdm.h"
#include "management/simakbmn/frmsimakbmn.h"
#include "medical_records/frmrekammediselektronik.h"
#include "mortuary_records/frmjenazah.h"
#include "mortuary_records/frmrekammedis.h"
#include "pharmacy/formfarmasi.h"
#include "pharmacy_counter/frmfarmasiapotik.h"
#include "printing/documents.h"
#include "printing/printsetup.h"
#include "queue_dental/frmcetakantrian.h"
#include "queue_dental/frmtatarekening.h"
#include "queue_dental/rawatjalan/frmrajal.h"
#include "registration/frmpendaftaran.h"

#include <QSet>
#include <stdexcept>

namespace tallyhost::app {

namespace {

// A module with a document table: its path is the one the table names.
ServedModule served(const doc::Module &table, QByteArray (*dispatcher)(const QString &))
{
    // The path is taken from the table itself, so the router and the table cannot disagree about
    // it. The entry keeps the table's address, not a copy: the table must outlive the list.
    return {table.options().dispatcher.path, dispatcher, &table};
}

// The list is the service's wiring: a slip in it is a fault of the build, found before any request
// is served.
void check(const QList<ServedModule> &modules)
{
    QSet<QString> paths;
    for (const ServedModule &m : modules) {
        // One message serves all three slips and ends in the path, so for an empty path nothing
        // follows the colon.
        if (m.path.isEmpty() || paths.contains(m.path) || !m.dispatcher)
            throw std::logic_error("module list: a path is empty, given twice or without a dispatcher: "
                                   + m.path.toStdString());
        paths.insert(m.path);
    }
}

} // namespace

const QList<ServedModule> &servedModules()
{
    // Initialising a local static runs once, even with several threads calling. If check throws,
    // the static stays unset and the next call builds and throws again.
    static const QList<ServedModule> modules = [] {
        const QList<ServedModule> list = {
            served(cashier::frmKasir::module(), &cashier::frmKasir::Kasir),
            served(registration::frmPendaftaran::module(), &registration::frmPendaftaran::Pendaftaran),
            served(management::frmLaporanPelayanan::module(), &management::frmLaporanPelayanan::laporanPelayanan),
            served(medical_records::frmRekamMedisElektronik::module(), &medical_records::frmRekamMedisElektronik::Fungsi),
            served(pharmacy::FormFarmasi::module(), &pharmacy::FormFarmasi::Farmasi),
            served(pharmacy_counter::frmFarmasiApotik::module(), &pharmacy_counter::frmFarmasiApotik::farmasiApotik),
            served(management::frmPiutang::module(), &management::frmPiutang::Piutang),
            served(management::frmAkuntansi::module(), &management::frmAkuntansi::akuntansi),
            served(management::frmRemun::module(), &management::frmRemun::Remun),
            served(queue_dental::frmCetakAntrian::module(), &queue_dental::frmCetakAntrian::CetakAntrian),
            served(queue_dental::frmCetakAntrian::onlineModule(), &queue_dental::frmCetakAntrian::CetakAntrianOnline),
            served(queue_dental::frmRajal::module(), &queue_dental::frmRajal::RawatJalan),
            {queue_dental::frmTataRekening::path(), &queue_dental::frmTataRekening::TataRekening},
            served(bridge::frmGizi::module(), &bridge::frmGizi::gizi),
            served(bridge::frmBridging::module(), &bridge::frmBridging::Fungsi),
            served(bridge::frmPmkp::module(), &bridge::frmPmkp::pmkp),
            served(management::frmSdm::module(), &management::frmSdm::Fungsi),
            served(management::frmSimakBmn::module(), &management::frmSimakBmn::Fungsi),
            served(logistics::frmLogistik::module(), &logistics::frmLogistik::Logistik),
            served(mortuary_records::frmJenazah::module(), &mortuary_records::frmJenazah::Fungsi),
            served(mortuary_records::frmRekamMedis::module(), &mortuary_records::frmRekamMedis::Fungsi),
        };
        // Checked before it is returned, so a faulty list is not handed to a caller.
        check(list);
        return list;
    }();
    return modules;
}

const QList<const doc::Module *> &documentModules()
{
    // The frmTataRekening entry has no table and is passed over, so the 21 modules give 20 tables.
    static const QList<const doc::Module *> tables = [] {
        QList<const doc::Module *> out;
        for (const ServedModule &m : servedModules())
            if (m.table)
                out << m.table;
        return out;
    }();
    return tables;
}

const doc::Document *documentOfFunction(const QString &function)
{
    // The search runs in list order and stops at the first hit, so the order of the modules
    // decides if two tables hold the same function. The document found stays the property of its
    // table.
    for (const doc::Module *module : documentModules())
        if (const doc::Document *document = module->document(function))
            return document;
    return nullptr;
}

void registerDispatchers(RequestRouter &router)
{
    // When this is the first use of the list, a slip in it throws here, before the router has
    // taken a path.
    for (const ServedModule &m : servedModules())
        router.setDispatcher(m.path, m.dispatcher);
    for (const doc::Module *module : documentModules())
        printerkeys::addReadKeys(module->printerKeys());
}

void plugServices()
{
    // runMainWindow calls this before it builds the main window and registers the dispatchers, so
    // printing has been started by then.
    printing::startPrinting();
}

} // namespace tallyhost::app
