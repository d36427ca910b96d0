#pragma once

#include "printing/documents.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace tallyhost::printing::reportfilters {

// The optional conditions of the reports over a period, as clauses of a document's query, each naming
// the argument it reads: an empty value adds no condition; any other value adds one, its value bound,
// never written into the SQL text. Values are checked for their shape first (an id must be a whole
// number, a list item an id or a key), so a bad value fails the print with a clear reason instead of
// reaching the database; `what` names the value in that reason ("the room is not a whole number").
// Some reports give a value a wider meaning (a department that stands for several, a patient group
// value for groups 1, 3 and 5, a payment kind for every kind but cash): the value maps below say so,
// each report naming its own.

// ---- Single values ---------------------------------------------------------------------------------

// The argument read as a whole number, bound.
doc::Bind wholeNumber(const QString &argument, const QString &what);

// " and <column> = ?" when the argument is given, its whole number bound.
doc::Clause equalsIfGiven(const QString &column, const QString &argument, const QString &what);
// The same for an argument the document needs: without it the print fails with `missing`.
doc::Clause equalsRequired(const QString &column, const QString &argument, const QString &what, const QString &missing);
// " and <column> = ?" when the argument is given, the text bound as it came.
doc::Clause textIfGiven(const QString &column, const QString &argument);

// ---- Values that stand for sets of ids -------------------------------------------------------------

// A set of ids a condition keeps: every id, those in the list, or those not in it.
struct IdSet {
    enum class Kind { Any, In, NotIn };
    Kind kind = Kind::Any;
    QList<int> ids = {};

    static IdSet any() { return {}; }
    static IdSet in(QList<int> ids) { return {Kind::In, std::move(ids)}; }
    static IdSet notIn(QList<int> ids) { return {Kind::NotIn, std::move(ids)}; }
};

// How a request value maps to the ids it keeps. The value is read as a number (as the workstations
// read one); a number the map names keeps its set, any other number keeps `otherNumber` (by default
// the number itself); an empty value keeps `empty`. A value that is not empty and no number is
// refused unless `notANumber` says what it keeps.
struct ValueMap {
    IdSet empty = IdSet::any();
    QList<std::pair<double, IdSet>> byNumber = {};
    std::optional<IdSet> otherNumber = std::nullopt;
    std::optional<IdSet> notANumber = std::nullopt;
};

// The ids a value keeps by its map. Throws AppError naming `what` for a value the map refuses.
IdSet mapValue(const QString &value, const ValueMap &map, const QString &what);

// " and <column> = any(cast(? as integer[]))" (or "not ... any", or nothing for every id), its ids
// bound as one array; and the same for the ids the argument keeps by its value map.
doc::Clause idCondition(const QString &column, const IdSet &ids);
doc::Clause idsByMap(const QString &column, const QString &argument, const ValueMap &map, const QString &what);

// The maps several reports share.
namespace maps {
// Department "16" stands for the inpatient departments 16, 17 and 26; any other for itself.
ValueMap inpatientDepartments();
// Patient group "153" stands for the groups 1, 3 and 5; any other for itself.
ValueMap patientGroup153();
// Patient group "0", or a value that is no number, stands for the groups 1, 3 and 5 (the finance recap).
ValueMap patientGroupZero();
} // namespace maps

// The payment kinds a receipt report keeps, from its payment-kind value: every kind for an empty value,
// every kind but cash (1) for "99", the one kind of any other whole number. A receipt is kept when one
// of its payment rows is of a kept kind, and counts with the part of it those rows make
// (incomesql::receiptPaymentJoin). A value that is no whole number throws AppError.
class PaymentKinds {
public:
    static PaymentKinds fromRequest(const QString &value);
    bool keepsEvery() const { return m_which == Which::Every; }
    // Whether a payment row whose kind is `kindColumn` is kept: "true", "kind = 1", "kind <> 1", or
    // "kind = cast(? as integer)" with the kind bound.
    doc::Fragment keeps(const QString &kindColumn) const;
    // Whether a payment row's kind comes before every kept kind, the kinds in the order a receipt's
    // parts are laid out (cash first, then by id): "false" when every kind is kept, "kind = 1" for every
    // kind but cash, and for one kind the kinds before it, with it bound.
    doc::Fragment precedes(const QString &kindColumn) const;

private:
    enum class Which { Every, NonCash, One };
    Which m_which = Which::Every;
    qint64 m_kind = 0;
};

// ---- Texts searched ---------------------------------------------------------------------------------

// " and <column> ilike ? escape '\'" when the argument is given, bound as containsPattern() makes it:
// "%value%" with "%", "_" and "\" standing for themselves, so the column is searched without regard
// to case.
doc::Clause containsIfGiven(const QString &column, const QString &argument);
QString containsPattern(const QString &text);

// ---- Lists ---------------------------------------------------------------------------------------

// A list of ids from a request ("12,15, 18"): split at the separator, each item trimmed and a whole
// number. An empty text is an empty list; an empty or bad item throws AppError naming `what`.
QList<qint64> idList(const QString &text, QChar separator, const QString &what);
// A list of keys (registration numbers): split at the separator, each item unchanged and made of
// letters, digits, "-", "/" and "." only; an empty or bad item throws AppError naming `what`.
QStringList keyList(const QString &text, QChar separator, const QString &what);

// One array parameter ("{12,15,18}", "{"a","b"}") for "= any(cast(? as bigint[]))" / "text[]".
QString arrayParameter(const QList<qint64> &ids);
QString arrayParameter(const QStringList &keys);

// The argument's list of ids or keys as one array parameter.
doc::Bind idArray(const QString &argument, QChar separator, const QString &what);
doc::Bind keyArray(const QString &argument, QChar separator, const QString &what);
// " and <column> = any(cast(? as bigint[]))" (or "text[]" for keys) when the argument gives a list.
doc::Clause idsIfGiven(const QString &column, const QString &argument, QChar separator, const QString &what);
doc::Clause keysIfGiven(const QString &column, const QString &argument, QChar separator, const QString &what);

} // namespace tallyhost::printing::reportfilters
