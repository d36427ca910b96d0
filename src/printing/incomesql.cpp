#include "printing/incomesql.h"

#include <QStringList>

namespace tallyhost::printing::incomesql {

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
    const doc::Fragment keeps = kept.keeps(QStringLiteral("cb.id"));
    // A payment row's amount is read from the row as a whole, not by its column's name: a hospital's
    // table may have no amount column, and the statement must not fail there. The rows split the
    // receipt only when each has its amount and together they make the receipt's; otherwise the
    // receipt's kind among the kept rows takes its whole amount, so no money drops out of a column.
    const QString join = QStringLiteral(
                             "left join lateral (\n"
                             "    select payment.kind,\n"
                             "           case when payment.split then payment.cash\n"
                             "                when payment.keptkind = 1 then %1.totaldibayar else 0 end as cash,\n"
                             "           case when payment.split then payment.noncash\n"
                             "                when payment.keptkind <> 1 then %1.totaldibayar else 0 end as noncash,\n"
                             "           payment.kept\n"
                             "    from (select case when bool_or(payrow.kind <> 1) then min(payrow.kind) filter (where payrow.kind <> 1)\n"
                             "                      else min(payrow.kind) end as kind,\n"
                             "                 case when bool_or(payrow.kind <> 1 and payrow.kept)\n"
                             "                      then min(payrow.kind) filter (where payrow.kind <> 1 and payrow.kept)\n"
                             "                      else min(payrow.kind) filter (where payrow.kept) end as keptkind,\n"
                             "                 coalesce(sum(payrow.amount) filter (where payrow.kind = 1 and payrow.kept), 0) as cash,\n"
                             "                 coalesce(sum(payrow.amount) filter (where payrow.kind <> 1 and payrow.kept), 0) as noncash,\n"
                             "                 coalesce(count(*) > 0 and count(payrow.amount) = count(*)\n"
                             "                          and sum(payrow.amount) = %1.totaldibayar, false) as split,\n"
                             "                 coalesce(bool_or(payrow.kept), false) as kept\n"
                             "          from (select cb.id as kind, (to_jsonb(sbmc) ->> 'totaldibayar')::numeric as amount, %3 as kept\n"
                             "                from strukbuktipenerimaancarabayar_t sbmc\n"
                             "                join carabayar_m cb on cb.id = sbmc.objectcarabayarfk\n"
                             "                where sbmc.nosbmfk = %1.norec) payrow) payment) %2 on true")
                             .arg(receipt, alias, keeps.sql);
    return {join, keeps.values};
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

QString registrationPaymentJoin(const QString &registration, const QString &alias)
{
    return QStringLiteral(
               "left join lateral (\n"
               "    select count(spay.norec) as bills, count(sbmpay.norec) as receipts,\n"
               "           case when bool_or(rkpay.kind <> 1) then min(rkpay.kind) filter (where rkpay.kind <> 1)\n"
               "                else min(rkpay.kind) end as kind\n"
               "    from strukpelayanan_t spay\n"
               "    left join strukbuktipenerimaan_t sbmpay on sbmpay.norec = spay.nosbmlastfk\n"
               "    %1\n"
               "    where spay.noregistrasifk = %2) %3 on true")
        .arg(receiptKindJoin(QStringLiteral("sbmpay"), QStringLiteral("rkpay")), registration, alias);
}

} // namespace tallyhost::printing::incomesql
