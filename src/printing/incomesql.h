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
// receipt, so a receipt counts once however many payment rows it has). The rows split the receipt by
// their own amounts, the same way for every report and every kind kept, so the parts a day's reports
// show under each kind add up to what the receipts took:
//   - a row without an amount takes what the rows with one leave of the receipt (on the receipt's own
//     row among them where there are several: a kind other than cash before cash, the smallest first);
//   - rows that make more than the receipt had change given back: it comes off the cash rows first,
//     then off the other rows in their order (cash first, then by kind);
//   - rows that make less have the rest on the first cash row, or on the first row without one.
// So a receipt of 100,000 paid 30,000 in cash, 40,000 by transfer and by card without an amount is
// 30,000 cash and 70,000 non-cash; one paid 70,000 in cash and 50,000 by card is 50,000 and 50,000.
// A table without the amount column gives every row no amount: the receipt's own row takes it all.
// A receipt without payment rows is of no kind and in no kind's part. The columns:
//   kind       one payment kind: a receipt with a row of a kind other than cash (1) is non-cash, of
//              the smallest such kind; one paid in cash alone is cash; one without rows has none.
//   cash       the part of the kept rows of cash, 0 without them;
//   noncash    the part of the kept rows of every other kind, 0 without them;
//   kept       whether a payment row is of a kind the filter keeps (false without payment rows);
//   keptfrom, keptto  where the kept kinds' part of the receipt begins and ends, as fractions of it
//              with the kinds in their order (cash first, then by id); a receipt of 0 is its own
//              row's kind whole;
//   cashshare  the fraction of the receipt paid in cash whatever the filter (null without rows).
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

// The part of an amount between two fractions of it: the amount up to `to` less the amount up to
// `from`, each cut in cents (half to even), the whole amount at 1 or more and nothing at 0 or less.
// Parts cut at the same fractions add up to the amount however it is cut.
QString partBetween(const QString &amount, const QString &from, const QString &to);

// An amount that follows a payment, such as a bill's lines or a refund, cut into the payment's parts.
// Each part is in cents (half to even) and the parts of the kinds always add up to the amount, as
// the cuts are made at the same places for every kind. `alias` names the columns keptfrom and keptto
// (a receipt's, or a bill's from weightedFractions). keptPart is the whole amount when every kind is
// kept, else the kept kinds' part; keptPartOf is that part.
QString keptPartOf(const QString &amount, const QString &alias);
doc::Clause keptPart(const QString &kindArgument, const QString &amount, const QString &alias);
// The cash part and the other part of an amount by the column cashshare of `alias`; both 0 where
// it is null (no payment rows).
QString cashPart(const QString &amount, const QString &alias);
QString nonCashPart(const QString &amount, const QString &alias);

// The fractions named (a comma-separated list of the payment join's fraction columns) over several
// receipts, as aggregate columns of the same names: each receipt weighs by its amount (equally where
// the amounts add up to 0), receipts without the fraction left out.
QString weightedFractions(const QString &receipt, const QString &payment, const QString &fractions);

// A numeric value rounded to cents, an exact half to the even cent.
QString halfEven(const QString &value);

// What a registration's bills say of its payment, as a lateral join named `alias` with the columns
// `bills` (how many bills it has), `receipts` (how many of them have a last receipt), `kind` (one
// payment kind over those receipts, non-cash when any of them is non-cash) and `cashshare` (the
// fraction of those receipts paid in cash, each weighing by its amount; null without payment rows).
// A report that lists a registration's lines with its payment marks reads them here, so a line is
// listed once however many bills and payment rows the registration has. `registration` is the
// registration's norec expression.
QString registrationPaymentJoin(const QString &registration, const QString &alias = QStringLiteral("pay"));

} // namespace tallyhost::printing::incomesql
