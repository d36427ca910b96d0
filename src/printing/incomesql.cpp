#include "printing/incomesql.h"

#include <QStringList>

namespace tallyhost::printing::incomesql {

namespace {

// Each payment row of receipt %1 with its share of the receipt. %2: whether the row is of a kept
// kind, %3: whether its kind comes before the kept kinds (cash first, then by id).
//
// A receipt paid back (a negative amount) is split on its amounts mirrored, so the same rule holds.
// The innermost step reads the rows: a row without an amount is given the remainder (what the receipt
// leaves after the rows that have one, when it leaves anything), on the receipt's own row among them
// (the first by kind, a kind other than cash before cash). The rows then differ from the receipt by
// the change given back or by what they lack: the change comes off the cash rows first, then off the
// other rows in their order; what they lack goes onto the first cash row, or the first row without
// one. So the shares always make the receipt.
constexpr auto kRowSharesSql = R"sql(
        select given.kind, given.kept, given.precedes, given.isown,
               given.sign * (given.amount
                             - least(greatest(given.amount, 0), greatest(given.excess - given.earlier, 0))
                             + case when given.takeorder = 1 then greatest(-given.excess, 0) else 0 end) as share
        from (
            select filled.*,
                   sum(filled.amount) over () - filled.total as excess,
                   coalesce(sum(greatest(filled.amount, 0)) over (order by filled.kind <> 1, filled.kind, filled.rowkey
                                                                  rows between unbounded preceding and 1 preceding), 0) as earlier,
                   row_number() over (order by filled.kind <> 1, filled.kind, filled.rowkey) as takeorder
            from (
                select payrow.kind, payrow.rowkey, payrow.kept, payrow.precedes, payrow.isown, payrow.sign, payrow.total,
                       coalesce(payrow.amount,
                                case when payrow.blankorder = 1 then greatest(payrow.total - payrow.known, 0) else 0 end) as amount
                from (
                    select cb.id as kind, sbmc.norec as rowkey, %2 as kept, %3 as precedes,
                           row_number() over (order by cb.id = 1, cb.id, sbmc.norec) = 1 as isown,
                           mirror.sign, mirror.sign * coalesce(%1.totaldibayar, 0) as total,
                           mirror.sign * payamount.amount as amount,
                           coalesce(sum(mirror.sign * payamount.amount) over (), 0) as known,
                           row_number() over (partition by payamount.amount is null order by cb.id = 1, cb.id, sbmc.norec) as blankorder
                    from strukbuktipenerimaancarabayar_t sbmc
                    join carabayar_m cb on cb.id = sbmc.objectcarabayarfk
                    cross join lateral (select (to_jsonb(sbmc) ->> 'totaldibayar')::numeric as amount) payamount
                    cross join lateral (select case when %1.totaldibayar < 0 then -1 else 1 end as sign) mirror
                    where sbmc.nosbmfk = %1.norec) payrow) filled) given)sql";

// One row per receipt from its rows' shares (%1), as the lateral join named %2. Where the shares are
// all 0 (a receipt of 0), the receipt's own row stands for it in the fractions.
constexpr auto kReceiptSql = R"sql(left join lateral (
    select case when bool_or(part.kind <> 1) then min(part.kind) filter (where part.kind <> 1)
                else min(part.kind) end as kind,
           coalesce(sum(part.share) filter (where part.kind = 1 and part.kept), 0) as cash,
           coalesce(sum(part.share) filter (where part.kind <> 1 and part.kept), 0) as noncash,
           coalesce(bool_or(part.kept), false) as kept,
           case when count(*) = 0 then 0
                when sum(part.share) <> 0 then coalesce(sum(part.share) filter (where part.precedes), 0) / sum(part.share)
                when bool_or(part.isown and part.precedes) then 1 else 0 end as keptfrom,
           case when count(*) = 0 then 0
                when sum(part.share) <> 0 then coalesce(sum(part.share) filter (where part.precedes or part.kept), 0) / sum(part.share)
                when bool_or(part.isown and (part.precedes or part.kept)) then 1 else 0 end as keptto,
           case when count(*) = 0 then null
                when sum(part.share) <> 0 then coalesce(sum(part.share) filter (where part.kind = 1), 0) / sum(part.share)
                when bool_or(part.isown and part.kind = 1) then 1 else 0 end as cashshare
    from (%1) part) %2 on true)sql";

