#pragma once

// The kinds of values a hospital keeps in its tables, each with the longest value its own column of
// that kind holds, and a maker of values of a kind: at that longest (worst values), or of a length and
// characters drawn afresh from a seed (random values). A column's kind is read from its name.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <random>

namespace tallyhost::test {

enum class ValueKind {
    // Texts.
    PersonName,   // a patient, a relative, a responsible person: in several scripts
    StaffName,    // a doctor, nurse or signer with every title
    ShortName,    // a login's or an employee's short name
    HospitalName, // the hospital, its government
    HospitalAddress, // the hospital's own, on one line
    Room,         // a room, ward, unit, clinic or place in the hospital
    ClassName,    // a care class
    Guarantor,    // an insurer, a company, a referring facility
    Product,      // a drug with its strength and form, a service
    DosageRule,   // how a drug is taken
    Diagnosis,
    Allergies,    // what a patient is allergic to
    CauseOfDeath,
    Address,      // with line breaks and tabs, as typed into a form
    Region,       // a village, district, city or province
    Narrative,    // a clinical free text of several lines
    Note,         // a one-line remark
    Designation,  // an item of a list: religion, occupation, education, kind of payment or of product
    Status,       // an item of a short list: sex, marital status, blood group, a state
    Unit,         // a unit of a drug or good
    Title,        // a position, a profession, a department, an account, a group of products
    LabResult,
    FormAnswer,   // the answer to a form's field
    AmountInWords,
    Age,          // "12 tahun 3 bulan 4 hari"
    // Numbers kept as text.
    IdentityNumber, // NIK: 16 digits
    CardNumber,     // an insurance card, a passport
    EmployeeNumber, // NIP: 18 digits
    RecordNumber,
    RegistrationNumber,
    DocumentNumber, // a letter's, a receipt's, an order's number: letters, digits, "/" and "-"
    LicenceNumber,
    Phone,
    Email,
    Website,
    Code,
    PostalCode,
    // Numbers.
    Amount,   // 13 digits with cents
    Quantity, // four digits and a decimal
    Count,    // four digits
    Percent,
};

// What a kind is called in messages, and its longest value in characters (a CJK character counts two,
// a combining mark none).
QString kindName(ValueKind kind);
int longestOf(ValueKind kind);
bool isNumberKind(ValueKind kind); // Amount, Quantity, Count, Percent

// How a column is filled: the kind its name says, or why it keeps its values.
struct ColumnKind {
    std::optional<ValueKind> kind; // none: kept
    QString kept;                   // why, when kept
};

// The kind of a column of a table that holds text or a number, from the name patterns; nullopt when
// no pattern names it.
std::optional<ColumnKind> kindOfColumn(const QString &table, const QString &column, bool number);

// A form's field answered with text (a medical record's value): its kind from its caption, read with
// the same patterns as a column's name; a field no pattern names holds a narrative (a text area) or
// a one-line answer.
ValueKind kindOfFormField(const QString &caption, const QString &fieldType);

// The width of a text in characters as printed: a CJK character two, a combining mark none.
int printedLength(const QString &text);

class ValueMaker {
public:
    enum class Mode { Worst, Random };
    ValueMaker(Mode mode, quint64 seed);

    Mode mode() const { return m_mode; }

    // A value of the kind in place of an original text. Values whose shape a program reads keep it:
    // an empty text, a single character (a flag, a mark), a date or a time, JSON, a list of ids, a
    // measurement or number in a free text; a pick-list answer "id~text" keeps its id. The same
    // original of a kind always gives the same value and different originals different values, so
    // rows that were equal, or that a join pairs, stay so. maxLength: the column's limit (0: none).
    QString text(ValueKind kind, const QString &original, int maxLength = 0);

    // A number of the kind in place of an original (as the database writes it), with the original's
    // sign; a zero stays zero. wholeDigits caps the digits before the decimal point (0: the kind's own).
    QString number(ValueKind kind, const QString &original, int wholeDigits = 0);
    // The digits before the decimal point the kind's longest has.
    static int wholeDigitsOf(ValueKind kind);

private:
    QString fresh(ValueKind kind, int variant, int maxLength);
    QString worstText(ValueKind kind, int variant) const;
    QString randomText(ValueKind kind, int maxLength);
    QString randomWords(int length, bool lineBreaks, bool tabs);
    QString randomFrom(const QString &alphabet, int length);
    static bool numberedByPattern(ValueKind kind);
    QString inThePatternOf(const QString &longest, int length);
    int below(int n); // 0 .. n-1

    Mode m_mode;
    std::mt19937_64 m_random;
    QHash<ValueKind, QHash<QString, QString>> m_made;
    QHash<ValueKind, QSet<QString>> m_taken;
};

} // namespace tallyhost::test
