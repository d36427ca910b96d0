#pragma once

#include <QString>

namespace tallyhost::printing::incomesql {

// SQL fragments the income reports share: the amount kinds a service line's amount falls in (the
// registration ticket, the patient card, consultation and procedures, with the discount), and the one
// payment kind of a receipt. Each report names the expressions of its own statement.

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

// The one payment kind of each receipt, as a lateral join named `alias` with the column `kind`: a
// receipt paid partly in a kind other than cash (1) is a non-cash receipt of that kind (the smallest
// such kind), one paid in cash alone is cash, one without a payment row has no kind (null). So a
// receipt is counted once however many payment rows it has, and its split into cash and non-cash,
// its mark and the payment-kind filter agree. `receipt` is the receipt's norec expression.
QString receiptKindJoin(const QString &receipt, const QString &alias = QStringLiteral("rk"));

// "exists a payment row of the receipt of kind ?", for the payment-kind filter of one kind.
QString receiptHasKind(const QString &receipt);

// What a registration's bills say of its payment, as a lateral join named `alias` with the columns
// `bills` (how many bills it has), `receipts` (how many of them have a last receipt) and `kind` (one
// payment kind over those receipts, non-cash when any of them is non-cash). A report that lists a
// registration's lines with its payment marks reads them here, so a line is listed once however many
// bills and payment rows the registration has. `registration` is the registration's norec expression.
QString registrationPaymentJoin(const QString &registration, const QString &alias = QStringLiteral("pay"));

} // namespace tallyhost::printing::incomesql