// A fraction of a whole set where an amount is cut: the amount up to it, in cents, half to even; the
// whole amount at 1 or more, nothing at 0 or less (or without a fraction). A missing amount stays
// missing, as a sum leaves it out.
QString upTo(const QString &amount, const QString &fraction)
{
    const QString cut = QStringLiteral("(%1) * (%2)").arg(amount, fraction);
    return QStringLiteral("(case when (%2) >= 1 then (%1) when (%2) > 0 then %3 else (%1) * 0 end)").arg(amount, fraction, halfEven(cut));
}

} // namespace

QString halfEven(const QString &value)
{
    // An exact half cent has an even number of cents below it when the cents' remainder by 2 is a half:
    // cutting the half off keeps it even; any other value rounds to the nearest cent.
    return QStringLiteral("(case when mod(abs(%1) * 100, 2) = 0.5 then trunc(%1, 2) else round(%1, 2) end)").arg(value);
}

QString amountKindColumns(const AmountKinds &k)
{
    const QString amount = k.price + QStringLiteral(" * ") + k.quantity;
    QString ticket = QStringLiteral("%1 = %2").arg(k.product).arg(kTicketProduct);
    QString card = QStringLiteral("%1 = %2").arg(k.product).arg(kCardProduct);
    QString consultation = QStringLiteral("%1 = %2").arg(k.group).arg(kConsultationGroup);
    QString procedure = QStringLiteral("%1 in (%2)").arg(k.group, QLatin1String(kProcedureGroups));
    if (k.ticketsUnderAccommodation) {
        const QString notTicket = QStringLiteral(" and %1 not in (%2, %3)").arg(k.product).arg(kTicketProduct).arg(kCardProduct);
        ticket = QStringLiteral("%1 = 25 and ").arg(k.group) + ticket;
        card = QStringLiteral("%1 = 25 and ").arg(k.group) + card;
        consultation += notTicket;
        procedure += notTicket;
    }
    const auto column = [&](const QString &value, const QString &name) {
        return k.summed ? QStringLiteral("sum(%1) as %2").arg(value, name) : QStringLiteral("%1 as %2").arg(value, name);
    };
    QStringList columns;
    const std::pair<QString, QString> kinds[] = {
        {ticket, QStringLiteral("karcis")}, {card, QStringLiteral("embos")},
        {consultation, QStringLiteral("konsul")}, {procedure, QStringLiteral("tindakan")}};
    for (const auto &[condition, name] : kinds) {
        if (k.counts)
            columns << column(QStringLiteral("case when %1 then %2 else 0 end").arg(condition, k.quantity),
                              QStringLiteral("jml") + name);
        columns << column(QStringLiteral("case when %1 then %2 else 0 end").arg(condition, amount), name);
    }
    columns << column(QStringLiteral("coalesce(%1, 0) * %2").arg(k.discount, k.quantity), QStringLiteral("diskon"));
    return columns.join(QStringLiteral(",\n       "));
}

ReceiptPayment receiptPaymentJoin(const QString &receipt, const reportfilters::PaymentKinds &kept, const QString &alias)
{
    // A payment row's amount is read from the row as a whole, not by its column's name: a hospital's
    // table may have no amount column, and the statement must not fail there.
    const doc::Fragment keeps = kept.keeps(QStringLiteral("cb.id"));
    const doc::Fragment precedes = kept.precedes(QStringLiteral("cb.id"));
    const QString shares = QString::fromUtf8(kRowSharesSql).arg(receipt, keeps.sql, precedes.sql);
    return {QString::fromUtf8(kReceiptSql).arg(shares, alias), keeps.values + precedes.values};
}

QString receiptKindJoin(const QString &receipt, const QString &alias)
{
    return receiptPaymentJoin(receipt, reportfilters::PaymentKinds::fromRequest(QString()), alias).join;
}

