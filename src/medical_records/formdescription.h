#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace tallyhost::medical_records {

// A set of numbers given as single numbers and inclusive ranges ("[15247, [21003565, 21003570]]").
class NumberSet {
public:
    void add(qint64 from, qint64 to) { m_ranges.append({from, to}); }
    bool contains(qint64 number) const;
    bool isEmpty() const { return m_ranges.isEmpty(); }
    // The numbers and ranges as given, each as [first, last].
    const QList<std::pair<qint64, qint64>> &ranges() const { return m_ranges; }

private:
    QList<std::pair<qint64, qint64>> m_ranges;
};

// One thing a value row writes: which object (a name pattern, "{name}" being the row's own object)
// and what it gets.
struct Write {
    enum class What {
        Value,     // the value as stored
        Text,      // a fixed text ("V")
        Label,     // the shown text of a combobox value: between the first and the second "~"
        Date,      // the leading characters read as a date
        Time,      // the eight characters from the twelfth on read as a time of day
        DateTime,  // the leading characters read as a date and time
        Column,    // another column of the value row (the note time, the author)
        Mark,      // shows or hides the object; its text is the design's
        Strike,    // the object's own text struck through
        Staff,     // a column of the employee the combobox value names (pegawai_m by its id)
        Points,    // adds its points to a score of the form, written after the last row
        Overflow,  // the value as stored into its section's overflow list, on purpose: no object holds it
    };
    What what = What::Value;
    QString object = QStringLiteral("{name}");
    QString text;          // Text: the text; Column, Staff: the column; Date/Time/DateTime: the pattern
    int chars = 0;         // Date/DateTime: how many leading characters are read
    bool whenOne = false;  // only when the value is exactly "1"
    bool whenNotEmpty = false; // only when the value is not empty (a checkbox-with-text left blank writes nothing)
    bool always = false;   // Mark: shown whatever the value (else shown when it is the number 1)
    bool part = false;     // Date/Time/DateTime: a part of a split value, empty when it reads as none
    QString nullText;      // Staff: written when the employee or the column is missing
    int points = 0;        // Points: what the row adds to the score named by text
};
using Writes = QList<Write>;

// The writes by field type; "*" holds those of every other type (and of a field without a type).
class TypeRules {
public:
    const Writes &forType(const QString &type) const;
    void set(const QString &type, Writes writes) { m_rules.insert(type, std::move(writes)); }
    bool has(const QString &type) const { return m_rules.contains(type); }
    // Every type whose rows write something also writes this (a type passed over stays so).
    void alsoWrite(const Write &write);

    // The template's rules: a tick for "1", the combobox label, the date with the time in "txtJam",
    // the time, the value, the tick and the value of a checkboxtextbox.
    static TypeRules templateRules();
    // The routed sections' rules: the combobox label, date and time to the minute, else the value.
    static TypeRules routedRules();

private:
    QHash<QString, Writes> m_rules;
};

// Rows whose number is in the set (and, when given, of those types or not of those) are written by
// the rule's writes instead of the type rules; no writes pass the row over on purpose.
struct FieldRule {
    NumberSet numbers;
    QStringList types;        // empty: any
    QStringList exceptTypes;
    QString section;          // the section its objects are looked up in; empty: wherever they stand
    Writes writes;
    bool matches(qint64 number, const QString &type, bool typeIsNull) const;
};

// A field whose combobox value names a signer: the signature picture is written for the report's
// section handler and the licence text beside it.
struct Signer {
    enum class Licence { None, Nosip, NosipOrDash, NameAndNosip };
    NumberSet numbers;
    bool routed = false;      // every combobox row the routing places in a section
    Licence licence = Licence::Nosip;
    QString licenceObject = QStringLiteral("sip{id}");
    QString picture = QStringLiteral("pic{id}");
};

// A picture the design's section loads from the signature folder while it is formatted.
struct DesignPicture {
    QString section;
    QString object;
    QString file; // a signature picture name: "pic21003564", "Section3"
};

// Where the routing places a row: the first entry whose numbers hold the row's number (an entry of
// the others holds every number). Its rows are written by its own rules of the types it names.
struct RouteEntry {
    NumberSet numbers;
    bool others = false;
    QString section;
    QHash<QString, Writes> types;
    bool holds(qint64 number) const { return others || numbers.contains(number); }
};

// A hospital text a header writes: a named set of them ("five", "three", ...), a text of an object
// with the profile texts in it ("{ProfileKota}, "), or today's date by a pattern.
struct HeaderText {
    enum class Kind { Set, Text, Today };
    Kind kind = Kind::Set;
    QString name; // Set: the set's name; Text, Today: the object
    QString text; // Text: the text; Today: the pattern
};

// The patient header the report shows and what it is read from.
struct HeaderSpec {
    enum class Kind { Patient, Visit, Registration };
    // FormOrLatest: the filled form's registration when it is the patient's, else the patient's latest.
    enum class RegistrationSource { None, Form, Argument, Latest, FormOrLatest };
    Kind kind = Kind::Patient;
    RegistrationSource registration = RegistrationSource::None;
    QString variant;            // the named header it was made from ("B"), for the reader
    QStringList joins;
    QString birthDate = QStringLiteral("DD - MM - YYYY"); // the database's pattern
    bool birthDateWithAge = false; // tgllahir followed by " (N Tahun)" at the filled form's registration date
    QStringList sex = {QStringLiteral("L"), QStringLiteral("P")}; // jk for sex 1, and for any other
    bool addressLine = false;   // one "alamatlengkap" of address, district and city
    bool diagnoses = false;     // one header row per diagnosis of the visit
    QStringList fields;         // columns bound to the field objects "fld" + column
    QList<HeaderText> texts = {HeaderText{}}; // the template's five by default; empty: none
};

