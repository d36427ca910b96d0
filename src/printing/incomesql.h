#pragma once

#include "printing/reportfilters.h"

#include <QString>

namespace tallyhost::printing::incomesql {

// SQL fragments the income reports share: the amount kinds a service line's amount falls in (the
// registration ticket, the patient card, consultation and procedures, with the discount), and how a
// receipt was paid. Each report names the expressions of its own statement.

// The products and product groups of the amount kinds.
inline constexpr int kTicketProduct = 395;
inline constexpr int kCardProduct = 10013116;
inline constexpr int kConsultationGroup = 26;
inline constexpr auto kProcedureGroups = "1, 2, 3, 4, 8, 9, 10, 11, 13, 14";

// The expressions of the amount kinds: a line's unit price, its quantity, its product id, its product
// group id and its unit discount.
struct AmountKinds {
    QString price = QStringLiteral("pp.hargajual");
    QString quantity = QStringLiteral("pp.jumlah");
    QString product = QStringLiteral("pr.id");
    QString group = QStringLiteral("kp.id");
    QString discount = QStringLiteral("pp.hargadiscount");
    // Summed over a group of lines (otherwise one line's values).
    bool summed = true;
    // With the quantity columns jmlkarcis, jmlembos, jmlkonsul, jmltindakan before each amount.
    bool counts = false;
    // The income report's rule: the ticket and the card count only under product group 25, and a
    // ticket or card line counts neither as consultation nor as procedure.
    bool ticketsUnderAccommodation = false;
};

// "karcis, embos, konsul, tindakan, diskon" (with their counts when asked), each a column of the
// select list: price times quantity where the line is of the kind, else 0; the discount is the unit
// discount (0 when null) times the quantity over every line. A line of two kinds counts in both.
QString amountKindColumns(const AmountKinds &kinds);

// How each receipt was paid, from its payment rows, as a lateral join named `alias` (one row per
// receipt, so a receipt counts once however many payment rows it has) with the columns:
//   kind     one payment kind: a receipt paid partly in a kind other than cash (1) is non-cash, of
//            the smallest such kind; one paid in cash alone is cash; one without a payment row has
//            none (null). Its card mark goes by it.
//   cash     what it paid in cash, 0 without a cash payment row;
//   noncash  what it paid in every other kind, 0 without such a row;
//   kept     whether a payment row is of a kind the filter keeps (false without payment rows).
// The payment rows split the receipt by their own amounts where every row has one and together
// they make the receipt's amount: a receipt of 40,000 paid 10,000 in cash and 30,000 by transfer has
// 10,000 cash and 30,000 non-cash. Otherwise (rows without amounts, or amounts that add up to
// something else, or a table without the amount column) the receipt's kind takes its whole amount:
// 40,000 non-cash. With a payment-kind filter, cash and noncash count what the kept rows paid, and
// where the rows do not split the receipt, its kind among the kept rows takes the whole amount.
// `receipt` is the receipt's table alias (its norec and totaldibayar are read).
struct ReceiptPayment {
    QString join;
    QVariantList values; // bound to the join's "?" marks, in its place in the statement
};
ReceiptPayment receiptPaymentJoin(const QString &receipt, const reportfilters::PaymentKinds &kept,
                                  const QString &alias = QStringLiteral("rk"));
// The join with every kind kept: no value is bound.
QString receiptKindJoin(const QString &receipt, const QString &alias = QStringLiteral("rk"));

// The same as parts of a document's query, for the kinds the payment-kind argument keeps
// (reportfilters::PaymentKinds::fromRequest): the join; what a receipt counts as paid (the whole
// receipt when every kind is kept, else what its kept payments paid); and " and rk.kept" when a kind
// is chosen, so only the receipts with a payment of a kept kind are listed.
doc::Clause receiptPayment(const QString &receipt, const QString &kindArgument, const QString &alias = QStringLiteral("rk"));
doc::Clause receiptPaid(const QString &kindArgument);
doc::Clause keptReceipts(const QString &kindArgument);

// What a registration's bills say of its payment, as a lateral join named `alias` with the columns
// `bills` (how many bills it has), `receipts` (how many of them have a last receipt) and `kind` (one
// payment kind over those receipts, non-cash when any of them is non-cash). A report that lists a
// registration's lines with its payment marks reads them here, so a line is listed once however many
// bills and payment rows the registration has. `registration` is the registration's norec expression.
QString registrationPaymentJoin(const QString &registration, const QString &alias = QStringLiteral("pay"));

} // namespace tallyhost::printing::incomesql