doc::Clause receiptPayment(const QString &receipt, const QString &kindArgument, const QString &alias)
{
    return doc::Clause::made({kindArgument}, [receipt, kindArgument, alias](const doc::PrintCall &call) {
        const ReceiptPayment payment =
            receiptPaymentJoin(receipt, reportfilters::PaymentKinds::fromRequest(call.arg(kindArgument)), alias);
        return doc::Fragment{payment.join, payment.values};
    });
}

doc::Clause receiptPaid(const QString &kindArgument)
{
    return doc::Clause::made({kindArgument}, [kindArgument](const doc::PrintCall &call) {
        return doc::Fragment{reportfilters::PaymentKinds::fromRequest(call.arg(kindArgument)).keepsEvery()
                                 ? QStringLiteral("sbm.totaldibayar")
                                 : QStringLiteral("rk.cash + rk.noncash")};
    });
}

doc::Clause keptReceipts(const QString &kindArgument)
{
    return doc::Clause::made({kindArgument}, [kindArgument](const doc::PrintCall &call) {
        return reportfilters::PaymentKinds::fromRequest(call.arg(kindArgument)).keepsEvery() ? doc::Fragment{}
                                                                                             : doc::Fragment{QStringLiteral(" and rk.kept")};
    });
}

QString partBetween(const QString &amount, const QString &from, const QString &to)
{
    return QStringLiteral("(%1 - %2)").arg(upTo(amount, to), upTo(amount, from));
}

QString keptPartOf(const QString &amount, const QString &alias)
{
    return partBetween(amount, alias + QStringLiteral(".keptfrom"), alias + QStringLiteral(".keptto"));
}

doc::Clause keptPart(const QString &kindArgument, const QString &amount, const QString &alias)
{
    return doc::Clause::made({kindArgument}, [kindArgument, amount, alias](const doc::PrintCall &call) {
        return doc::Fragment{reportfilters::PaymentKinds::fromRequest(call.arg(kindArgument)).keepsEvery() ? amount
                                                                                                           : keptPartOf(amount, alias)};
    });
}

QString cashPart(const QString &amount, const QString &alias)
{
    return upTo(amount, alias + QStringLiteral(".cashshare"));
}

QString nonCashPart(const QString &amount, const QString &alias)
{
    return QStringLiteral("(case when %1.cashshare is null then 0 else (%2) - %3 end)").arg(alias, amount, cashPart(amount, alias));
}

QString weightedFractions(const QString &receipt, const QString &payment, const QString &fractions)
{
    QStringList columns;
    for (const QString &f : fractions.split(u',')) {
        const QString weighted = QStringLiteral("%1.totaldibayar * %2.%3").arg(receipt, payment, f);
        columns << QStringLiteral("case when sum(%1.totaldibayar) filter (where %2.%3 is not null) <> 0\n"
                                  "                then sum(%4) / sum(%1.totaldibayar) filter (where %2.%3 is not null)\n"
                                  "                else avg(%2.%3) end as %3")
                       .arg(receipt, payment, f, weighted);
    }
    return columns.join(QStringLiteral(",\n           "));
}

QString registrationPaymentJoin(const QString &registration, const QString &alias)
{
    return QStringLiteral(
               "left join lateral (\n"
               "    select count(spay.norec) as bills, count(sbmpay.norec) as receipts,\n"
               "           case when bool_or(rkpay.kind <> 1) then min(rkpay.kind) filter (where rkpay.kind <> 1)\n"
               "                else min(rkpay.kind) end as kind,\n"
               "           %4\n"
               "    from strukpelayanan_t spay\n"
               "    left join strukbuktipenerimaan_t sbmpay on sbmpay.norec = spay.nosbmlastfk\n"
               "    %1\n"
               "    where spay.noregistrasifk = %2) %3 on true")
        .arg(receiptKindJoin(QStringLiteral("sbmpay"), QStringLiteral("rkpay")), registration, alias,
             weightedFractions(QStringLiteral("sbmpay"), QStringLiteral("rkpay"), QStringLiteral("cashshare")));
}

} // namespace tallyhost::printing::incomesql
