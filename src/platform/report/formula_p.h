#pragma once

// Inside the formula language: the parsed tree and the table of its functions.

#include "platform/report/formula.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace tallyhost::report::formula_detail {

enum class Kind { Constant, Column, Named, Unary, Binary, If, Call, Aggregate, Special };

enum class Op { Neg, Not, Add, Sub, Mul, Div, Mod, Pow, Join, Eq, Ne, Lt, Le, Gt, Ge, And, Or };

enum class Special { PageNumber, TotalPageCount, PrintDate, PrintTime, RecordNumber };

struct Node;
using Evaluator = QVariant (*)(const Node &call, const FormulaEnvironment &env);

// One function of the language. Every function a formula may call is one row of the table in
// functions.cpp: the parser resolves names through it, checks the number of arguments with it, and
// the function list of the documentation is printed from it.
struct FunctionSpec {
    enum class Type { Function, Aggregate, Word };
    const char *name;
    Type type = Type::Function;
    int minArgs = 0;
    int maxArgs = 0;
    const char *arguments = "";   // as the documentation shows them: "(text, count)"
    const char *summary = "";
    Evaluator evaluate = nullptr;                 // functions
    FormulaEnvironment::Aggregate aggregate{};    // summaries
    bool running = false;                         //   up to the current record
    bool conditional = false;                     //   (value, condition[, group])
    Special word = Special::PageNumber;           // words (no arguments, parentheses optional)
    const char *aliasOf = nullptr;                // another spelling of that function
};

// The function of that name (lower case), or null.
const FunctionSpec *findFunction(const QString &name);
// Every row of the table, in the documentation's order.
const std::vector<FunctionSpec> &functionTable();

struct Node {
    Kind kind = Kind::Constant;
    QVariant constant;
    QString name;        // column or formula name
    char sigil = '@';    // named values: '@' a formula or object, '?' a parameter
    Op op = Op::Add;
    Special special = Special::PageNumber;
    const FunctionSpec *function = nullptr;
    FormulaEnvironment::AggregateCall aggregate;
    std::vector<std::unique_ptr<Node>> args;
};

// What the functions use of the evaluator.
QVariant eval(const Node *node, const FormulaEnvironment &env);
bool isNumberType(const QVariant &v);
bool isDateType(const QVariant &v);
bool isTextType(const QVariant &v);
QString asText(const QVariant &v);
bool asNumber(const QVariant &v, double *out);
QDateTime asDateTime(const QVariant &v);

} // namespace tallyhost::report::formula_detail
