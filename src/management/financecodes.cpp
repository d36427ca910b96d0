#include "management/financecodes.h"

#include "management/departmentvalue.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace tallyhost::management::codes {

namespace {

QString quoted(const char *text)
{
    return QLatin1Char('\'') + QString::fromUtf8(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A patient group (kelompokpasien_m.id) as the finance documents book it: the receivable it is
// journalled to, and the amount column it adds to in the reversal detail and in the guarantor
// journal ("" where it adds to none). The per-patient guarantor documents bill the company groups.
struct PatientGroup {
    int id;
    const char *receivable;
    const char *account;
    const char *reversalColumn;
    const char *guarantorColumn;
    bool companyGroup;
};

constexpr PatientGroup kPatientGroups[] = {
    {1, "Piutang Pasien Perjanjian", "11470000140201", "umum", "umum", false},
    {2, "Piutang BPJS", "11450000140201", "bpjs", "bpjs", false},
    {3, "Piutang Perusahaan", "11440000140201", "perusahaan", "perusahaan", true},
    {4, "Piutang BPJS", "11450000140201", "bpjs", "bpjs", false},
    {5, "Piutang Perusahaan", "11440000140201", "perusahaan", "perusahaan", true},
    {6, "Piutang Pasien Perjanjian", "11470000140201", "umum", "", false},
};
// The account of a receivable whose group is none of the above, or unknown.
constexpr const char *kOtherGroupAccount = "11470000140201";
constexpr const char *kGroupColumns[] = {"umum", "perusahaan", "bpjs"};

// Every fragment reads the registration's patient group as kp.id.
constexpr auto kGroup = "kp.id";

QString groupCase(const char *PatientGroup::*value, const QString &otherwise)
{
    QString sql = QStringLiteral("case");
    for (const PatientGroup &g : kPatientGroups)
        sql += QStringLiteral(" when %1 = %2 then %3").arg(QLatin1String(kGroup)).arg(g.id).arg(quoted(g.*value));
    return sql + QStringLiteral(" else %1 end").arg(otherwise);
}

QString groupSums(const char *PatientGroup::*column, const QString &amount)
{
    QStringList sums;
    for (const char *name : kGroupColumns) {
        QStringList ids;
        for (const PatientGroup &g : kPatientGroups)
            if (QLatin1String(g.*column) == QLatin1String(name))
                ids << QString::number(g.id);
        sums << QStringLiteral("sum(case when %1 in (%2) then %3 else 0 end) as %4").arg(QLatin1String(kGroup), ids.join(QStringLiteral(", ")), amount,
                                                                                        QLatin1String(name));
    }
    return sums.join(QStringLiteral(", "));
}

QString companyGroups()
{
    QStringList ids;
    for (const PatientGroup &g : kPatientGroups)
        if (g.companyGroup)
            ids << QString::number(g.id);
    return ids.join(QStringLiteral(", "));
}

// The remuneration components (strukdetailpagu_t.jenispagufk) and the column each one's total is in.
struct Component {
    int id;
    const char *column;
};
constexpr Component kComponents[] = {{7, "JasaDr"},    {8, "Paramedis"},     {9, "PostRemun"},
                                     {10, "Direksi"},  {11, "StaffDireksi"}, {12, "Manajemen"}};

// The six component totals of the pay-pool detail rows sdp; other components count in none.
QString componentSums()
{
    QStringList sums;
    for (const Component &c : kComponents)
        sums << QStringLiteral("sum(case when sdp.jenispagufk = %1 then sdp.jenispagunilai else 0 end) as %2").arg(c.id).arg(QLatin1String(c.column));
    return sums.join(QStringLiteral(", "));
}

const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> c;
        // Products and what they are grouped under.
        c[QStringLiteral("registrationTicket")] = QStringLiteral("395");
        c[QStringLiteral("cardEmbossing")] = QStringLiteral("10013116");
        c[QStringLiteral("deposit")] = QStringLiteral("402611");
        c[QStringLiteral("administrationProducts")] = QStringLiteral("10011571, 10011572");
        c[QStringLiteral("consultationGroup")] = QStringLiteral("26");
        c[QStringLiteral("procedureGroups")] = QStringLiteral("1, 2, 3, 4, 8, 9, 10, 11, 13, 14");
        c[QStringLiteral("prescriptionDetailType")] = QStringLiteral("474");
        // The journals.
        c[QStringLiteral("pharmacyProductType")] = QStringLiteral("97");
        c[QStringLiteral("pharmacyAccountName")] = quoted("Pendt. Tindakan Ka Instalasi Farmasi");
        c[QStringLiteral("pharmacyAccountOutpatient")] = quoted("41110040121001");
        c[QStringLiteral("pharmacyAccountInpatient")] = quoted("41120040121001");
        c[QStringLiteral("pharmacyRoomName")] = quoted("Farmasi");
        c[QStringLiteral("anyRoom")] = QStringLiteral("999");
        c[QStringLiteral("revenuePosting")] = quoted("Pendapatan");
        c[QStringLiteral("reversalPosting")] = quoted("JurnalBalik");
        c[QStringLiteral("depositAccount")] = quoted("21140030140301");
        c[QStringLiteral("depositDescription")] = quoted("Uang Muka Pasien ");
        c[QStringLiteral("inpatientDepartment")] = QString::number(kInpatientDepartment);
        c[QStringLiteral("outsideInpatient")] = QString::number(kOutsideInpatient);
        // Receivables.
        c[QStringLiteral("guarantorPayment")] = QStringLiteral("76");
        c[QStringLiteral("companyGroups")] = companyGroups();
        c[QStringLiteral("receivableDescription")] = groupCase(&PatientGroup::receivable, QStringLiteral("null"));
        c[QStringLiteral("receivableAccount")] = groupCase(&PatientGroup::account, quoted(kOtherGroupAccount));
        // The remuneration: the paramedics' component, the six component totals and the moment after
        // which service lines count.
        c[QStringLiteral("paramedics")] = QString::number(kComponents[1].id);
        c[QStringLiteral("remunerationCutoff")] = quoted("2019-05-31 23:59");
        c[QStringLiteral("remunerationComponents")] = componentSums();
        return c;
    }();
    return codes;
}

} // namespace

Decimal stampDuty(const Decimal &sum)
{
    for (const StampDutyBand &band : kStampDutyBands)
        if (sum >= band.from)
            return band.duty;
    return Decimal();
}

QString code(const QString &name)
{
    const auto it = table().find(name);
    if (it == table().end())
        qFatal("finance codes: no code named \"%s\"", qPrintable(name));
    return *it;
}

QString expand(const char *sql)
{
    return expand(QString::fromUtf8(sql));
}

QString expand(const QString &text)
{
    // "{name}" for a code; "{reversalColumns:EXPR}" and "{guarantorColumns:EXPR}" for the sums of an
    // amount by the patient-group columns of the reversal detail and of the guarantor journal.
    static const QRegularExpression mark(QStringLiteral("\\{(\\w+)(?::([^{}]+))?\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = mark.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        if (name == QLatin1String("reversalColumns"))
            out += groupSums(&PatientGroup::reversalColumn, m.captured(2));
        else if (name == QLatin1String("guarantorColumns"))
            out += groupSums(&PatientGroup::guarantorColumn, m.captured(2));
        else
            out += code(name);
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

} // namespace tallyhost::management::codes
