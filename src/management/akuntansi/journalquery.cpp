/*
 * Builds the SQL of the revenue and administration journals from a set of choices. journalSql
 * turns the choices that do not depend on a request into one text, joining the service lines to
 * their visit, registration and mapping rows. journalQuery keeps that text and, for each request,
 * copies it and appends the date window, department, room and order. The helper texts used by
 * journalSql carry names in braces, which codes::expand fills in at its end; what is appended
 * later gets no such expansion.
 */
#include "management/akuntansi/journalquery.h"

#include "management/financecodes.h"
#include "management/financeconditions.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using J = JournalQuery;
using namespace printing::periodreport::builder;

// Makes an SQL text literal and doubles the quotes inside it: a'b becomes 'a''b'.
QString quotedText(const char *text)
{
    return u'\'' + QString::fromUtf8(text).replace(u'\'', u"''"_s) + u'\'';
}

QString roomName(J::Room room)
{
    switch (room) {
    case J::Room::Visit:
        return u"ru.namaruangan"_s;
    case J::Room::VisitPharmacyAsFarmasi:
        return u"case when jp.id = {pharmacyProductType} then {pharmacyRoomName} else ru.namaruangan end"_s;
    case J::Room::LastRoom:
        return u"rl.namaruangan"_s;
    }
    return {};
}

// The registrations' last room's department the department value keeps.
Statement departmentCondition(J::Department department, const QString &value)
{
    const QString column = u"rl.objectdepartemenfk"_s;
    const QString what = u"department"_s;
    switch (department) {
    case J::Department::Outpatient:
        return filters::idCondition(column, filters::mapValue(value, conditions::departments::outpatient(), what));
    case J::Department::InpatientWhenGiven:
        return filters::idCondition(column, filters::mapValue(value, conditions::departments::inpatientWhenGiven(), what));
    case J::Department::ValueWhenGiven:
        return equalsIfGiven(column, value, what);
    }
    return {};
}

QString journalSql(const JournalQuery &j)
{
    const QString account = j.pharmacyAccount == J::PharmacyAccount::Outpatient ? u"{pharmacyAccountOutpatient}"_s
                                                                                 : u"{pharmacyAccountInpatient}"_s;
    // The choice changes only the total; the detail's own hargajual column stays as stored. Price
    // 100, discount 10 and quantity 3 give 270. Without a price the same line gives -30 under
    // NullAsZero and null otherwise.
    const QString price = j.price == J::Price::NullAsZero ? u"coalesce(pp.hargajual, 0)"_s : u"pp.hargajual"_s;
    const QString accountColumns =
        u"case when jp.id = {pharmacyProductType} then %1 else mj.kdperkiraan end as kdperkiraan, "
        "case when jp.id = {pharmacyProductType} then {pharmacyAccountName} else mj.namaperkiraan end as namaperkiraan, "
        "(%2 - coalesce(pp.hargadiscount, 0)) * pp.jumlah as total, %3 as keterangan"_s.arg(account, price, quotedText(j.description));
    const QString select = j.columns == J::Columns::Daily
                               ? u"select pd.noregistrasi, %1 as namaruangan, pp.produkfk, %2"_s.arg(roomName(j.room), accountColumns)
                               : u"select pd.tglregistrasi, pd.noregistrasi || '/' || ps.nocm as regcm, ps.namapasien, %1 as namaruangan, "
                                 "pp.produkfk as kode, pr.namaproduk as layanan, pp.hargajual, pp.jumlah, %2"_s.arg(roomName(j.room), accountColumns);
    // A product type's rows of the visit's own room win over those of any room: a service is booked
    // under the rows of one of them, never under both.
    const QString fits = j.mapping == J::Mapping::ProductTypeInVisitRoom
                             ? u"mj.jpid = jp.id and (mj.objectruanganfk = apd.objectruanganfk"
                               " or (mj.objectruanganfk = {anyRoom} and not exists (select 1 from mapjurnalmanual own"
                               " where own.jenis = mj.jenis and own.jpid = jp.id and own.objectruanganfk = apd.objectruanganfk)))"_s
                             : u"mj.jpid = pp.produkfk and mj.objectruanganfk = pd.objectruanganlastfk"_s;
    // A service line without a product passes neither test, since both "in" and "not in" give null
    // for a null.
    const QString products = j.products == J::Products::Revenue ? u"pp.produkfk not in ({deposit}, {administrationProducts})"_s
                                                                : u"pp.produkfk in ({administrationProducts})"_s;
    // The mapping join is an inner one. Under ProductTypeInVisitRoom a product without a type has
    // a null jp.id and gives no line, while ProductInLastRoom matches the product itself and can
    // still keep it. The where ends on a complete condition, so the conditions appended later have
    // to go on with "and".
    return codes::expand(select + uR"sql(
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    %1 join pasien_m ps on ps.id = pd.nocmfk
    left join produk_m pr on pr.id = pp.produkfk
    left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
    join mapjurnalmanual mj on mj.jenis = {revenuePosting} and %2
    left join ruangan_m ru on ru.id = apd.objectruanganfk
    left join ruangan_m rl on rl.id = pd.objectruanganlastfk
    where %3)sql"_s.arg(j.patientRequired ? QString() : u"left"_s, fits, products));
}

// The keys pp.norec and mj.id break ties, so lines with equal names keep a steady order and the
// lines of one service stay together.
QString order(J::Order order)
{
    switch (order) {
    case J::Order::ProductName:
        return u"\n    order by pr.namaproduk, pp.norec, mj.id"_s;
    case J::Order::PatientName:
        return u"\n    order by ps.namapasien, pp.norec, mj.id"_s;
    case J::Order::None:
        break;
    }
    return {};
}

} // namespace

printing::periodreport::Builder journalQuery(const JournalQuery &journal)
{
    // The SQL is composed once, when the builder is made, and the description pointer is read only
    // then. Each request works on its own Statement, so conditions do not pile up.
    return [journal, sql = journalSql(journal)](const Args &a) {
        Statement s(sql);
        // The department is tested on the registration's last room but the room on the visit: for
        // a visit in room 5 of a registration that ended in room 9, "ruangan" has to be 5 and the
        // department that of room 9.
        s.append(conditions::window(u"pp.tglpelayanan"_s, arg(a, u"dateFrom"_s), arg(a, u"dateTo"_s)))
            .append(departmentCondition(journal.department, arg(a, u"departemen"_s)))
            .append(equalsIfGiven(u"apd.objectruanganfk"_s, arg(a, u"ruangan"_s), u"room"_s))
            .append(order(journal.order));
        Prepared p{s, {}};
        p.parameters.insert(u"PrintedBy"_s, arg(a, u"printedBy"_s));
        return p;
    };
}

} // namespace tallyhost::management