// What the value query reads beyond the template's columns, and how rows name their objects.
struct ValueSpec {
    bool author = false;        // the filled form's time and author: tglemr, namalengkap, jenispegawai
    bool registration = false;  // the filled form's noregistrasifk
    bool room = false;          // the filled form's namaruangan and tglregistrasi
    bool byNourut = false;      // ordered by the field's nourut (else by field id)
    bool keyNourut = false;     // rules and skips test nourut (else the field id)
    bool formTime = false;      // the filled form's tglregistrasi (a header's reference date)
    bool rowDate = false;       // the value row's own date: tglskrining, "DD - MM - YYYY"
    QString name = QStringLiteral("txt{id}");
    QList<std::pair<QString, QString>> rowWrites; // object, column: written for every row with a value
    // The same, written before the skip and the field rules: a skipped row writes them too.
    QList<std::pair<QString, QString>> everyRowWrites;
};

// A medical-record form as data: which window prints which design from which forms, its header,
// and the rules that turn each value row into the text of a report object. The format is told in
// docs/medical-record-forms.md.
struct FormDescription {
    enum class Arguments { NocmEmr, NocmVisitEmr, NocmEmrRegistration };

    QString fileName;
    QString window;
    QString caption = QStringLiteral("Wardhaven");
    QString design;
    QList<int> forms;
    QString printerKey = QStringLiteral("EMR-SuratPernyataanPenolakan");
    QString preselectionKey;    // the key the window's printer list preselects; empty: printerKey
    Arguments arguments = Arguments::NocmEmr;
    QString formSection;        // empty: the design's first section
    bool clearSignatures = false;
    bool perUserPrinter = false;   // the preview preselects the printer kept per user (and never writes it)
    bool maximised = false;        // the preview window opens maximised
    bool hideEmptySections = false; // a routed section no row wrote a text or a signature into is not printed
    HeaderSpec header;
    ValueSpec values;
    NumberSet skip;
    QList<FieldRule> fieldRules;
    std::optional<NumberSet> only; // rows outside go unprinted on purpose
    TypeRules types;
    QList<RouteEntry> routing;
    QList<Signer> signers;
    QList<DesignPicture> pictures;
    // The score texts, each the sum of the points its ticked rows add, written after the last row of a
    // filled form that has rows.
    QStringList scores;

    bool routed() const { return !routing.isEmpty(); }
    // The routing's entry for a number; nullptr when no entry holds it.
    const RouteEntry *route(qint64 number) const;
    // The signer of a combobox row of that number (in a routed section when routed is true).
    const Signer *signerFor(qint64 number, bool routedRow) const;

    // Where the rules put a value row: what the print does with it and the writes that decide.
    struct Placement {
        enum class Stage {
            Skipped,     // a number of skip: printed nowhere
            FieldRule,   // a field rule decides (its writes may be none: passed over on purpose)
            NullValue,   // no rule for a null value: printed nowhere
            RouteMiss,   // the routing holds no entry for it: printed nowhere
            OutsideOnly, // not among the numbers of only: printed nowhere
            TypeRule,    // written by the rules of its type
        };
        Stage stage = Stage::Skipped;
        const Writes *writes = nullptr; // FieldRule and TypeRule: the writes
        QString section;                // where its objects are looked up and its overflow goes
        bool inSection = false;         // its objects are looked up in that section only
        bool routed = false;            // placed by the routing
        const RouteEntry *entry = nullptr;
    };
    // The one decision every value row goes through; formSection is the design's form section.
    Placement place(qint64 number, const QString &type, bool typeIsNull, bool valueIsNull,
                    const QString &formSection) const;
    // An object name pattern of a write ("{name}1", "sip{id}") for a row of that field.
    QString objectName(const QString &pattern, qint64 field, qint64 nourut, const QString &section) const;
};

class DescriptionError : public std::runtime_error {
public:
    DescriptionError(const QString &fileName, const QString &reason)
        : std::runtime_error((fileName + QStringLiteral(": ") + reason).toStdString()),
          m_message(fileName + QStringLiteral(": ") + reason) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Reads and checks one description; unknown keys and bad values throw DescriptionError naming the
// file and the place.
FormDescription parseDescription(const QByteArray &json, const QString &fileName);

// The named headers descriptions start from ({"variant": "B", "options": ["doctor"]}): each a header
// object with its options, merged under the description's own header keys (joins are added up).
// {"B": {"kind": "registration", ..., "options": {"doctor": {"joins": ["doctor"]}}}, ...}.
class HeaderVariants {
public:
    static const HeaderVariants &builtIn();
    static HeaderVariants parse(const QByteArray &json, const QString &fileName);

    // The header object of the variant with its options, under the given keys; throws
    // DescriptionError (naming fileName) for an unknown variant or option.
    QJsonObject compose(const QJsonObject &header, const QString &fileName) const;
    QStringList names() const; // sorted
    QStringList options(const QString &variant) const;

private:
    QHash<QString, QJsonObject> m_variants;
};

// The table of design pictures for designs whose form is described elsewhere:
// {"crEmrSuratPelimpahanJenazah": [{"section": "Section6", "object": ..., "file": ...}], ...}.
QHash<QString, QList<DesignPicture>> parseDesignPictures(const QByteArray &json, const QString &fileName);

} // namespace tallyhost::medical_records
