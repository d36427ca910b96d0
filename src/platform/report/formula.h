#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace tallyhost::report {

namespace formula_detail {
struct Node;
}

// What a formula may ask of the report being filled.
class FormulaEnvironment {
public:
    enum class Aggregate { Sum, Count, DistinctCount, Average, Minimum, Maximum };
    struct AggregateCall {
        Aggregate op = Aggregate::Sum;
        const formula_detail::Node *value = nullptr;     // evaluated per row
        const formula_detail::Node *condition = nullptr; // rows where it is false are left out
        int groupLevel = 0;                              // 0: the whole report, n: the n-th group
        QString groupColumn;                             // a group named by its field instead
        bool running = false;                            // up to the current row only
    };

    virtual ~FormulaEnvironment() = default;
    // A column of the current row (the name as written, matched without regard to case). A column
    // the rows lack gives an invalid QVariant and *missing true.
    virtual QVariant column(const QString &name, bool *missing) const = 0;
    // "{@name}": another formula of the design (or a field object's value by its name).
    virtual QVariant namedFormula(const QString &name) const = 0;
    // "{?name}": a parameter the code gave the report.
    virtual QVariant parameter(const QString &name) const { return namedFormula(name); }
    virtual QVariant aggregate(const AggregateCall &call) const = 0;
    virtual int pageNumber() const = 0;
    // The number of pages: null in a first layout, which tells the engine the design reads it; the
    // pages are then made again with the count.
    virtual QVariant totalPageCount() const = 0;
    virtual QDateTime printDateTime() const = 0;
    virtual int recordNumber() const = 0;
};

// A parsed formula of the small report language: columns "{ado.col}", named formulas and field
// objects "{@name}", parameters "{?name}", numbers, texts in double or single quotes, + - * / mod ^,
// "&" and "+" joining texts, comparisons, and / or / not, if-then-else, and the functions, summaries
// and page values of the one function table (functions.cpp; formulaFunctions() lists it, and so does
// docs/report-designs.md). A bare numeral or a bare column is a formula too. Names of functions are
// resolved when the formula is parsed: an unknown name or a wrong number of arguments is refused.
class Formula {
public:
    Formula() = default;
    // An invalid formula, with the reason in *error, when the text does not parse.
    static Formula parse(const QString &text, QString *error = nullptr);

    bool isValid() const { return bool(m_root); }
    QString text() const { return m_text; }
    // The column the formula is, when it is a plain "{ado.col}" (else empty).
    QString plainColumn() const;
    bool usesTotalPageCount() const { return m_usesTotalPages; }
    bool usesPageNumber() const { return m_usesPageNumber; }
    // The names of the formulas or objects ("{@name}") and of the parameters ("{?name}") it reads,
    // lower case.
    QStringList references() const { return m_references; }
    QStringList parameters() const { return m_parameters; }

    QVariant evaluate(const FormulaEnvironment &env) const;
    // Used by the engine to evaluate an aggregate's parts row by row.
    static QVariant evaluateNode(const formula_detail::Node *node, const FormulaEnvironment &env);

private:
    std::shared_ptr<const formula_detail::Node> m_root;
    QString m_text;
    bool m_usesTotalPages = false;
    bool m_usesPageNumber = false;
    QStringList m_references;
    QStringList m_parameters;
};

// One row of the function table, as the documentation lists it.
struct FormulaFunction {
    QString name;
    QString arguments; // "(text, count)"; empty for a word such as pagenumber
    QString summary;
    QString aliasOf;   // another spelling of this function
};
QList<FormulaFunction> formulaFunctions();
// The table as docs/report-designs.md shows it (Markdown; `tallyhost-render --functions` prints it).
QString formulaFunctionsMarkdown();

// True for the "truthy" values of the language: a true boolean, a non-zero number, "true".
bool formulaTruth(const QVariant &value);

} // namespace tallyhost::report
