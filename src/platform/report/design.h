#pragma once

#include "platform/report/designerror.h"
#include "platform/report/formula.h"

#include <QColor>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

namespace tallyhost::report {

// A report design as read from its JSON file (docs/report-designs.md). All lengths are millimetres;
// object positions are relative to the top-left corner of their section inside the page margins.

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

// The least size (points) a text is set at so that a box that cannot grow holds it: below it a band's
// or label's printer no longer prints letters one can read. Only a figure, which is never cut, goes
// below it, and the layout check says so.
constexpr double kSmallestFontSize = 6;

enum class ObjectType { Field, Text, Picture, Line, Box, Barcode, Subreport };
enum class Symbology { Code39, Code128, QrCode };

// A subreport row belongs to the parent's current record when its column equals the parent's value.
struct SubreportLink {
    Formula parent;    // evaluated on the parent's current record
    QString subColumn; // a column of the subreport's rows
};

struct ObjectDesign {
    QString name;
    QString key;       // the name in lower case, as names are looked up
    ObjectType type = ObjectType::Text;
    QRectF rect;       // position and size in the section
    QLineF line;       // lines: from (x, y) to (x2, y2)
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false; // a value its box holds is laid out over lines (one that it does not, the engine fits)
    QString text;      // a text object's fixed text
    QString source;    // a field's or barcode's data source: "{ado.col}", a numeral, a formula
    Formula formula;   // the source, parsed
    QString nullText;
    QString numberFormat;
    QString dateFormat;
    bool suppress = false;
    Formula suppressIf;
    bool strikeOut = false;
    QColor color = Qt::black;
    QColor fill;       // boxes: no fill when invalid
    double lineWidth = 0.2;
    QString pictureFile; // a picture the design itself shows (relative to the design's folder)
    bool keepAspect = true;
    bool sectionSignature = false; // a picture that shows the signature the code kept for its section
    Symbology symbology = Symbology::Code128;
    bool showText = false;
    bool quietZones = false; // barcodes: the box holds the symbology's quiet zones beside the bars
    QString subreport; // a subreport object: the name of its subreport design
    QList<SubreportLink> links;  // none: the subreport shows all its rows
    QList<Formula> parameters;   // parent values bound to the subreport command's "?" marks, per record
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };

struct SectionDesign {
    QString name;
    QString key;       // the name in lower case
    SectionKind kind = SectionKind::Detail;
    int group = 0;     // group headers and footers: 1 is the outermost group
    double height = 0;
    bool suppress = false;
    Formula suppressIf;
    Formula showIf;    // rows routed here only when true (detail sections)
    bool newPageBefore = false;
    bool newPageAfter = false;
    bool keepTogether = false; // a grown section that does not fit goes whole to the next page
    QList<ObjectDesign> objects;
};

struct OrderDesign {
    Formula field;
    bool descending = false;
};

// The sections and their data rules; a whole design and each subreport have one.
struct BodyDesign {
    QList<OrderDesign> groups;
    QList<OrderDesign> sort;
    QList<SectionDesign> sections;
    QHash<QString, Formula> formulas; // "{@name}", keys in lower case
};

struct LabelGrid {
    int across = 1;
    int down = 1;
    double width = 0;  // one label
    double height = 0;
    double gapX = 0;
    double gapY = 0;
    bool enabled() const { return across * down > 1 || width > 0; }
};

struct PageDesign {
    double width = 210;  // the paper as it lies (orientation applied), millimetres
    double height = 297;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    LabelGrid labels;
};

struct SubreportDesign : BodyDesign {
    QString name;
};

struct Design : BodyDesign {
    QString name;
    QString fileName;
    PageDesign page;
    FontSpec font;
    QHash<QString, SubreportDesign> subreports; // keys as written
};

// Reads and checks one design file; throws DesignError.
std::shared_ptr<const Design> loadDesignFile(const QString &fileName);
// Checks design text (fileName only names it in errors).
std::shared_ptr<const Design> parseDesign(const QByteArray &json, const QString &fileName);

// Designs by name ("crBilling" is "<folder>/crBilling.json"), read once and kept while the file is
// unchanged. The folders are searched in order; by default $TALLYHOST_REPORTS_DIR, then
// "<program folder>/reports".
std::shared_ptr<const Design> findDesign(const QString &name);
// The same, null when no design of that name is in the folders (a design that is there but cannot be
// used still throws).
std::shared_ptr<const Design> findDesignIfAny(const QString &name);
void setDesignFolders(const QStringList &folders);
QStringList designFolders();

// Every formula of a design (sources, conditions, group and sort fields, named formulas, links and
// parameters of subreport objects), with where it stands ("section Section1, object Field1").
void forEachFormula(const Design &design, const std::function<void(const Formula &, const QString &where)> &visit);
// The parameters ("{?name}") a design reads, lower case.
QStringList parametersOf(const Design &design);

// Paper sizes designs may name ("A4", "F4", ...), millimetres portrait; false when unknown.
bool namedPaperSize(const QString &name, double *width, double *height);
// Whether a page is one of those sizes, either way round: a sheet, on which a document goes on from
// page to page, rather than paper of a document's own size (a label, a card, a wristband).
bool isSheet(const PageDesign &page);

} // namespace tallyhost::report
